/*
 * Shortens the parser's type names to one readable word per option, and its own path to a bare
 * program name.
 */
#include "app/HelpFormatter.h"

#include <algorithm>

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
  const std::string typeName = option->get_type_name();
  if (option->get_type_size() == 0 || typeName.empty()) return {};  // a flag
  return " " + ValueWord(typeName);
}

std::string HelpFormatter::ValueWord(const std::string& typeName) {
  // The last colon counts, so any earlier part of the name is dropped.
  const size_t colon = typeName.rfind(':');
  std::string word = colon == std::string::npos ? typeName : typeName.substr(colon + 1);
  // A list of choices such as "{house,server,none}" becomes "house|server|none"; a bare "{}" is
  // left alone.
  if (word.size() > 2 && word.front() == '{' && word.back() == '}') {
    word = word.substr(1, word.size() - 2);
    std::replace(word.begin(), word.end(), ',', '|');
  }
  if (word == "TEXT" || word == "INT" || word == "UINT" || word == "FLOAT") return "VALUE";
  return word;
}

std::string HelpFormatter::ProgramName(const char* argv0) {
  const std::string called = argv0 && *argv0 ? argv0 : "bulwark";
  const size_t slash = called.rfind('/');
  return slash == std::string::npos ? called : called.substr(slash + 1);
}
