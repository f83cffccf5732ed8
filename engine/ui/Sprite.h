#pragma once
#include <string>
#include <utility>

namespace engine {

// What an image draws inside its rectangle. There are no image files: shapes are drawn
// by the renderer, and named sprites are built in code by the renderer under their name.
struct Sprite {
  enum class Shape { Solid, RoundedRect, Circle, Named };

  Shape shape = Shape::Solid;
  std::string name;        // Named only: which code-built sprite
  float cornerRadius = 0;  // canvas units, RoundedRect only

  static Sprite Solid() { return {}; }
  static Sprite RoundedRect(float radius) { return {Shape::RoundedRect, {}, radius}; }
  static Sprite Circle() { return {Shape::Circle, {}, 0}; }
  static Sprite Named(std::string spriteName) { return {Shape::Named, std::move(spriteName), 0}; }

  friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace engine
