// Picture files read on the decoder's thread: pixels the right way up, and each kind of
// file that cannot be shown gives its reason instead of pixels.
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/sdl/PictureDecoder.h"

namespace {

namespace fs = std::filesystem;

// The directory name carries the process id, so test processes running at once don't delete each
// other's files.
class PictureDecoderTest : public testing::Test {
protected:
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  // 8 x 16 pixels: the top half red, the bottom half blue.
  std::string WriteTwoTone(const char* name) {
    const int w = 8, h = 16;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Three bytes a pixel, rows top first: row 15 starts at byte (15 * 8 + 0) * 3 = 360. Green
        // is never written and keeps the vector's zero.
        unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 3];
        p[0] = y < h / 2 ? 200 : 0;
        p[2] = y < h / 2 ? 0 : 200;
      }
    const std::string path = (dir / name).string();
    EXPECT_NE(stbi_write_png(path.c_str(), w, h, 3, pixels.data(), w * 3), 0);
    return path;
  }
  std::vector<platform::PictureDecoder::Result> DecodeAll(platform::PictureDecoder& decoder,
                                                          const std::vector<std::string>& paths) {
    // Tickets count from 1, so the result at index i is expected to carry ticket i + 1.
    for (size_t i = 0; i < paths.size(); ++i) decoder.Decode(paths[i], i + 1);
    // Decoding runs on another thread; without this wait TakeDone could collect only part of the
    // results.
    decoder.WaitIdle();
    std::vector<platform::PictureDecoder::Result> out;
    decoder.TakeDone(out);
    return out;
  }

  fs::path dir = fs::temp_directory_path() / ("bulwark-decoder-" + std::to_string(getpid()));
};

TEST_F(PictureDecoderTest, ReadsPicturesTopRowFirstAndGivesTheReasonForEachFileItCannotShow) {
  const std::string good = WriteTwoTone("good.png");
  const std::string text = (dir / "text.png").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // decoder opens the file.
  std::ofstream(text) << "not a picture";
  platform::PictureDecoder decoder(4096);
  const auto results = DecodeAll(decoder, {good, text, (dir / "missing.png").string()});
  ASSERT_EQ(results.size(), 3u);

  EXPECT_EQ(results[0].ticket, 1u);
  EXPECT_EQ(results[0].path, good);
  ASSERT_EQ(results[0].width, 8);
  ASSERT_EQ(results[0].height, 16);
  // Four bytes a pixel although the file holds three: the decoder adds the alpha checked below.
  ASSERT_EQ(results[0].pixels.size(), 8u * 16 * 4);
  EXPECT_EQ(results[0].pixels[0], 200) << "the first row is the picture's top, red";
  EXPECT_EQ(results[0].pixels[3], 255) << "opaque";
  // Byte 15 * 8 * 4 + 2 = 482 is the blue of the last row's first pixel.
  EXPECT_EQ(results[0].pixels[(15 * 8) * 4 + 2], 200) << "the last row is its bottom, blue";
  EXPECT_TRUE(results[0].error.empty());

  for (int i : {1, 2}) {
    EXPECT_EQ(results[i].ticket, static_cast<uint64_t>(i + 1));
    EXPECT_TRUE(results[i].pixels.empty());
    // Searching backwards from position 0 can match only at the start, so the error must begin
    // with these words and the path; the reason may follow.
    EXPECT_EQ(results[i].error.rfind("cannot read the picture " + results[i].path, 0), 0u) << results[i].error;
  }

  // The picture's width of 8 just fits this limit, so its height of 16 alone has to cause the
  // refusal.
  platform::PictureDecoder small(8);
  const auto large = DecodeAll(small, {good});
  ASSERT_EQ(large.size(), 1u);
  EXPECT_TRUE(large[0].pixels.empty()) << "16 rows is more than 8 a side";
  EXPECT_NE(large[0].error.find("larger than 8 pixels a side"), std::string::npos) << large[0].error;
}

}  // namespace
