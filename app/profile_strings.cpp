// PROVISIONAL: app/ stand-in: the folder's own routines replace it.
// The Windows-layer side of the engine's string settings: select the named
// ini file and section and read or write one key through the ini layer.
// It stands here until the frame's own settings code is built,
// which replaces this file.
#include <algorithm>

#include "runtime/ini.h"
#include "runtime/upcalls.h"

void get_profile_string_c(const char* section, const char* key, const char* def, char* result,
                          int32_t& size, const char* file, int32_t& length) {
  ini_set_file(file);
  ini_set_section(section);
  length = ini_get_string(key, def, result, size);
}

void write_profile_string_c(const char* section, int32_t section_size, const char* key,
                            int32_t key_size, const char* value, int32_t value_size,
                            const char* file, int32_t file_size) {
  ini_set_file(file);
  ini_set_section(section);
  ini_write_string(key, value);
}
