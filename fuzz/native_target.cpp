/*
 * Writes one input to a file in a work folder, starts the engine on a test database, reads the
 * file as a drawing or a block, and shuts the engine down again. The folder lasts for the whole
 * process, while the engine and database are set up anew for each input. The integer stack's depth
 * is taken on both sides of the read and compared at the end.
 */
#include "fuzz/native_target.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "database/counters.h"
#include "database/name_words.h"
#include "display/block_references.h"
#include "files/drawing_files.h"
#include "files/drawing_front_end.h"
#include "files/record_layer.h"
#include "files/testing/native_database.h"
#include "runtime/engine_channels.h"
#include "runtime/int_stacks.h"
#include "runtime/trace.h"
#include "text/line_types.h"

namespace fuzz {
namespace {

// The private work folder of this process (in memory where /dev/shm is),
// removed at exit.
char g_folder[64] = {};

void remove_work_folder() { std::filesystem::remove_all(g_folder); }

std::string work_folder() {
  // An empty first character means that no folder exists yet. mkdtemp fills in the X's in place,
  // so later calls, and the removal at exit, find the real name here.
  if (g_folder[0] == 0) {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::snprintf(g_folder, sizeof g_folder, "%s/vt-native-fuzz-XXXXXX", base);
    if (::mkdtemp(g_folder) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit(remove_work_folder);
  }
  return std::string(g_folder) + "/";
}

void start_engine() {
  start_native_files(work_folder());
  start_native_test_database();
  LINB00();
  int32_t ierr = 0;
  INIT_LTYPES(ierr);
}

// The read functions return without closing their channels, also on their early exits, so closing
// is left to this step.
void end_engine() {
  close_channel(13, 0);
  close_channel(14, 0);
  end_native_test_database();
}

void read_drawing_file(const std::string& path) {
  FixedText<256> file(path);
  FixedText<8> sub("MAIN");
  int32_t words[2] = {0, 0}, two = 2, ierr = 0;
  CHAINT(two, words, sub);
  UDFNM2(file, words, ierr);
  // A file whose sub-drawing is not found ends here, before READ_DRAWING runs.
  if (ierr != 0) return;
  XJSUBD.name.assign("MAIN");
  double one = 1.0, six[6] = {};
  int32_t view = 1;
  READ_DRAWING(one, one, one, six, view);
}

// A block file is read as a block drawn the first time (its records kept in
// a record cache on the way) and then as the same block drawn again, whose
// records come from that cache without the file.
void read_block_file(const std::string& path) {
  // This return comes before the record cache is created, so there is nothing to free.
  if (open_channel_existing(13, path) != 0) return;
  int32_t bytes = kCacheRecordBytes, per_page = kCacheRecordsPerPage, ierr = 0;
  parray_create(XJBLCK.record_cache, bytes, per_page, ierr);
  for (const int32_t state : {1, -1}) {
    XJBLCK.block_state = state;
    // Both passes start at cache record 0, so the second goes over the records that the first one
    // kept.
    XJBLCK.cache_record_no = 0;
    XJFILE.file_open = 1;
    int32_t start = 999, mode = -1, kind = 1;
    UBEGIN(start);
    double one = 1.0, six[6] = {};
    READ_REFSYM(mode, kind, one, one, one, six);
  }
  XJBLCK.block_state = 0;
  parray_free(XJBLCK.record_cache);
}

}  // namespace

void load_native(NativeFile kind, const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    ctrace_capture_begin();  // the engine's trace lines are kept, not printed
    return true;
  }();
  (void)quiet;
  const std::string path = work_folder() + (kind == NativeFile::drawing ? "input.DTA" : "input.DF3");
  {
    // The inner block closes the stream, so the bytes are in the file before the engine opens it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  start_engine();
  const int32_t depth = int_stacks.idx_ipush;
  if (kind == NativeFile::drawing)
    read_drawing_file(path);
  else
    read_block_file(path);
  // Taken before end_engine, so that the comparison below covers the read alone and not the
  // shutdown.
  const int32_t after = int_stacks.idx_ipush;
  static const bool report = std::getenv("FUZZ_NATIVE_REPORT") != nullptr;
  if (report) {
    std::fprintf(stderr, "%zu bytes: %s; points %d, lines %d, curves %d, circles %d, symbols %d, planes %d\n", size,
                 record_read_failed() ? "read failed" : "read", XJCONT.highest[0], XJCONT.highest[1],
                 XJCONT.highest[2], XJCONT.highest[3], XJCONT.highest[4], XJCONT.highest[5]);
  }
  end_engine();
  ctrace_capture_take();
  if (after != depth) {
    std::fprintf(stderr, "a read of %zu bytes left the integer stack at %d, not %d\n", size, after, depth);
    std::abort();
  }
}

}  // namespace fuzz
