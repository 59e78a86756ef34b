/*
 * Checks the folder lookups by changing HOME and the XDG variables of the test process, each held
 * by a guard that puts its old value back when the test ends.
 */
#include "platform/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {
class Env {
 public:
  explicit Env(const char* name) : name_(name) {
    // Copied, because a later setenv may invalidate the text getenv points to; old_ stays empty
    // when the variable was unset.
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~Env() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  void set(const char* v) { v ? ::setenv(name_, v, 1) : ::unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the guard, as a literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserFolders, XdgFoldersAndTheRegistryFile) {
  Env home("HOME"), config("XDG_CONFIG_HOME"), data("XDG_DATA_HOME");
  home.set("/home/someone/");
  config.set(nullptr);
  data.set(nullptr);
  EXPECT_EQ(xdg_config_home(), "/home/someone/.config");
  EXPECT_EQ(xdg_data_home(), "/home/someone/.local/share");
  EXPECT_EQ(registry_key_file(), "/home/someone/.config/Orbelco/Vistrane.conf");
  config.set("/cfg/");
  data.set("relative/ignored");  // the XDG rule: only absolute folders count
  EXPECT_EQ(xdg_config_home(), "/cfg");
  EXPECT_EQ(xdg_data_home(), "/home/someone/.local/share");
  EXPECT_EQ(registry_key_file(), "/cfg/Orbelco/Vistrane.conf");
  EXPECT_FALSE(current_user_name().empty());
  EXPECT_EQ(executable_path().front(), '/');
}
}  // namespace
