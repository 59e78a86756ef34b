#include "app/open_queue.h"

#include <strings.h>

#include <QThread>
#include <algorithm>

#include "app/app_start.h"
#include "app/batch_run.h"
#include "app/command_line.h"
#include "app/file_types.h"
#include "app/frame_windows.h"
#include "app/window_timers.h"
#include "display/image_saving.h"
#include "documents/frame_services.h"
#include "documents/upcalls.h"
#include "dwgread/kit_session.h"
#include "dwgread/read_ahead.h"
#include "graphics/upcalls.h"
#include "import/upcalls.h"
#include "platform/unattended_boxes.h"
#include "runtime/file_tests.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"

OpenQueue open_queue;
BatchList batch_list;

namespace {
constexpr int32_t kWaitMs = 500;

// The path under which a named file is found: a file still being written by
// another program gets two waits of half a second; a name whose extension
// was added, or whose blanks came as "%20", is tried without them. The name
// as given when nothing is found.
std::string look_for_file(const std::string& given) {
  std::string path = given;
  for (int32_t attempt = 1; attempt <= 2; ++attempt) {
    if (file_exists(path)) return path;
    if (attempt == 1) {
      for (int32_t waits = 1; waits <= 2; ++waits) {
        QThread::msleep(kWaitMs);
        if (file_exists(path)) {
          ctrace_printf("? Exists after %d SECS!: %s\n", waits, path.c_str());
          return path;
        }
      }
    }
    const std::string ext = get_file_ext(path);
    if (!ext.empty()) {
      const std::string bare = path.substr(0, path.size() - ext.size());
      if (file_exists(bare)) return bare;
    }
    path = blanks_for_escapes(path);
  }
  return given;
}

bool is_drawing_ext(const std::string& ext) {
  return strcasecmp(ext.c_str(), ".dxf") == 0 || strcasecmp(ext.c_str(), ".dxb") == 0 ||
         strcasecmp(ext.c_str(), ".dwg") == 0;
}

int32_t next_slot(int32_t slot) { return (slot + 1) % kOpenQueueSlots; }

// The end of a command-line run: the program ends when the switches asked
// for it (a print run with its end-when-done bit, a hidden image save, a
// quit-on-error run that left no drawing open).
void finish_command_line_run() {
  if (print_request() & 32) shutdown();
  print_request() = 0;
  if (image_save_request()) {
    image_save_request() = 0;
    if (hidden_mode()) shutdown();
  }
  if (command_line.quit_on_error) {
    int32_t open = 0;
    IHIST_COUNT(open);
    if (open == 0) shutdown();
  }
  // Nobody can close an unattended run: it ends after its work.
  if (unattended_run() && shutdown() == 2) exit_program();
}
}  // namespace

void open_file_later(const std::string& path) {
  if (add_to_open_queue(path, 0) != -1) set_window_timer(view_window_index(), 3335, 200);
}

int32_t add_to_open_queue(const std::string& given, int32_t recover) {
  OpenQueue& q = open_queue;
  if (q.count >= kOpenQueueSlots) return -1;
  if (q.count == 0) q.head = q.tail = 0;
  if (given.size() < 3) return -1;
  std::string path = look_for_file(given);
  if (recover && is_drawing_ext(get_file_ext(path))) path += "A";
  q.paths[q.tail] = path;
  q.tail = next_slot(q.tail);
  ++q.count;
  return 0;
}

int32_t add_to_batch_list(const std::string& given) {
  if (given.size() < 3) return -1;
  BatchList& b = batch_list;
  if (b.count >= b.capacity) {
    b.capacity += 10;
    b.paths.reserve(b.capacity);
  }
  b.paths.push_back(look_for_file(given));
  b.count = static_cast<int32_t>(b.paths.size());
  return 0;
}

int32_t rewind_open_queue(int32_t n) {
  OpenQueue& q = open_queue;
  if (q.count >= kOpenQueueSlots) return 0;
  const int32_t reserved = std::clamp(n, 0, kOpenQueueSlots - q.count);
  // An empty queue starts again at slot 0; the reserved paths are counted
  // like any others, so that they are opened.
  if (q.count == 0) q.head = q.tail = 0;
  q.count += reserved;
  q.head = (q.head - reserved + kOpenQueueSlots) % kOpenQueueSlots;
  q.refill = q.head;
  return reserved;
}

int32_t refill_open_queue(const std::string& path) {
  open_queue.paths[open_queue.refill] = path;
  open_queue.refill = next_slot(open_queue.refill);
  return 0;
}

int32_t command_line_failed() { return command_line.failed; }

