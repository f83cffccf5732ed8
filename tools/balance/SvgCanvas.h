#pragma once
#include <string>
#include <string_view>
#include <vector>

// Just enough SVG for the lab's charts: rectangles, lines, polylines and text, in pixels
// with y downwards, written as one self-contained file.
class SvgCanvas {
public:
  SvgCanvas(int width, int height);

  void Rect(double x, double y, double w, double h, std::string_view fill, std::string_view title = "");
  void Line(double x1, double y1, double x2, double y2, std::string_view stroke, double width = 1, bool dashed = false);
  void Polyline(const std::vector<std::pair<double, double>>& points, std::string_view stroke, double width = 2);
  void Dot(double x, double y, double r, std::string_view fill);
  // `anchor` is "start", "middle" or "end".
  void Text(double x, double y, std::string_view text, int size = 12, std::string_view anchor = "start",
            bool bold = false);

  std::string Finish() const;

private:
  static std::string Escaped(std::string_view text);
  static std::string Number(double v);

  int width_, height_;
  std::string body_;
};
