/*
 * Draws the finished balance report as one SVG of seven panels, stacked in strips of PANEL_HEIGHT
 * pixels. BalanceChart::Svg wraps the report in a Chart and calls one method per panel, handing
 * each the pixel row where its strip begins. A panel method settles its axis ranges, mostly from
 * the largest value found in the profiles, makes a Plot from them, draws the frame and then puts
 * the data over it. All panels write to the one canvas the Chart owns, and a profile keeps its
 * colour throughout because the colour follows its place in the report's profileOrder.
 */
#include "tools/balance/BalanceChart.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/balance/BalanceReport.h"
#include "tools/balance/SvgCanvas.h"

namespace {

using nlohmann::json;

constexpr int WIDTH = 960;
constexpr int PANEL_HEIGHT = 300;
// With WIDTH and PANEL_HEIGHT these leave a plot area of 960 - 80 - 150 = 730 by 300 - 40 - 50 =
// 210 pixels. The wide right margin holds the legend.
constexpr double LEFT = 80, RIGHT = 150, TOP = 40, BOTTOM = 50;  // pixels round each plot
// The names are looked up letter for letter as keys of hitsByCause, and their order here is the
// order along the axis. "unknown" is the key the report uses for a hit that carries no cause.
constexpr const char* CAUSES[] = {"RED", "YELLOW", "GREEN", "BLUE", "PURPLE", "ROCKET", "BOMB", "BOSS", "unknown"};

// One colour-blind safe colour per profile, by its place in the report.
const char* Colour(size_t i) {
  // The modulo makes the colours repeat instead of reading past the array: a seventh profile (i =
  // 6) is black like the first.
  static const char* const PALETTE[] = {"#000000", "#0072B2", "#D55E00", "#009E73", "#E69F00", "#CC79A7"};
  return PALETTE[i % 6];
}

// A few levels in each decade, so that the price lines stay apart on the log scale.
bool Labelled(int level) {
  // Prices grow with the square of the level, so steps of 1, 2, 5 multiply them by 4 to 6.25 and
  // the lines end up roughly evenly spaced on the log axis.
  for (int shown : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000})
    if (level == shown) return true;
  return false;
}

// Shortens a number for a label: 1300000 gives "1.3M", 12345 gives "12k", 2.345 gives "2.3". Below
// 10000 one decimal is kept at most, which fits in the six digits of %g, so no exponent appears.
std::string Short(double v) {
  char text[32];
  if (std::abs(v) >= 1e6)
    std::snprintf(text, sizeof text, "%.1fM", v / 1e6);
  else if (std::abs(v) >= 1e4)
    std::snprintf(text, sizeof text, "%.0fk", v / 1e3);
  else
    std::snprintf(text, sizeof text, "%g", std::round(v * 10) / 10);
  return text;
}

// A plot area with its scales; y may be logarithmic.
struct Plot {
  // Refers to the Chart's canvas, so a Plot must not outlive the Chart that made it.
  SvgCanvas& svg;
  double top;  // of the panel
  // The scales divide by these ranges, so each minimum must differ from its maximum before X or Y
  // is called. With logY, yMin must also be above zero.
  double xMin, xMax, yMin, yMax;
  bool logY = false;

  double left() const { return LEFT; }
  double width() const { return WIDTH - LEFT - RIGHT; }
  double height() const { return PANEL_HEIGHT - TOP - BOTTOM; }
  // Unlike Y this does not clamp, so a value outside xMin to xMax lands outside the plot area.
  double X(double x) const { return LEFT + (x - xMin) / (xMax - xMin) * width(); }
  double Y(double y) const {
    // The log scale raises y to yMin first, so that 0 coins does not become the logarithm of zero.
    // With yMin 10 and yMax 1000, y = 100 gives t = (2 - 1) / (3 - 1) = 0.5, the middle of the
    // area.
    double t = logY ? (std::log10(std::max(y, yMin)) - std::log10(yMin)) / (std::log10(yMax) - std::log10(yMin))
                    : (y - yMin) / (yMax - yMin);
    // Values beyond the axis are drawn on its edge instead of running into the next panel.
    t = std::clamp(t, 0.0, 1.0);
    // SVG rows count downwards, hence 1 - t: t = 1 is the upper edge at top + 40 and t = 0 the
    // foot at top + 250.
    return top + TOP + (1 - t) * height();
  }

