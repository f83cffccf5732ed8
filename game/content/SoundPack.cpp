/*
 * Writes a sound set into one block of bytes and reads it back. Pack lays down a header, one
 * fixed-size entry per clip and then the samples; Unpack checks the header and each entry's range
 * before it makes a clip. Clips carry no kind of their own: effects, combo explosions and music
 * are told apart by position alone, so both methods must keep that order.
 */
#include "game/content/SoundPack.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "game/effects/SoundManager.h"

namespace game {

namespace {

constexpr char MAGIC[8] = {'B', 'W', 'S', 'O', 'U', 'N', 'D', '1'};
constexpr size_t NAME_BYTES = 40;

// One clip in the index; the samples start `first` samples after the index.
struct Entry {
  // Holds up to 39 characters and a closing zero; Pack cuts longer names.
  char name[NAME_BYTES];
  uint64_t first;
  uint64_t count;
};

struct Header {
  char magic[8];
  uint32_t effects;
  uint32_t combos;  // the music follows them
};

// Widened to size_t before adding, so large counts cannot wrap in 32 bits. The last 1 is the
// music.
constexpr size_t ClipCount(const Header& h) { return size_t{h.effects} + h.combos + 1; }

}  // namespace

// All clips, the music included, must be present, since each pointer is followed.
std::string SoundPack::Pack(const GameSoundSet& set) {
  Header header{};
  std::memcpy(header.magic, MAGIC, sizeof MAGIC);
  header.effects = static_cast<uint32_t>(set.effects.size());
  header.combos = static_cast<uint32_t>(set.comboExplosions.size());
  std::vector<const engine::AudioClip*> clips;
  for (const auto& clip : set.effects) clips.push_back(clip.get());
  for (const auto& clip : set.comboExplosions) clips.push_back(clip.get());
  clips.push_back(set.music.get());

  std::string out(reinterpret_cast<const char*>(&header), sizeof header);
  uint64_t first = 0;
  for (const engine::AudioClip* clip : clips) {
    Entry entry{};
    std::strncpy(entry.name, clip->name.c_str(), NAME_BYTES - 1);
    entry.first = first;
    entry.count = clip->sampleCount();
    first += entry.count;
    out.append(reinterpret_cast<const char*>(&entry), sizeof entry);
  }
  for (const engine::AudioClip* clip : clips)
    out.append(reinterpret_cast<const char*>(clip->samples().data()), clip->byteCount());
  return out;
}

bool SoundPack::Unpack(std::span<const std::byte> pack, GameSoundSet& set, std::string& error) {
  Header header{};
  if (pack.size() < sizeof header || std::memcmp(pack.data(), MAGIC, sizeof MAGIC) != 0) {
    error = "not a sound pack";
    return false;
  }
  std::memcpy(&header, pack.data(), sizeof header);
  if (header.effects != SoundManager::SFX_COUNT || header.combos != SoundManager::MAX_COMBO_SOUND + 1) {
    error = "a sound pack of another set";
    return false;
  }
  // The header takes 16 bytes and an entry 56, so with ten clips the samples would start at byte
  // 576.
  const size_t index = sizeof header + ClipCount(header) * sizeof(Entry);
  // Header and entries are copied out and may lie anywhere, but samples are read in place and need
  // int16_t alignment.
  if (pack.size() < index || reinterpret_cast<uintptr_t>(pack.data() + index) % alignof(int16_t) != 0) {
    error = "a sound pack cut short";
    return false;
  }
  const auto* samples = reinterpret_cast<const int16_t*>(pack.data() + index);
  const size_t sampleSpace = (pack.size() - index) / sizeof(int16_t);
  // A failure before this point leaves the caller's set untouched; a later one leaves the clips
  // read so far.
  set = {};
  for (size_t i = 0; i < ClipCount(header); ++i) {
    Entry entry{};
    std::memcpy(&entry, pack.data() + sizeof header + i * sizeof(Entry), sizeof entry);
    // Subtracting avoids overflow in first + count. With room for 100 samples, first 90 and count
    // 20 fail because 20 exceeds 10.
    if (entry.first > sampleSpace || entry.count > sampleSpace - entry.first) {
      error = "a sound pack cut short";
      return false;
    }
    entry.name[NAME_BYTES - 1] = '\0';
    auto clip = std::make_shared<const engine::AudioClip>(
        entry.name, std::span<const int16_t>(samples + entry.first, static_cast<size_t>(entry.count)));
    if (i < header.effects)
      set.effects.push_back(std::move(clip));
    else if (i < size_t{header.effects} + header.combos)
      set.comboExplosions.push_back(std::move(clip));
    else
      set.music = std::move(clip);
  }
  return true;
}

}  // namespace game
