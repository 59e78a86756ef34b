#pragma once
// Test helper: the lock-check folder, where a database clear opens its
// draw-order scratch file, set to a folder of the test's while the helper
// lives and put back after; without it a clear writes that file into the
// working folder of the test run.
#include <string>

#include "runtime/engine_paths.h"

class ScopedLockFolder {
 public:
  explicit ScopedLockFolder(const std::string& folder)
      : kept_(engine_folder(XJPAWD.lock_dir, XJPAWD.lock_dir_len)) {
    set(folder + "/");
  }
  ~ScopedLockFolder() { set(kept_); }
  ScopedLockFolder(const ScopedLockFolder&) = delete;
  ScopedLockFolder& operator=(const ScopedLockFolder&) = delete;

 private:
  static void set(const std::string& folder) {
    XJPAWD.lock_dir.ref().assign(folder);
    XJPAWD.lock_dir_len = static_cast<int32_t>(folder.size());
  }
  std::string kept_;
};
