/*
 * Keeps the arguments of the latest profile read and write, then carries the call out through the
 * ini layer. File and section are selected there first, because the calls that follow pass only
 * the key.
 */
#include "runtime/fakes/app_fakes_profile.h"

#include "runtime/ini.h"
#include "runtime/upcalls.h"

ProfileCall g_last_get_profile;
ProfileCall g_last_write_profile;

void get_profile_string_c(const char* section, const char* key, const char* def, char* result,
                          int32_t& size, const char* file, int32_t& length) {
  g_last_get_profile = {section, key, def, file, size};
  ini_set_file(file);
  ini_set_section(section);
  length = ini_get_string(key, def, result, size);
}

void write_profile_string_c(const char* section, int32_t section_size, const char* key,
                            int32_t key_size, const char* value, int32_t value_size,
                            const char* file, int32_t file_size) {
  // The size arguments are not used: the texts are taken up to their NUL, and size is recorded as
  // 0.
  g_last_write_profile = {section, key, value, file, 0};
  ini_set_file(file);
  ini_set_section(section);
  ini_write_string(key, value);
}
