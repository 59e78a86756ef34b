/*
 * Holds the two shared blocks of folders and file names and cuts a folder text to its stated
 * length; -3 gives an empty view, 300 all 256 characters.
 */
#include "runtime/engine_paths.h"

XjPawdBlock XJPAWD;
XjFnamBlock XJFNAM;

std::string_view engine_folder(const FixedText<256>& text, int32_t len) {
  if (len < 0) len = 0;
  if (len > 256) len = 256;
  return text.view().substr(0, static_cast<size_t>(len));
}
