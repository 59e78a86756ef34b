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

#include "display/block_references.h"
#include "files/drawing_file_state.h"
#include "files/testing/native_database.h"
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
    start_native_files(folder_);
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

#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/link_cells.h"
#include "database/record_stores.h"
#include "database/testing/empty_database.h"
#include "database/text_store.h"
#include "display/fakes/display_services_fakes.h"
#include "files/fakes/files_upcall_fakes.h"
#include "files/insert_transform.h"
#include "files/table_maps.h"
#include "runtime/int_stacks.h"
#include "runtime/paged_store.h"

// A file fixture over an empty drawing database as the clear leaves it.
class DrawingFixture : public FileFixture {
 protected:
  void SetUp() override {
    FileFixture::SetUp();
    start_database();
  }
  void TearDown() override {
    end_database();
    FileFixture::TearDown();
  }
  static void start_database() { start_native_test_database(); }
  static void end_database() { end_native_test_database(); }
};
