#pragma once
// Test helper: a fresh work folder for the engine's files, the record and
// index state reset, channel 13 closed, and raw access to the records of a
// file as the disk holds them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/block_reading_provisional.h"
#include "files/drawing_file_state.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_paths.h"
#include "runtime/trace.h"

using RawRecord = std::array<int32_t, 128>;

class FileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vt-files-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    folder_ += "/";
    XJPAWD = XjPawdBlock{};
    set_folder(XJPAWD.work_dir, XJPAWD.work_dir_len, folder_);
    UFINIT();
    XJFERR.status = 0;
    XJBLCK = XjBlckBlock{};
    set_refsym_depth(0);
    drawing_refsym_flag() = 0;
    ctrace_capture_begin();
  }
  void TearDown() override {
    ctrace_capture_end();
    close_channel(13, 0);
    close_channel(14, 0);
    std::filesystem::remove_all(folder_);
  }

  static void set_folder(FixedText<256>& text, int32_t& len, const std::string& path) {
    text.assign(path);
    len = static_cast<int32_t>(path.size());
  }

  std::string path(const std::string& name) const { return folder_ + name; }

  // The records of a file as they lie on disk.
  std::vector<RawRecord> records(const std::string& file) const {
    std::ifstream in(file, std::ios::binary);
    std::vector<RawRecord> out;
    unsigned char b[512];
    while (in.read(reinterpret_cast<char*>(b), 512)) {
      RawRecord r{};
      for (int i = 0; i < 128; ++i)
        r[i] = static_cast<int32_t>(uint32_t{b[4 * i]} | uint32_t{b[4 * i + 1]} << 8 |
                                    uint32_t{b[4 * i + 2]} << 16 | uint32_t{b[4 * i + 3]} << 24);
      out.push_back(r);
    }
    return out;
  }

  void write_bytes(const std::string& file, const std::string& bytes) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  // The status-line messages shown since the last call.
  std::string messages() { return ctrace_capture_take(); }

  std::string folder_;
};
