#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Where the game looks for its content files: the folder given with --content alone;
// else `content/` beside the program (a build tree), then the install's
// `share/bulwark/content/` beside its `bin/`.
std::vector<std::filesystem::path> ContentDirs(const std::string& given);
