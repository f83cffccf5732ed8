/*
 * Produces repeatable random numbers from four words of state filled by Seed. Both Range overloads
 * first look for a scripted result and otherwise scale a draw from Next. A scripted result leaves
 * the state alone, so the seeded sequence continues afterwards where it was.
 */
#include "engine/app/Random.h"

namespace engine {

namespace {
__extension__ typedef unsigned __int128 Uint128;

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  // SplitMix advances its argument, so the four words differ and even seed 0 avoids the all-zero
  // state, which xoshiro never leaves.
  for (auto& s : state_) s = SplitMix(seed);
}

// xoshiro256**
uint64_t Random::Next() {
  const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

double Random::Unit() {
  constexpr double kMax53 = static_cast<double>((1ULL << 53) - 1);
  // A double holds 53 bits exactly, and dividing by the largest such value lets the top draw give
  // exactly 1.
  return static_cast<double>(Next() >> 11) / kMax53;
}

bool Random::TakeScripted(double& out) {
  if (scripted_.empty()) return false;
  out = scripted_.front();
  scripted_.pop_front();
  return true;
}

int Random::Range(int minInclusive, int maxExclusive) {
  double scripted;
  if (TakeScripted(scripted)) return static_cast<int>(scripted);
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since the distance between two ints can overflow an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-shift; the bias at these spans is far below anything a game sees.
  const uint64_t pick = static_cast<uint64_t>((static_cast<Uint128>(Next()) * span) >> 64);
  // For Range(2, 5) the span is 3; a draw of 2^63 picks 1 and returns 3.
  return static_cast<int>(minInclusive + static_cast<int64_t>(pick));
}

float Random::Range(float minInclusive, float maxInclusive) {
  double scripted;
  if (TakeScripted(scripted)) return static_cast<float>(scripted);
  return static_cast<float>(minInclusive + Unit() * (static_cast<double>(maxInclusive) - minInclusive));
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
