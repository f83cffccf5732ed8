# Writes OUT, a C++ source holding every content/*.json of CONTENT_DIR as it stands, so
# the built-in copy the game falls back on is the shipped file itself.
# Usage: cmake -DCONTENT_DIR=... -DOUT=... -P EmbedContent.cmake
file(GLOB files RELATIVE "${CONTENT_DIR}" "${CONTENT_DIR}/*.json")
list(SORT files)
set(delimiter "bulwark_content")
set(entries "")
foreach(name IN LISTS files)
  file(READ "${CONTENT_DIR}/${name}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name} holds the text )${delimiter}\" and cannot be embedded")
  endif()
  string(APPEND entries "    {\"${name}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()
set(source "// Made by cmake/EmbedContent.cmake from content/*.json; edit those files, not this one.
#include \"game/core/BuiltinContent.h\"

#include <utility>

namespace game {

namespace {
constexpr std::pair<std::string_view, std::string_view> FILES[] = {
${entries}};
}  // namespace

std::string_view BuiltinContent(std::string_view fileName) {
  for (const auto& [name, text] : FILES)
    if (name == fileName) return text;
  return {};
}

}  // namespace game
")
# Only a changed text touches the file, so an unchanged table rebuilds nothing.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL source)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${source}")
