#pragma once
// Test stand-in of the native drawing files for the reference drawer: a test
// reader that adds a definition's entities (built by the test) to the
// database, walks them as the real reader does and takes them back, and the
// opens of block files and sub-drawings by name.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/paged_store.h"

struct FakeDefinition {
  std::function<void()> build;  // adds the entities, in the definition's coordinates
  double extents[6] = {-1e20, 1e20, -1e20, 1e20, -1e120, 1e120};  // what the read reports
};

struct FakeFiles {
  // Definitions by the name a file is opened under (block files "NAME.DF3",
  // sub-drawings "NAME.DTA|SUB").
  std::map<std::string, FakeDefinition> files;
  std::vector<std::string> opened;   // every open asked for, found or not
  std::vector<std::string> reads;    // each read: the name, "(cache)" appended when cached
  std::string open_name;             // the definition open now
  std::map<parray_header*, std::string> cached;  // what each record cache holds
  int32_t forgotten = 0;             // forget_open_drawing_file calls
  // Runs after the walk, before the take-back, with the name read.
  std::function<void(const std::string&)> during_read;
  std::vector<double> last_six;      // the insertion the last read was given
  double last_scale[3] = {};
  int32_t last_mode = 0;
  // Names whose read fails after adding their entities, as a damaged file's.
  std::vector<std::string> damaged;
};

FakeFiles& fake_files();