  // Panels call this before they draw any data, so that the grid lines lie under the bars and
  // curves.
  void Frame(const std::string& title, const std::string& xLabel, const std::string& yLabel) {
    svg.Text(LEFT, top + 24, title, 15, "start", true);
    svg.Text(LEFT + width() / 2, top + PANEL_HEIGHT - 10, xLabel, 12, "middle");
    svg.Text(14, top + TOP + height() / 2, yLabel, 12, "start");
    svg.Line(LEFT, Y(yMin), LEFT + width(), Y(yMin), "#333");
    svg.Line(LEFT, Y(yMin), LEFT, Y(yMax), "#333");
    for (double y : Ticks()) {
      svg.Line(LEFT, Y(y), LEFT + width(), Y(y), "#ddd");
      svg.Text(LEFT - 6, Y(y) + 4, Short(y), 11, "end");
    }
  }
  // Values to mark on the y axis, from yMin upwards. Both loops allow a little over yMax, so that
  // rounding in the running value cannot drop the last tick.
  std::vector<double> Ticks() const {
    std::vector<double> ticks;
    if (logY) {
      for (double y = yMin; y <= yMax * 1.001; y *= 10) ticks.push_back(y);
      return ticks;
    }
    // Whole steps of at least 1 that give six ticks at most: a range of 0 to 12 has step ceil(2.4)
    // = 3 and ticks 0, 3, 6, 9, 12. If the range is no multiple of the step, the upper edge has no
    // tick.
    const double step = std::max(1.0, std::ceil((yMax - yMin) / 5));
    for (double y = yMin; y <= yMax + 1e-9; y += step) ticks.push_back(y);
    return ticks;
  }
  void Legend(const std::vector<std::string>& names) {
    // The row number picks the colour, so names must come in the same order as in the loops that
    // draw the data.
    for (size_t i = 0; i < names.size(); ++i) {
      const double y = top + TOP + 10 + 18.0 * static_cast<double>(i);
      svg.Rect(WIDTH - RIGHT + 16, y - 9, 12, 12, Colour(i));
      svg.Text(WIDTH - RIGHT + 34, y + 1, names[i], 12);
    }
  }
};

struct Chart {
  // Kept by reference, so the report has to outlive the Chart.
  const json& report;
  std::vector<std::string> names;
  SvgCanvas svg{WIDTH, PANEL_HEIGHT * 7};

  // On a const json, operator[] requires the key to exist, so each entry of names must have its
  // object under "profiles".
  const json& Of(const std::string& name) const { return report["profiles"][name]; }

  int MaxStage() const {
    // Starting at 1 keeps the stage axes from having zero width, and the bar widths from a
    // division by zero, when there is no profile or no stage was reached.
    int most = 1;
    for (const std::string& n : names) most = std::max(most, Of(n)["stagesReached"].value("max", 1));
    return most;
  }

  void StagesReached(double top) {
    // The half units at both ends centre each profile in a slot of its own: with three profiles
    // the range is -0.5 to 2.5, and profile 0 sits a sixth of the way along. The extra stage on
    // the y axis leaves room above the highest mark.
    Plot plot{svg, top, -0.5, static_cast<double>(names.size()) - 0.5, 0, static_cast<double>(MaxStage() + 1)};
    plot.Frame("Stage reached in a session (bar: median, line: lowest to highest, dots: seeds)", "profile", "stage");
    for (size_t i = 0; i < names.size(); ++i) {
      const json& s = Of(names[i])["stagesReached"];
      const double x = plot.X(static_cast<double>(i));
      const double median = s.value("median", 0.0);
      // A bar starts at the row of its value, and its height is the distance from there down to
      // the row of zero.
      svg.Rect(x - 30, plot.Y(median), 60, plot.Y(0) - plot.Y(median), Colour(i),
               names[i] + ": median stage " + Short(median));
      svg.Line(x, plot.Y(s.value("min", 0.0)), x, plot.Y(s.value("max", 0.0)), "#888", 3);
      // The dots stand 38 pixels from the centre, clear of the bar, which reaches 30. Seeds that
      // ended on the same stage fall on the same spot.
      for (const auto& [seed, stage] : s["bySeed"].items()) svg.Dot(x + 38, plot.Y(stage.get<double>()), 3, "#555");
      svg.Text(x, plot.Y(0) + 16, names[i], 12, "middle");
      svg.Text(x, plot.Y(0) + 30, Short(Of(names[i]).value("upgradesPerGame", 0.0)) + " upgrades a game", 10, "middle");
    }
  }

