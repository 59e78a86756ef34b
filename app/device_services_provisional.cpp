// PROVISIONAL: app/ stand-in: the least open queue: a list of paths opened one per tick
// of the view's timer 3335 (the timer stops when the list is empty); the batch
// list opens its files the same way; no mouse tracking, no check bitmaps. Replaced when the open queue is built.
#include <deque>

#include "app/frame_windows.h"
#include "app/open_queue.h"
#include "app/window_timers.h"
#include "documents/frame_services.h"
#include "documents/upcalls.h"
#include "graphics/upcalls.h"

namespace {
std::deque<std::string> g_queue;
constexpr size_t kQueueSlots = 240;
}  // namespace

int32_t add_to_open_queue(const std::string& path, int32_t) {
  if (g_queue.size() >= kQueueSlots) return -1;
  g_queue.push_back(path);
  return static_cast<int32_t>(g_queue.size()) - 1;
}

int32_t add_to_batch_list(const std::string& path) { return add_to_open_queue(path, 0); }

void open_next_queued_file() {
  if (g_queue.empty()) {
    kill_window_timer(view_window_index(), 3335);
    return;
  }
  std::string path = g_queue.front();
  g_queue.pop_front();
  open_document_file(path);
}

void run_next_batch_file() { open_next_queued_file(); }

// A file named by the device layer (a pasted picture) is opened like any
// queued file.
void open_file_later(const std::string& path) {
  if (add_to_open_queue(path, 0) != -1) set_window_timer(view_window_index(), 3335, 200);
}

// No mouse-leave tracking and no check-mark bitmaps exist yet.
void cancel_mouse_tracking() {}
void free_check_bitmaps() {}

std::vector<std::string> queued_files() { return {g_queue.begin(), g_queue.end()}; }
void clear_open_queue() { g_queue.clear(); }
