/*
 * Checks that FromJson turns text into either a value or an error text, and that what ToJson
 * writes can be read back.
 */
#include <gtest/gtest.h>

#include "engine/io/Json.h"

namespace {

struct Record {
  int s1 = 7;
  int bT = 0;
  std::string name = "none";
};
// A key missing from the JSON takes its value from a default-constructed Record, so s1 becomes 7.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Record, s1, bT, name)

TEST(Json, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  auto r = engine::FromJson<Record>(R"({"bT": 3, "extra": [1, 2]})");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.value->s1, 7);
  EXPECT_EQ(r.value->bT, 3);
  EXPECT_EQ(r.value->name, "none");
  auto list = engine::FromJson<std::vector<Record>>(R"([{"s1": 1}, {"s1": 2, "name": "b"}])");
  ASSERT_TRUE(list);
  EXPECT_EQ(list.value->at(1).name, "b");
}

TEST(Json, BadInputIsAnErrorValueNeverAnException) {
  // Covers empty and cut-off text, wrong types and a non-object; null counts as a wrong type, not
  // as a missing key.
  const char* bad[] = {"", "{", "[1, 2", R"({"s1": "seven"})", R"({"s1": null})", "42"};
  for (const char* text : bad) {
    auto r = engine::FromJson<Record>(text);
    EXPECT_FALSE(r) << text;
    EXPECT_FALSE(r.error.empty()) << text;
  }
}

TEST(Json, RoundTrip) {
  Record in{1, 2, "x"};
  auto out = engine::FromJson<Record>(engine::ToJson(in));
  ASSERT_TRUE(out);
  EXPECT_EQ(out.value->name, "x");
  EXPECT_EQ(out.value->bT, 2);
}

}  // namespace