  // Per session, so profiles with more sessions do not look deadlier.
  void HitsByStage(double top) {
    // The floor of 1 gives the axis a height even when nobody was hit.
    double most = 1;
    for (const std::string& n : names)
      for (const auto& [stage, hits] : Of(n)["hitsByStage"].items())
        most = std::max(most, hits.get<double>() / std::max(1, Of(n).value("runs", 1)));
    const int stages = MaxStage();
    Plot plot{svg, top, 0.5, stages + 0.5, 0, std::ceil(most)};
    plot.Frame("Hits by stage, per session (a revived hit counts too; dashed: first wall, " +
                   std::to_string(BalanceReport::kWallHits) + "+ hits a session)",
               "stage", "hits");
    // Each stage's slot is cut into one bar per profile plus one spare, which becomes the gap
    // between stages. With 10 stages and 2 profiles a slot is 73 pixels and a bar 24.3; starting
    // half a bar in leaves 12.2 pixels free on either side.
    const double barWidth = plot.width() / stages / (static_cast<double>(names.size()) + 1);
    for (size_t i = 0; i < names.size(); ++i)
      for (const auto& [stage, hits] : Of(names[i])["hitsByStage"].items()) {
        const double perRun = hits.get<double>() / std::max(1, Of(names[i]).value("runs", 1));
        // The stage is a JSON key and so arrives as text; a key that is no number would make
        // std::stod throw.
        const double x =
            plot.X(std::stod(stage)) - plot.width() / stages / 2 + barWidth * (static_cast<double>(i) + 0.5);
        svg.Rect(x, plot.Y(perRun), barWidth, plot.Y(0) - plot.Y(perRun), Colour(i),
                 names[i] + ", stage " + stage + ": " + Short(perRun) + " hits a session");
      }
    for (int s = 1; s <= stages; ++s) svg.Text(plot.X(s), plot.Y(0) + 16, std::to_string(s), 10, "middle");
    Walls(plot);
    plot.Legend(names);
  }

  // Each profile's first wall as a dashed line over its stage; none when it never met one.
  void Walls(const Plot& plot) {
    for (size_t i = 0; i < names.size(); ++i) {
      const int wall = Of(names[i]).value("firstWall", 0);
      if (wall <= 0) continue;
      const double x = plot.X(wall);
      svg.Line(x, plot.Y(plot.yMin), x, plot.Y(plot.yMax), Colour(i), 1.5, true);
      // Each profile's label sits 12 pixels lower than the one before, so that walls at the same
      // stage stay readable.
      svg.Text(x + 3, plot.Y(plot.yMax) + 12 + 12.0 * static_cast<double>(i), names[i] + " wall", 10);
    }
  }

  void HitsByCause(double top) {
    constexpr size_t kinds = sizeof CAUSES / sizeof CAUSES[0];
    Plot plot{svg, top, -0.5, kinds - 0.5, 0, 100};
    plot.Frame("What fired the hits (share of each profile's hits)", "weapon", "% of hits");
    const double barWidth = plot.width() / kinds / (static_cast<double>(names.size()) + 1);
    for (size_t i = 0; i < names.size(); ++i) {
      const json& p = Of(names[i]);
      // At least 1, so a profile without hits gets bars of height zero instead of a division by
      // zero.
      const double total = std::max(1, p.value("hits", 0));
      for (size_t k = 0; k < kinds; ++k) {
        // 3 hits of 12 make 25%. A cause that is not in CAUSES gets no bar but still counts in the
        // total, so a profile's bars can add up to less than 100.
        const double share = 100.0 * p["hitsByCause"].value(CAUSES[k], 0) / total;
        const double x = plot.X(static_cast<double>(k)) - plot.width() / kinds / 2 + barWidth * (i + 0.5);
        svg.Rect(x, plot.Y(share), barWidth, plot.Y(0) - plot.Y(share), Colour(i),
                 names[i] + ", " + CAUSES[k] + ": " + Short(share) + "%");
      }
    }
    for (size_t k = 0; k < kinds; ++k)
      svg.Text(plot.X(static_cast<double>(k)), plot.Y(0) + 16, CAUSES[k], 10, "middle");
    plot.Legend(names);
  }

