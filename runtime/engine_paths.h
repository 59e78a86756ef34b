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
  FixedText<256> data_dir;     // extra data folder: the current drawing folder, as spelt
  int32_t data_dir_len = 0;
  FixedText<256> data_dir_key;  // the current drawing folder upper-cased, as the engine compares it
  FixedText<256> lock_dir;     // folder of the lock-checked scratch files
  int32_t lock_dir_len = 0;
  FixedText<256> drawing_name;   // path of the current drawing file (last opened or found)
  FixedText<256> drawing_name2;  // the last drawing-file name found
  FixedText<256> last_used_name;  // the last drawing-file name used (full name)
  int32_t quiet_open = 0;        // 1 while the draw-order scratch file is opened
};
extern XjPawdBlock XJPAWD;

// The names of the engine's ini files (further file names of the engine join
// this block where they are built).
struct XjFnamBlock {
  FixedText<256> main_ini;  // main ini file
  FixedText<256> user_ini;  // user ini file
  int32_t current_slot = 0;     // slot of the sub-drawing last opened
  int32_t drawing_slot = 0;     // the same, kept while a reference is read
  FixedText<256> drawing_file;  // path of the current drawing file
  // The names of a DWG/DXF import: the DXF name, the DWG name and the work
  // name that carries the name between the import and the Windows layer; the
  // DWG flag says which of the two the next open reads.
  FixedText<256> dxf_name;
  FixedText<256> dwg_name;
  FixedText<256> work_name;
  int32_t dwg = 0;
};
extern XjFnamBlock XJFNAM;

// The first len characters of a folder of XJPAWD (len held to 0..256).
std::string_view engine_folder(const FixedText<256>& text, int32_t len);
