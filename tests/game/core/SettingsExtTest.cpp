/*
 * Checks how booleans and doubles are kept in a store: booleans as the integers 1 and 0, doubles
 * as text. Values are written through the static helpers and read back, or planted directly in the
 * store to test forms the helpers would not write. The last test changes process-wide locales and
 * must put them back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>

#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/core/SettingsExt.h"

using game::SettingsExt;

namespace {

TEST(SettingsExtBool, StoredAsOneAndZeroAndOnlyOneReadsTrue) {
  // The helpers take no store argument and use this scene's settings, so the scene has to exist
  // before they are called.
  engine::Scene scene;
  auto& store = scene.settings();
  SettingsExt::SetBool("on", true);
  SettingsExt::SetBool("off", false);
  store.SetInt("two", 2);
  EXPECT_EQ(store.GetInt("on", -1), 1);
  EXPECT_EQ(store.GetInt("off", -1), 0);
  EXPECT_TRUE(SettingsExt::GetBool("on"));
  EXPECT_FALSE(SettingsExt::GetBool("off"));
  EXPECT_FALSE(SettingsExt::GetBool("two"));
  EXPECT_FALSE(SettingsExt::GetBool("two", true)) << "a present key ignores the default";
  EXPECT_TRUE(SettingsExt::GetBool("missing", true));
  EXPECT_FALSE(SettingsExt::GetBool("missing"));
}

TEST(SettingsExtDouble, RoundTripsExactlyAndEmptyReadsZero) {
  engine::Scene scene;
  const double values[] = {0.1, 1.0 / 3, -2.5e-300, 123456789.123456789, 5e-324, 1.7976931348623157e308, -0.0};
  for (double v : values) {
    SettingsExt::SetDouble("d", v);
    EXPECT_EQ(SettingsExt::GetDouble("d"), v);
    // Negative zero equals zero, so only the sign bit shows that -0.0 survived.
    EXPECT_EQ(std::signbit(SettingsExt::GetDouble("d")), std::signbit(v));
  }
  EXPECT_EQ(SettingsExt::DoubleToString(0.1), "0.1") << "the shortest text";
  scene.settings().SetString("empty", "");
  // A present but empty text reads as 0 and does not fall back to the default of 9.
  EXPECT_EQ(SettingsExt::GetDouble("empty", 9), 0);
  EXPECT_EQ(SettingsExt::GetDouble("missing", 2.5), 2.5);
  EXPECT_EQ(SettingsExt::GetDouble("missing"), 0);
  EXPECT_EQ(SettingsExt::StringToDouble("not a number"), 0);
  EXPECT_TRUE(
      std::isinf(SettingsExt::StringToDouble(SettingsExt::DoubleToString(std::numeric_limits<double>::infinity()))));
}

struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(SettingsExtDouble, TextIsTheSameUnderADecimalCommaLocale) {
  const std::string before = SettingsExt::DoubleToString(1234.5);
  // The locale owns the facet and deletes it with its last copy.
  const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // C number functions follow the C locale, which an unnamed C++ locale cannot be relied on to
  // change. French is tried only when German is not installed.
  const bool cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
  EXPECT_EQ(SettingsExt::DoubleToString(1234.5), before);
  EXPECT_EQ(SettingsExt::StringToDouble("1234.5"), 1234.5);
  std::locale::global(saved);
  std::setlocale(LC_ALL, "C");
  if (!cLocale) std::printf("note: no decimal-comma C locale installed; checked the C++ locale only\n");
}

}  // namespace
