// Fakes of the frame for tests below it: the open queue and the recently
// used files are counted, the file-type table knows the drawings' and the
// engine's own extensions, and the engine runs.
#include <strings.h>

#include <algorithm>
#include <string>

#include "documents/fakes/app_fakes.h"
#include "documents/upcalls.h"

// Stands in for the frame: each function either notes its call in documents_app_fakes or answers
// from it, or gives a fixed reply. Tests set the answering fields beforehand and read the recorded
// ones afterwards. Nothing here resets the record, so values carry over between tests in one
// process unless a test clears them.
DocumentsAppFakes documents_app_fakes;

void add_recent_file(const std::string& path) { documents_app_fakes.recent.push_back(path); }
void clear_open_queue_f() { ++documents_app_fakes.queue_cleared; }
void reset_find_text_search() { ++documents_app_fakes.find_text_resets; }
int32_t engine_started() { return 1; }
int32_t batch_flag() { return 0; }
int32_t open_next_queued_file() { return 0; }
int32_t run_next_batch_file() { return 0; }
// Expects the extension without its dot and ignores case: "dxf" gives 2. PDF and TIF give -1 here,
// although is_known_image_ext accepts them.
int32_t file_type_from_ext(const std::string& ext) {
  const struct {
    const char* ext;
    int32_t code;
  } table[] = {{"DTA", 1}, {"DXF", 2}, {"DWG", 3}, {"DF3", 4}, {"PLT", 19}};
  for (const auto& row : table)
    if (strcasecmp(row.ext, ext.c_str()) == 0) return row.code;
  return -1;
}
void show_page_field(int32_t page, int32_t pages) {
  documents_app_fakes.page_field = std::to_string(page) + " / " + std::to_string(pages);
}
void hide_page_field() { documents_app_fakes.page_field.clear(); }
int32_t sbmessage_c() { return 1; }
// Both lists grow together, so equal indexes belong to one call as long as sort_open_queue, which
// orders the paths alone, has not run.
int32_t add_to_open_queue(const std::string& path, int32_t recover) {
  documents_app_fakes.queued.push_back(path);
  documents_app_fakes.recovered.push_back(recover);
  return 0;
}
int32_t is_black_canvas() { return documents_app_fakes.black_canvas; }
void set_black_canvas(int32_t flag) { documents_app_fakes.black_canvas = flag; }
void refresh_frame_colours() { ++documents_app_fakes.frame_refreshes; }
int32_t is_german_edition() { return documents_app_fakes.german; }
int32_t is_french_edition() { return documents_app_fakes.french; }
void show_main_menu(int32_t on) { documents_app_fakes.menu_shown = on; }
int32_t build_recent_files_menu(int32_t n) { return documents_app_fakes.recent_built = n; }
void remove_recent_files_from_menu(int32_t n) { documents_app_fakes.recent_removed_from = n; }
// The request is only counted and the process goes on, so a test can check it afterwards.
int32_t request_quit(int32_t) {
  ++documents_app_fakes.quits;
  return 0;
}
int32_t is_known_image_ext(const std::string& ext) {
  for (const char* direct : {"DTA", "DXF", "DWG", "DF3", "PLT", "PDF", "TIF"})
    if (strcasecmp(direct, ext.c_str()) == 0) return 1;
  return 0;
}
// Grants at most queue_room places: with the initial 100, asking for 120 gives 100. The room is
// not used up, so the next call has the same limit.
int32_t rewind_open_queue(int32_t n) {
  const int32_t places = n < documents_app_fakes.queue_room ? n : documents_app_fakes.queue_room;
  documents_app_fakes.rewound.push_back(places);
  return places;
}
int32_t refill_open_queue(const std::string& path) {
  documents_app_fakes.refilled.push_back(path);
  return 0;
}
void sort_open_queue() {
  auto& q = documents_app_fakes.queued;
  // Ignores case, so "a.dwg" comes before "B.dwg", which a plain byte comparison would put first.
  std::sort(q.begin(), q.end(), [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
}
