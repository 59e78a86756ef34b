// Provisional file search of the engine, standing here until the engine's
// own file layer is built (which replaces this file): tries the name with the
// work-folder prefix, the extra data folder and the program folder, exactly
// as named; a missing file asked to be reported gives a trace line.
#include <sys/stat.h>

#include <string>

#include "runtime/engine_paths.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {
bool is_file(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

void UFEXSA(TextRef name, int32_t& status) {
  bool report = status == 1;
  std::string bare = name.str();
  std::string data_dir(engine_folder(XJPAWD.data_dir, XJPAWD.data_dir_len));
  std::string program_dir(engine_folder(XJPAWD.program_dir, XJPAWD.program_dir_len));
  FixedText<256> prefixed(bare);
  int32_t error = 0;
  ADDWFD0(prefixed, error);
  if (bare.empty()) {
    status = 1;
  } else if (error == 0 && is_file(prefixed.str())) {
    status = 0;
  } else if (!data_dir.empty() && is_file(data_dir + bare)) {
    status = -3;
  } else if (!program_dir.empty() && is_file(program_dir + bare)) {
    status = -1;
  } else {
    status = 1;
  }
  if (status == 1 && report) ctrace_printf("Error: File does not exist. %s\n", bare.c_str());
}