  void ClearSeconds(double top) {
    double most = 10;
    for (const std::string& n : names)
      for (const auto& [stage, c] : Of(n)["clearSeconds"].items()) most = std::max(most, c.value("median", 0.0));
    const int stages = MaxStage();
    // Rounding up to a multiple of ten turns a slowest median of 43 into an axis of 50, which
    // Ticks then marks at every 10.
    Plot plot{svg, top, 0.5, stages + 0.5, 0, std::ceil(most / 10) * 10};
    plot.Frame("Seconds to clear each stage (median of the attempts that cleared it)", "stage", "seconds");
    for (size_t i = 0; i < names.size(); ++i) {
      std::vector<std::pair<double, double>> points;
      for (const auto& [stage, c] : Of(names[i])["clearSeconds"].items())
        points.emplace_back(plot.X(std::stod(stage)), plot.Y(c.value("median", 0.0)));
      // The JSON object yields its keys in text order, "1", "10", "2", so without sorting by x the
      // line would run back and forth.
      std::sort(points.begin(), points.end());
      svg.Polyline(points, Colour(i));
      for (const auto& [x, y] : points) svg.Dot(x, y, 3, Colour(i));
    }
    for (int s = 1; s <= stages; ++s) svg.Text(plot.X(s), plot.Y(0) + 16, std::to_string(s), 10, "middle");
    plot.Legend(names);
  }

  // The curve: median stage at the end of each minute, the band from the lowest to the highest.
  void StageByMinute(double top) {
    size_t minutes = 1;
    for (const std::string& n : names) minutes = std::max(minutes, Of(n)["stageByMinute"].size());
    Plot plot{svg, top, 0, static_cast<double>(minutes), 0, static_cast<double>(MaxStage() + 1)};
    plot.Frame("Stage against minutes played (line: median session, thin: lowest and highest)", "minutes", "stage");
    for (size_t i = 0; i < names.size(); ++i) {
      // Every curve starts at minute 0 on stage 1, and low and high are copied while median holds
      // just that point.
      std::vector<std::pair<double, double>> median{{plot.X(0), plot.Y(1)}}, low = median, high = median;
      const json& byMinute = Of(names[i])["stageByMinute"];
      for (size_t m = 0; m < byMinute.size(); ++m) {
        // Entry m describes the end of minute m + 1, so entry 0 is drawn at 1.
        const double x = plot.X(static_cast<double>(m + 1));
        median.emplace_back(x, plot.Y(byMinute[m].value("median", 0.0)));
        low.emplace_back(x, plot.Y(byMinute[m].value("min", 0.0)));
        high.emplace_back(x, plot.Y(byMinute[m].value("max", 0.0)));
      }
      // The thin limits go first, so that the median line stays on top where they meet.
      svg.Polyline(low, Colour(i), 0.75);
      svg.Polyline(high, Colour(i), 0.75);
      svg.Polyline(median, Colour(i), 2.5);
    }
    // Past 20 minutes just every fifth is labelled, as the numbers would otherwise crowd: 30
    // minutes show 0, 5, 10 and so on to 30.
    for (size_t m = 0; m <= minutes; m += minutes > 20 ? 5 : 1)
      svg.Text(plot.X(static_cast<double>(m)), plot.Y(0) + 16, std::to_string(m), 10, "middle");
    plot.Legend(names);
  }

