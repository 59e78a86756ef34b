// FINPUT and the stroke-font opener: the engine's file search along its
// folders. Kept apart from the file creators, as it names the drawing file
// through the database (DATFNX).
#include <unistd.h>

#include <functional>
#include <string>

#include "runtime/engine_channels.h"
#include "runtime/engine_data_files.h"
#include "runtime/engine_paths.h"
#include "runtime/file_tests.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

namespace {

constexpr int32_t kMaxTests = 6;

std::string with_work_folder(const std::string& name) {
  FixedText<256> path(name);
  int32_t error = 0;
  ADDWFD0(path, error);
  return error == 0 ? path.ref().str() : std::string();
}

// The candidates for name, in order, tested for existence (at most six
// tests); the first that exists is handed to open, whose status is returned.
// 1 when none exists.
int32_t search(TextRef name, const std::function<int32_t(const std::string&)>& open) {
  const std::string given(name.trimmed());
  const std::string data(engine_folder(XJPAWD.data_dir, XJPAWD.data_dir_len));
  const std::string program(engine_folder(XJPAWD.program_dir, XJPAWD.program_dir_len));

  FixedText<256> bare_text(given), folder;
  int32_t split = 0;
  STRFNM(bare_text, folder, split);
  const std::string bare = bare_text.ref().str();

  std::vector<std::string> candidates;
  bool data_tried = false;
  if (split == 0 && !data.empty()) {
    candidates.push_back(data + given);
    data_tried = true;
  }
  candidates.push_back(given);
  if (split > 0) {
    if (!program.empty()) candidates.push_back(program + given);
    if (!data.empty() && !data_tried) candidates.push_back(data + bare);
    candidates.push_back(bare);
  }
  if (!program.empty() && given.compare(0, program.size(), program) != 0)
    candidates.push_back(program + bare);

  int32_t tests = 0;
  for (const std::string& c : candidates) {
    if (tests == kMaxTests) break;
    ++tests;
    std::string path = with_work_folder(c);
    if (path.empty()) continue;
    path = find_real_case(path);
    if (path.empty()) continue;
    return open(path);
  }
  return 1;
}

}  // namespace

void FINPUT(int32_t& channel, TextRef name, int32_t& record, int32_t& error) {
  error = 1;
  if (name.trimmed().empty()) return;
  close_channel(channel, 0);
  error = search(name, [&](const std::string& path) {
    FixedText<256> full(path);
    if (record == 1) {
      DATFNX(XJPAWD.drawing_name, full);
      DATFNX(XJPAWD.drawing_name2, full);
    }
    int32_t length = 512, status = 0;
    SHOPEN_DIRECT(channel, full, length, status);
    return status;
  });
}

void OPEN_SYM_FILE_FOR_READ(TextRef name, int32_t& error) {
  error = 1;
  int32_t none = 0;
  set_font_file_kind(none);
  if (name.trimmed().empty()) return;
  close_sym_file();
  int32_t found = search(name, [&](const std::string& path) {
    FixedText<256> full(path);
    int32_t slot = 6;
    ASSIGN_C_STRING(slot, full);
    int32_t kind = 0, status = 0;
    open_sym_file(kind, status);
    if (status != 1) rewind_sym_file();
    set_font_file_kind(kind);
    return 0;
  });
  error = found == 0 ? 0 : 1;
}
