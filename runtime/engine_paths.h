#pragma once
// The engine's folders and file names, filled by the engine start-up from the
// Windows layer. Each folder is a 256-character blank-padded text with the
// number of its meaningful characters beside it (0 = not set).
#include <cstdint>

#include "runtime/fixed_text.h"

struct XjPawdBlock {
  FixedText<256> program_dir;  // program folder, ending in "/"
  int32_t program_dir_len = 0;
  FixedText<256> work_dir;     // work-file folder: the prefix of relative names
  int32_t work_dir_len = 0;
  FixedText<256> data_dir;     // extra data folder
  int32_t data_dir_len = 0;
  FixedText<256> lock_dir;     // folder of the lock-checked scratch files
  int32_t lock_dir_len = 0;
  FixedText<256> drawing_name;   // the drawing last opened for reading
  FixedText<256> drawing_name2;  // (kept twice)
  int32_t quiet_open = 0;        // 1 while the draw-order scratch file is opened
};
extern XjPawdBlock XJPAWD;

// The names of the engine's ini files (further file names of the engine join
// this block where they are built).
struct XjFnamBlock {
  FixedText<256> main_ini;  // main ini file
  FixedText<256> user_ini;  // user ini file
};
extern XjFnamBlock XJFNAM;

// The first len characters of a folder of XJPAWD (len held to 0..256).
std::string_view engine_folder(const FixedText<256>& text, int32_t len);
