// The remembered choice of the Explode Individual Blocks dialog.
#include <string>

#include "documents/upcalls.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"

void write_explode_all(int32_t flag) {
  profile_write(user_ini_path(), "Prefs", "ExplodeAll", std::to_string(flag != 0 ? 1 : 0).c_str());
}
