#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Image;
class UiRect;

// The root of a UI tree. Layout is written in canvas units against a portrait reference
// resolution and scaled to the screen (Input's screenSize) by one factor:
//   Expand (default): scale = min(screenW / refW, screenH / refH). The whole reference
//     area always fits on screen; the canvas grows along the other axis, so a layout
//     anchored to the edges and the centre never falls off a wider or taller screen.
//   BlendWidthAndHeight: scale = 2^lerp(log2(screenW / refW), log2(screenH / refH), match),
//     0 matching the width, 1 the height, 0.5 in between.
// Canvas (0, 0) is the screen's lower left corner: pixels = canvas units × scaleFactor.
//
// Drawing order is hierarchy order: a parent before its children, siblings in order, so a
// later sibling is drawn over an earlier one and receives the pointer first. Canvases draw
// in ascending drawOrder, then in the order they went live; a disabled canvas is
// neither drawn nor hit. Within one canvas an image that is not a raycast target lets the
// pointer through to what is below it (a label over its button); across canvases whatever
// a canvas draws at a point hides every canvas below from the pointer there. Canvases do
// not nest: a canvas inside another's tree is not supported.
class Canvas : public Component {
public:
  enum class ScaleMode { Expand, BlendWidthAndHeight };

  glm::vec2 referenceResolution{1080.0f, 1920.0f};  // canvas units
  ScaleMode scaleMode = ScaleMode::Expand;
  float matchWidthOrHeight = 0.5f;  // BlendWidthAndHeight only: 0 width .. 1 height
  int drawOrder = 0;                // higher draws on top; a change counts from the next frame

  float scaleFactor() const;  // pixels per canvas unit; 0 while the screen has no size
  glm::vec2 size() const;     // the whole canvas in canvas units
  glm::vec2 screenSize() const;
  glm::vec2 ScreenToCanvas(glm::vec2 pixels) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const { return canvasPoint * scaleFactor(); }

  // Calls fn(SceneObject&) for every object of this tree that is active in the hierarchy,
  // in drawing order (back to front).
  template <class Fn>
  void ForEachInDrawOrder(Fn&& fn) const {
    VisitBackToFront(object(), fn);
  }

  // The topmost raycast target of this tree under a screen point, or nullptr: the last
  // drawn active, enabled image with takesPointer set whose rect holds the point (an
  // object's first image alone counts). With `drawn`, also tells whether the tree draws
  // anything at the point: an active, enabled, not fully transparent image, target or not.
  SceneObject* Raycast(glm::vec2 screenPoint, bool* drawn = nullptr);

  void OnFirstWake() override;
  void OnWake() override;
  void OnSleep() override;

private:
  // Every object of the tree, active or not, in drawing order, with its first image if it
  // has one and where its parent is listed. Built again only after the tree changes shape,
  // so activity and image flags are read per raycast, and a raycast walks this list instead
  // of the tree, stepping over a switched-off subtree at once.
  struct Target {
    SceneObject* object;
    const Image* image;
    const UiRect* rect;
    size_t parent;  // index in the list; kNoParent for the canvas's own object
  };
  static constexpr size_t kNoParent = SIZE_MAX;
  void ListTargets(SceneObject& o, size_t parent);

  std::vector<Target> targets_;
  uint64_t targetsVersion_ = UINT64_MAX;  // the tree's version when listed; a tree's count never gets there

  template <class Fn>
  static void VisitBackToFront(SceneObject& o, Fn& fn) {
    if (!o.liveInTree()) return;
    fn(o);
    for (size_t i = 0; i < o.childCount(); ++i) VisitBackToFront(*o.Child(i), fn);
  }
};

}  // namespace engine
