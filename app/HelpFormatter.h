#pragma once
#include <CLI/CLI.hpp>
#include <string>

// --help for players (and the man page written from it): each option with the word for its value
// (FILE, N, WxH, house|server|none), none of the parser's own type names or option relations;
// the descriptions say what goes with what.
class HelpFormatter : public CLI::Formatter {
public:
  std::string make_option_opts(const CLI::Option* option) const override;

  // The value's word from the parser's type name ("TEXT:WxH" gives "WxH", "TEXT" gives "VALUE").
  static std::string ValueWord(const std::string& typeName);
  // The program's name as it was called, without the folder it was called from.
  static std::string ProgramName(const char* argv0);
};
