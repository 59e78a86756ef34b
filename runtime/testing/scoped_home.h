#pragma once
// Test helper: HOME names a folder of the test's own (made when missing)
// while the helper lives, so what the program finds or offers in the home
// folder is the test's and never the user's.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class ScopedHome {
 public:
  explicit ScopedHome(const std::string& home) {
    if (const char* v = std::getenv("HOME")) kept_ = v;
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
  }
  ~ScopedHome() {
    if (kept_) ::setenv("HOME", kept_->c_str(), 1);
    else ::unsetenv("HOME");
  }
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;

 private:
  std::optional<std::string> kept_;
};
