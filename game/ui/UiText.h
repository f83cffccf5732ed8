#pragma once
#include <charconv>
#include <cstdint>
#include <string_view>

#include "engine/ui/Text.h"

namespace game {

// Writes prefix + n + suffix into a label. The HUD rewrites its labels every frame, so
// this formats on the stack and reuses the label's buffer instead of building strings.
inline void WriteNumber(engine::Text* label, int64_t n, std::string_view prefix = {}, std::string_view suffix = {}) {
  if (!label) return;
  char buffer[64];
  char* end = buffer;
  if (prefix.size() + suffix.size() > sizeof buffer - 12) return;  // captions here are short
  for (char ch : prefix) *end++ = ch;
  end = std::to_chars(end, buffer + sizeof buffer, n).ptr;
  for (char ch : suffix) *end++ = ch;
  const std::string_view text(buffer, static_cast<size_t>(end - buffer));
  if (label->text != text) label->text.assign(text);
}

}  // namespace game
