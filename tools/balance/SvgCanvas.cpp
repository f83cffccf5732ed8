/*
 * Builds an SVG document as text. Each drawing call appends one finished element to a shared body,
 * and Finish wraps that body in the header, a white background and the closing tag. SVG paints in
 * document order, so the order of the calls decides what covers what. Numbers pass through one
 * formatter and caller text through one escaper, which keeps the markup well formed.
 */
#include "tools/balance/SvgCanvas.h"

#include <cstdio>

SvgCanvas::SvgCanvas(int width, int height) : width_(width), height_(height) {}

std::string SvgCanvas::Number(double v) {
  // One decimal is kept, so 12.34 becomes "12.3" and a line width of 0.04 becomes "0.0". snprintf
  // cuts the text at 31 characters rather than run past the buffer.
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

std::string SvgCanvas::Escaped(std::string_view text) {
  std::string out;
  // One pass over the input, so the "&" of an entity just written is not escaped again: a<b&c
  // gives a&lt;b&amp;c. The single quote can stay as it is because the attributes here are in
  // double quotes.
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void SvgCanvas::Rect(double x, double y, double w, double h, std::string_view fill, std::string_view title) {
  body_ += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(w) + "\" height=\"" + Number(h) +
           "\" fill=\"" + Escaped(fill) + "\"";
  // With a title the element has to stay open to hold a <title> child, which browsers show as a
  // tooltip; without one it closes itself.
  body_ += title.empty() ? "/>\n" : "><title>" + Escaped(title) + "</title></rect>\n";
}

void SvgCanvas::Line(double x1, double y1, double x2, double y2, std::string_view stroke, double width, bool dashed) {
  body_ += "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) + "\" y2=\"" + Number(y2) +
           "\" stroke=\"" + Escaped(stroke) + "\" stroke-width=\"" + Number(width) + "\"" +
           (dashed ? " stroke-dasharray=\"4 3\"" : "") + "/>\n";
}

void SvgCanvas::Polyline(const std::vector<std::pair<double, double>>& points, std::string_view stroke, double width) {
  if (points.empty()) return;
  body_ +=
      "<polyline fill=\"none\" stroke=\"" + Escaped(stroke) + "\" stroke-width=\"" + Number(width) + "\" points=\"";
  // Each pair is followed by a space, the last one too, which the points syntax allows.
  for (const auto& [x, y] : points) body_ += Number(x) + "," + Number(y) + " ";
  body_ += "\"/>\n";
}

void SvgCanvas::Dot(double x, double y, double r, std::string_view fill) {
  body_ += "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(y) + "\" r=\"" + Number(r) + "\" fill=\"" + Escaped(fill) +
           "\"/>\n";
}

void SvgCanvas::Text(double x, double y, std::string_view text, int size, std::string_view anchor, bool bold) {
  body_ += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" font-size=\"" + std::to_string(size) +
           "\" text-anchor=\"" + Escaped(anchor) + "\"" + (bold ? " font-weight=\"bold\"" : "") + ">" + Escaped(text) +
           "</text>\n";
}

// The closing tag is added to the returned copy and not to body_, so drawing may go on afterwards
// and Finish may be called again. The viewBox equals the size, which makes one unit one pixel.
std::string SvgCanvas::Finish() const {
  const std::string w = std::to_string(width_), h = std::to_string(height_);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w +
         "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
         "\" font-family=\"DejaVu Sans, sans-serif\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n" +
         body_ + "</svg>\n";
}
