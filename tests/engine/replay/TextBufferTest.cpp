#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/replay/TextBuffer.h"

namespace {

std::vector<std::pair<const char*, size_t>> Parts(const engine::TextBuffer& text) {
  std::vector<std::pair<const char*, size_t>> parts;
  text.ForEachPart([&parts](const char* data, size_t size) { parts.emplace_back(data, size); });
  return parts;
}

// Past its first block the buffer links on new ones: what was written stays where it
// was (a crash handler may be writing it out), and the parts read back as one text.
TEST(TextBuffer, GrowsByNewBlocksAndNeverMovesWhatIsWritten) {
  engine::TextBuffer text(64);
  text.Append("first line\n");
  const auto before = Parts(text);
  ASSERT_EQ(before.size(), 1u);
  std::string expected = "first line\n";
  for (int i = 0; i < 100; ++i) {
    const std::string line = std::to_string(i) + " move 12.5 " + std::to_string(i * 3) + "\n";
    text.AppendInt(i);
    text.Append(" move ");
    text.AppendFloat(12.5f);
    text.Append(' ');
    text.AppendInt(i * 3);
    text.Append('\n');
    expected += line;
  }
  const auto after = Parts(text);
  EXPECT_GT(after.size(), 10u);
  EXPECT_EQ(after.front().first, before.front().first) << "the first block was moved";
  EXPECT_EQ(text.str(), expected);
  EXPECT_EQ(text.size(), expected.size());
  EXPECT_EQ(text.capacity(), 64 * after.size());
}

// Readers see whole lines only, also when the line in progress spans two blocks.
TEST(TextBuffer, ReadersSeeCompleteLinesOnly) {
  engine::TextBuffer text(64);
  text.Append("bulwark-recording 1\n");
  text.Append("12 down ");
  EXPECT_EQ(text.str(), "bulwark-recording 1\n");
  text.Append(std::string(70, 'x'));  // runs on into a second block
  EXPECT_EQ(text.str(), "bulwark-recording 1\n");
  text.Append('\n');
  EXPECT_EQ(text.str(), "bulwark-recording 1\n12 down " + std::string(70, 'x') + "\n");
}

}  // namespace
