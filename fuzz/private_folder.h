#pragma once
// A fuzz target's private work folder (in memory where /dev/shm is), made at
// the first call and removed with everything in it when the program ends.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline char g_private_folder[64] = {};

inline void remove_private_folder() { std::filesystem::remove_all(g_private_folder); }

// The folder, ending in "/".
inline std::string private_folder() {
  if (g_private_folder[0] == 0) {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::snprintf(g_private_folder, sizeof g_private_folder, "%s/vt-fuzz-XXXXXX", base);
    if (::mkdtemp(g_private_folder) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit(remove_private_folder);
  }
  return std::string(g_private_folder) + "/";
}

// Writes bytes to a file of the private folder and returns its path.
inline std::string write_private_file(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = private_folder() + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

// Stops the program (a finding) with a message when a check fails.
inline void require(bool held, const char* what) {
  if (held) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
