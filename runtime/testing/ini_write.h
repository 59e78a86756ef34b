#pragma once
// Test helper: writes one key of an ini file's section through the ini routines.
#include <string>

#include "runtime/ini.h"

inline void write_ini(const std::string& path, const char* section, const char* key, const char* value) {
  ini_set_file(path.c_str());
  ini_set_section(section);
  ini_write_string(key, value);
}
