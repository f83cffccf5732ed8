/*
 * Records the order in which the engine calls a component's hooks, as strings in a vector that
 * several spies can share.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace testing_support {

// Records every hook call as "label:Hook" into a shared journal.
class Spy : public engine::Component {
public:
  // The journal is held by reference, so it must outlive the spy, including its OnDestroy call.
  Spy(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnFirstWake() override { Note("OnFirstWake"); }
  void OnWake() override { Note("OnWake"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void AfterUpdate() override { Note("AfterUpdate"); }
  void OnSleep() override { Note("OnSleep"); }
  void OnDestroy() override { Note("OnDestroy"); }

private:
  void Note(const char* hook) { journal_.push_back(label_ + ":" + hook); }
  std::vector<std::string>& journal_;
  std::string label_;
};

}  // namespace testing_support
