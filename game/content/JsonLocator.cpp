#include "game/content/JsonLocator.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// A walk over text already known to be well-formed JSON: no error paths.
class Walker {
public:
  explicit Walker(std::string_view text) : text_(text) {}

  size_t SkipSpace(size_t at) const {
    while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\n' || text_[at] == '\r')) ++at;
    return at;
  }

  // Past the string that opens at `at`, with its text (escapes other than \" and \\ kept as written).
  size_t String(size_t at, std::string* out) const {
    for (++at; at < text_.size() && text_[at] != '"'; ++at) {
      if (text_[at] == '\\' && at + 1 < text_.size()) ++at;
      if (out) out->push_back(text_[at]);
    }
    return at + 1;
  }

  size_t SkipValue(size_t at) const {
    if (at >= text_.size()) return at;
    if (text_[at] == '"') return String(at, nullptr);
    if (text_[at] != '{' && text_[at] != '[') {
      while (at < text_.size() && std::string_view(",]} \t\r\n").find(text_[at]) == std::string_view::npos) ++at;
      return at;
    }
    int depth = 0;
    do {
      if (text_[at] == '"') {
        at = String(at, nullptr);
        continue;
      }
      if (text_[at] == '{' || text_[at] == '[') ++depth;
      if (text_[at] == '}' || text_[at] == ']') --depth;
      ++at;
    } while (depth > 0 && at < text_.size());
    return at;
  }

  // The offset of the member `key` of the object at `at`, or npos.
  size_t Member(size_t at, const std::string& key) const {
    at = SkipSpace(at + 1);
    while (at < text_.size() && text_[at] == '"') {
      std::string name;
      at = SkipSpace(String(at, &name));
      const size_t value = SkipSpace(at + 1);  // past the colon
      if (name == key) return value;
      at = SkipSpace(SkipValue(value));
      if (at < text_.size() && text_[at] == ',') at = SkipSpace(at + 1);
    }
    return std::string_view::npos;
  }

  // The offset of element `index` of the array at `at`, or npos.
  size_t Element(size_t at, size_t index) const {
    at = SkipSpace(at + 1);
    for (size_t i = 0; at < text_.size() && text_[at] != ']'; ++i) {
      if (i == index) return at;
      at = SkipSpace(SkipValue(at));
      if (at < text_.size() && text_[at] == ',') at = SkipSpace(at + 1);
    }
    return std::string_view::npos;
  }

  char At(size_t at) const { return at < text_.size() ? text_[at] : '\0'; }

private:
  std::string_view text_;
};

// A pointer token with "~1" and "~0" read back as "/" and "~".
std::string Unescape(std::string_view token) {
  std::string out;
  for (size_t i = 0; i < token.size(); ++i) {
    if (token[i] == '~' && i + 1 < token.size()) {
      out.push_back(token[i + 1] == '1' ? '/' : '~');
      ++i;
    } else {
      out.push_back(token[i]);
    }
  }
  return out;
}

bool IsIndex(const std::string& token) {
  return !token.empty() && token.size() < 10 &&
         std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

int JsonLocator::LineAt(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

int JsonLocator::LineOf(std::string_view text, std::string_view pointer) {
  const Walker walk(text);
  size_t at = walk.SkipSpace(0);
  while (!pointer.empty() && pointer.front() == '/') {
    pointer.remove_prefix(1);
    const size_t end = std::min(pointer.find('/'), pointer.size());
    const std::string token = Unescape(pointer.substr(0, end));
    pointer.remove_prefix(end);
    size_t next = std::string_view::npos;
    if (walk.At(at) == '{') next = walk.Member(at, token);
    if (walk.At(at) == '[' && IsIndex(token)) next = walk.Element(at, std::stoul(token));
    if (next == std::string_view::npos) break;
    at = next;
  }
  return LineAt(text, at);
}

}  // namespace game
