#pragma once
#include <string>
#include <utility>

namespace engine {

// What an image draws inside its rectangle. The game's own art is code: shapes are drawn
// by the renderer, and named sprites are built in code by the renderer under their name.
// A picture file (an ad's creative, fetched at run time) is the one exception.
struct Sprite {
  enum class Shape { Solid, RoundedRect, Circle, Named, Picture, Fade };
  enum class Edge { Top, Bottom };

  Shape shape = Shape::Solid;
  std::string name;             // Named: which code-built sprite; Picture: the PNG or JPEG file's path
  float cornerRadius = 0;       // canvas units, RoundedRect only
  Edge opaqueEdge = Edge::Top;  // Fade only

  static Sprite Solid() { return {}; }
  static Sprite RoundedRect(float radius) { return {Shape::RoundedRect, {}, radius}; }
  static Sprite Circle() { return {Shape::Circle, {}, 0}; }
  static Sprite Named(std::string spriteName) { return {Shape::Named, std::move(spriteName), 0}; }
  // A vertical fade: the colour's alpha at `edge`, clearing towards the other one as
  // evenly stacked translucent layers would (what shows through falls off
  // geometrically), so a darkening band costs one layer of fill instead of dozens.
  static Sprite Fade(Edge edge) { return {Shape::Fade, {}, 0, edge}; }
  // Drawn stretched over the rectangle; a file that cannot be read draws as a solid rectangle.
  static Sprite Picture(std::string path) { return {Shape::Picture, std::move(path), 0}; }

  friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace engine
