#pragma once
#include <string>
#include <string_view>

namespace engine {

// Percent-encodes everything but the unreserved characters (letters, digits, - . _ ~),
// so that a value cannot change the query it is put into.
std::string UrlEncode(std::string_view value);

// The scheme of an absolute URL in lower case ("https" for "HTTPS://x"), or "" when the
// text does not start with one.
std::string UrlScheme(std::string_view url);

// Whether a link from outside (a fetched list, an ad) may be handed to the system's URL
// handler: web and store links only.
bool IsOpenableLink(std::string_view url);

}  // namespace engine
