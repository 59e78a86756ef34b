#pragma once
// The files the program ships beside itself (the stroke fonts, the TrueType
// map and the reader's settings, with the dimensions' arrow blocks where a
// bench needs them), copied into a bench's own program folder, which then
// serves as the program folder: texts find their fonts as they do for a user.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/engine_paths.h"
#include "testing/test_paths.h"

inline void ship_program_files(const std::string& program, std::initializer_list<std::string_view> extensions) {
  for (const auto& entry : std::filesystem::directory_iterator(VT_FONT_DIR)) {
    const std::string ext = entry.path().extension().string();
    for (std::string_view wanted : extensions)
      if (ext == wanted)
        std::filesystem::copy_file(entry.path(), program + "/" + entry.path().filename().string(),
                                   std::filesystem::copy_options::overwrite_existing);
  }
  XJPAWD.program_dir.assign(program + "/");
  XJPAWD.program_dir_len = static_cast<int32_t>(program.size()) + 1;
}
