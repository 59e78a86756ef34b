// The slot routines that reach above the runtime (file search, TrueType
// layer, cursor); kept apart so that users of the plain slots link without them.
#include <string>

#include "runtime/engine_paths.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

// name := folder followed by the trimmed name; false (name unchanged) when
// the two do not fit in name.
bool put_folder_before(std::string_view folder, TextRef name) {
  std::string_view rest = name.trimmed();
  if (folder.size() + rest.size() > static_cast<size_t>(name.size())) {
    ctrace_printf("MAKE_VOR_PATH_ALT: name too long for its folder: %.*s%.*s\n",
                  static_cast<int>(folder.size()), folder.data(), static_cast<int>(rest.size()),
                  rest.data());
    return false;
  }
  std::string joined(folder);
  joined.append(rest);
  name.assign(joined);
  return true;
}

FixedText<256> g_ttf_ini_path;  // the engine's path of TTF.INI

}  // namespace

void MAKE_VOR_PATH_ALT(TextRef name, int32_t& status) {
  if (status != 1) status = 0;
  UFEXSA(name, status);
  switch (status) {
    case 0: {
      std::string kept(name.view());
      int32_t error = 0;
      ADDWFD0(name, error);
      if (error != 0) {
        name.assign(kept);
        status = 1;
      }
      break;
    }
    case -3:
      if (!put_folder_before(engine_folder(XJPAWD.data_dir, XJPAWD.data_dir_len), name)) {
        status = 1;
      }
      break;
    case -1:
      if (!put_folder_before(engine_folder(XJPAWD.program_dir, XJPAWD.program_dir_len), name)) {
        status = 1;
      }
      break;
    default:
      break;
  }
}

void TTF_PATHNAME() {
  g_ttf_ini_path.assign("TTF.INI");
  int32_t found = 0;
  MAKE_VOR_PATH_ALT(g_ttf_ini_path, found);
  if (found == 1) g_ttf_ini_path.assign("");
  int32_t slot = 1;
  ASSIGN_C_STRING(slot, g_ttf_ini_path);
  set_ttf_ini_path();
}

void HOURGLASS(int32_t& flag) {
  if (print_running() != 0 || IN_REFSYM() != 0) return;
  if (flag == 0 && IQ_FLAG_READING_DXF() == 1) return;
  hourglass_c(flag);
}