  // What a crowded screen costs: hits a minute with that many bullets coming on screen.
  void HitsByLoad(double top) {
    double most = 1;
    size_t loads = 1;
    for (const std::string& n : names)
      for (const json& l : Of(n)["hitsByBulletsOnScreen"]) {
        most = std::max(most, l.value("hitsPerMinute", 0.0));
        loads = std::max(loads, Of(n)["hitsByBulletsOnScreen"].size());
      }
    Plot plot{svg, top, -0.5, static_cast<double>(loads) - 0.5, 0, std::ceil(most)};
    plot.Frame("Hits a minute by bullets coming on screen (the last: that many or more)", "bullets on screen",
               "hits a minute");
    for (size_t i = 0; i < names.size(); ++i) {
      std::vector<std::pair<double, double>> points;
      // Bullet counts that took up no time are skipped. Their rate is stored as 0, and drawing it
      // would show a drop where nothing was measured.
      for (const json& l : Of(names[i])["hitsByBulletsOnScreen"])
        if (l.value("minutes", 0.0) > 0)
          points.emplace_back(plot.X(l.value("bullets", 0.0)), plot.Y(l.value("hitsPerMinute", 0.0)));
      svg.Polyline(points, Colour(i));
      for (const auto& [x, y] : points) svg.Dot(x, y, 3, Colour(i));
    }
    for (size_t n = 0; n < loads; ++n)
      svg.Text(plot.X(static_cast<double>(n)), plot.Y(0) + 16, std::to_string(n) + (n + 1 == loads ? "+" : ""), 10,
               "middle");
    plot.Legend(names);
  }

  void CoinsAgainstPrices(double top) {
    double most = 100;
    for (const std::string& n : names)
      for (const json& c : Of(n)["coinsPerGame"]["firstGames"]) most = std::max(most, c.get<double>());
    // The top is the next whole power of ten above one and a half times the best figure, so the
    // ticks end on the edge: 700 gives 1050 and then 10000.
    const double yMax = std::pow(10, std::ceil(std::log10(most * 1.5)));
    // Has to agree with BalanceReport::kFirstGames: since X does not clamp, an eleventh game would
    // be drawn past the right edge.
    const double games = 10;
    // The axis starts at 10 because a log scale cannot start at 0; smaller amounts lie on the
    // bottom line.
    Plot plot{svg, top, 0.5, games + 0.5, 10, yMax, true};
    plot.Frame("Coins earned by a session's first games against upgrade prices (dashed)", "game of the session",
               "coins");
    for (const json& p : report["upgradePrices"]) {
      const double price = p.value("price", 0.0);
      const int level = p.value("atLevel", 0);
      // Prices are listed in rising order, so the first one over the axis ends the loop. Y would
      // otherwise clamp all the later ones onto the upper edge.
      if (price > yMax) break;
      if (!Labelled(level)) continue;
      svg.Line(plot.left(), plot.Y(price), plot.left() + plot.width(), plot.Y(price), "#999", 1, true);
      svg.Text(plot.left() + plot.width() - 4, plot.Y(price) - 3,
               "level " + std::to_string(p.value("atLevel", 0)) + " to " + std::to_string(p.value("atLevel", 0) + 1) +
                   ": " + Short(price),
               10, "end");
    }
    for (size_t i = 0; i < names.size(); ++i) {
      std::vector<std::pair<double, double>> points;
      const json& first = Of(names[i])["coinsPerGame"]["firstGames"];
      for (size_t g = 0; g < first.size(); ++g)
        points.emplace_back(plot.X(static_cast<double>(g + 1)), plot.Y(first[g].get<double>()));
      svg.Polyline(points, Colour(i));
      for (const auto& [x, y] : points) svg.Dot(x, y, 3, Colour(i));
    }
    for (int g = 1; g <= games; ++g) svg.Text(plot.X(g), plot.Y(10) + 16, std::to_string(g), 10, "middle");
    plot.Legend(names);
  }
};

}  // namespace

// Without a profileOrder the names are empty and the panels show frames without data. The tops
// passed here must be distinct multiples of PANEL_HEIGHT, and their number must match the canvas
// height set in Chart.
std::string BalanceChart::Svg(const json& report) {
  Chart chart{report, report.value("profileOrder", std::vector<std::string>())};
  chart.StagesReached(0);
  chart.StageByMinute(PANEL_HEIGHT);
  chart.HitsByStage(PANEL_HEIGHT * 2);
  chart.HitsByLoad(PANEL_HEIGHT * 3);
  chart.HitsByCause(PANEL_HEIGHT * 4);
  chart.ClearSeconds(PANEL_HEIGHT * 5);
  chart.CoinsAgainstPrices(PANEL_HEIGHT * 6);
  return chart.svg.Finish();
}
