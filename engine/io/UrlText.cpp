/*
 * Stateless byte-by-byte text helpers; the link check relies on the scheme parser, whose empty
 * result for malformed text matches none of the accepted schemes.
 */
#include "engine/io/UrlText.h"

#include <cctype>

namespace engine {

std::string UrlEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char ch : value) {
    // A plain char may be negative, which std::isalnum does not accept and which would break the
    // table index below.
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += ch;
    } else {
      // High four bits first: a space, 0x20, becomes "%20".
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string UrlScheme(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    // Digits and signs cannot lead, and a slash before the colon rejects the text: "a/b:c" has no
    // scheme.
    const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!ok) return {};
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

bool IsOpenableLink(std::string_view url) {
  const std::string scheme = UrlScheme(url);
  return scheme == "https" || scheme == "http" || scheme == "market";
}

}  // namespace engine