int32_t first_view_unseen() {
  return hidden_mode() != 0 && (image_save_request() != 0 || print_request() != 0) ? 1 : 0;
}

int32_t only_images_saved() { return hidden_mode() != 0 && image_save_request() != 0 && print_request() == 0 ? 1 : 0; }

void process_queued_file(const std::string& path) {
  const int32_t lines_before_open = unattended_lines_written();
  const int32_t status = open_document_file(path);
  const bool refused = status != 0 || last_open_refused() != 0;
  // A file drawn only up to where it was cut: what it gave is still written,
  // but the run does not pass for a success.
  if (!refused && last_open_incomplete() != 0 && batch_job()) command_line.failed = 1;
  // A reader that gave up without a word: the run names the file.
  if (refused && unattended_message_boxes() && unattended_lines_written() == lines_before_open)
    report_batch_failure(could_not_open_text(path), "Vistrane");
  // An archive opens nothing itself: each drawing it queued is printed or
  // saved when its own turn comes.
  if (!refused && last_open_handed_over() != 0) return;
  if (print_request() == 0 && image_save_request() == 0) {
    // A batch job that only opens (hidden) still tells whether it could.
    if (refused && batch_job()) command_line.failed = 1;
    return;
  }
  // A file that could not be read gives nothing to print or save; the
  // request's failure is kept for the exit code.
  if (refused) {
    command_line.failed = 1;
    return;
  }
  const int32_t lines = unattended_lines_written();
  bool written = true;
  if (print_request() && run_print(print_request() | 6, paper_bin()) != 1) written = false;
  if (image_save_request() && save_image_as(image_save_request()) != 1) written = false;
  if (written) return;
  command_line.failed = 1;
  // An output that failed without a word: the run says which drawing's.
  if (unattended_message_boxes() && unattended_lines_written() == lines)
    report_batch_failure("The output of " + path + " could not be written.", "Vistrane");
}

int32_t open_next_queued_file() {
  OpenQueue& q = open_queue;
  if (q.count == 0 || q.opening) return q.count;
  int32_t full = 0;
  CHECK_MAX_SUBS(full);
  if (full) return q.count;
  const std::string path = q.paths[q.head];
  q.head = next_slot(q.head);
  q.opening = 1;
  process_queued_file(path);
  q.opening = 0;
  // A read ahead serves the first open only: one this open did not take
  // (another file, or this one read again) is not kept.
  drop_read_ahead();
  if (q.count > 0) --q.count;  // the open may have emptied the queue itself
  if (q.count > 0) return q.count;
  clear_open_queue();
  finish_command_line_run();
  return 0;
}

int32_t run_next_batch_file() {
  BatchList& b = batch_list;
  if (b.next >= b.count || b.processing) return 0;
  const std::string path = b.paths[b.next];
  b.processing = 1;
  process_queued_file(path);
  b.processing = 0;
  // An archive queued its drawings: they are printed next, in its place.
  if (last_open_handed_over() != 0 && open_queue.count > 0) {
    const std::vector<std::string> inside = queued_files();
    b.paths.insert(b.paths.begin() + b.next + 1, inside.begin(), inside.end());
    b.count = static_cast<int32_t>(b.paths.size());
    // Emptied without stopping the timer that steps through this list.
    open_queue.count = open_queue.head = open_queue.tail = 0;
  }
  ++b.next;
  close_drawing(0, 0);
  if (b.next < b.count) return 0;
  clear_open_queue();
  free_batch_list();
  set_batch_flag(0);
  finish_command_line_run();
  return 0;
}

void clear_open_queue() {
  drop_read_ahead();
  open_queue.count = open_queue.head = open_queue.tail = 0;
  kill_window_timer(view_window_index(), 3335);
}

void clear_open_queue_f() { clear_open_queue(); }

void read_first_queued_drawing_ahead() {
  if (open_queue.count == 0) return;
  const std::string& path = open_queue.paths[open_queue.head];
  const std::string ext = get_file_ext(path);
  if (strcasecmp(ext.c_str(), ".dxf") == 0 || strcasecmp(ext.c_str(), ".dwg") == 0) read_reader_drawing_ahead(path);
}

void sort_open_queue() {
  auto& s = open_queue.paths;
  std::sort(s.begin(), s.begin() + open_queue.count,
            [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
}

void free_batch_list() {
  batch_list = BatchList{};
}

std::vector<std::string> queued_files() {
  std::vector<std::string> paths;
  for (int32_t i = 0, slot = open_queue.head; i < open_queue.count; ++i, slot = next_slot(slot))
    paths.push_back(open_queue.paths[slot]);
  return paths;
}
