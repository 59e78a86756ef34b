#pragma once
// Test helper: a fresh folder under the system's temporary folder, removed
// with everything in it when the helper goes.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

class ScopedTempDir {
 public:
  ScopedTempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "vt-test-XXXXXX").string();
    if (char* made = ::mkdtemp(templ.data())) path_ = made;
  }
  ~ScopedTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  // The folder, without a trailing '/'.
  const std::string& path() const { return path_; }
  // The folder joined with a relative name.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes a file (creating its folders) and returns its full path.
  std::string write(const std::string& name, const std::string& content = "x") const {
    std::string full = *this / name;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream(full, std::ios::binary) << content;
    return full;
  }

 private:
  std::string path_;
};
