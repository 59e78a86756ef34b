#pragma once
// Writing a file so that a failure never destroys the old one: the text goes
// to a temporary file in the same folder, which is then renamed over the
// target. A symbolic link is followed, so the file it names is replaced.
#include <string>
#include <string_view>

// Replaces (or creates) the file at path with text. False when the file could
// not be written; the old file is then unchanged and no temporary file is left.
bool replace_file(const std::string& path, std::string_view text);

// Copies the file from over the file to (replacing it the same way). False
// when from cannot be read or to cannot be written.
bool copy_file_over(const std::string& from, const std::string& to);
