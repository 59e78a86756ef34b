#pragma once
// Test fakes of the frame's profile-string functions: they record the texts
// they were given and then read or write through the ini layer.
#include <string>

struct ProfileCall {
  std::string section, key, value, file;  // value: the default when reading
  int size = 0;
};
extern ProfileCall g_last_get_profile;
extern ProfileCall g_last_write_profile;
