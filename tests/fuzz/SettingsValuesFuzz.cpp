// Any saved values under the game's keys: reading them, clamping them and computing from
// them is never undefined, and what the game derives stays inside its model.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/app/Log.h"
#include "engine/io/SettingsStore.h"
#include "game/core/DistanceModel.h"
#include "game/core/SettingsExt.h"

using game::DistanceModel;

namespace {
// The fuzz input is consumed in this order, one choice and perhaps one value per key, so adding or
// moving a key changes what a saved corpus input means.
const char* const kKeys[] = {"Stage",         "StageCheck",     "DistanceTemp", "Distance", "Score",
                             "alrFirst",      "coin",           "HighScore",    "Music",    "SCapacityLevel",
                             "SRecoverLevel", "BDurationLevel", "cpvideo"};
constexpr int64_t kMaxCoin = 999'999'999'999'999;

// Aborts instead of using assert, so the checks also hold in builds with NDEBUG, and libFuzzer
// reports the abort as a crash.
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::Current().SetSink([](auto, auto) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  engine::Log log;
  log.SetSink([](auto, auto) {});
  engine::SettingsStore store(log);
  for (const char* key : kKeys) {
    // The stored type is picked apart from the one read back later, so "Stage" may hold text or a
    // float when GetInt asks for it. Once the data runs out the provider returns the range's
    // minimum, so an empty input stores INT64_MIN under every key.
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
      case 0:
        store.SetInt64(key, in.ConsumeIntegral<int64_t>());
        break;
      case 1:
        store.SetString(key, in.ConsumeRandomLengthString(64));
        break;
      case 2:
        store.SetFloat(key, in.ConsumeFloatingPoint<float>());
        break;
      default:
        break;  // absent
    }
  }
  // The stage and its distances.
  const int32_t stage = DistanceModel::ClampStage(store.GetInt("Stage", 1));
  Check(stage >= 1 && stage <= DistanceModel::MAX_STAGE);
  const game::StageDistances d = DistanceModel::ForStage(stage);
  Check(d.distanceTemp >= DistanceModel::FIRST_LENGTH && d.stageCheck - d.distanceTemp == d.distance);
  Check(d.stageCheck / d.distanceTemp >= 1);
  // Stages join end to end: the next one's distance is this one's stageCheck. The last stage has
  // no successor to compare.
  if (stage < DistanceModel::MAX_STAGE) Check(DistanceModel::ForStage(stage + 1).distance == d.stageCheck);
  // Coins and points.
  const int64_t coin = game::Clamp64(store.GetInt64("coin", 0), 0, kMaxCoin);
  // Negative points are possible too, so sum >= coin also demands that they take no coins away.
  const int64_t points = in.ConsumeIntegral<int64_t>();
  const int64_t sum = game::AddCapped(coin, game::MulCapped(points, d.stageCheck / d.distanceTemp, kMaxCoin), kMaxCoin);
  Check(sum >= coin && sum <= kMaxCoin);
  // Floats and doubles as text.
  const float score = store.GetFloat("Score", 0);
  (void)score;
  const double value = game::SettingsExt::StringToDouble(store.GetString("cpvideo", ""));
  // NaN never equals itself, so it is left out; any other parsed value, infinities included, must
  // survive the round trip exactly.
  if (!std::isnan(value)) Check(game::SettingsExt::StringToDouble(game::SettingsExt::DoubleToString(value)) == value);
  (void)game::SettingsExt::GetBool(store, "Music", false);
  return 0;
}
