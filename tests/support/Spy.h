/*
 * A component whose hooks all go through one note-taking method, so that several spies given the
 * same vector leave their calls in one sequence, in the order they happened.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace testing_support {

// Records every hook call as "label:Hook" into a shared journal.
class Spy : public engine::Component {
public:
  Spy(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

private:
  void Note(const char* hook) { journal_.push_back(label_ + ":" + hook); }
  // Held by reference, so the vector must outlive the spies writing to it.
  std::vector<std::string>& journal_;
  std::string label_;
};

}  // namespace testing_support
