#pragma once
// The open queue and the batch list: files are never opened by the code that
// names them; they are queued and opened one per tick of the view window's
// timer 3335 (200 ms), each as an ordinary open by file type. A batch print
// run from the command line uses the batch list instead: each file is opened,
// printed or saved as an image, and closed again.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kOpenQueueSlots = 240;

// A ring of 240 paths: head is the next to open, tail the next free slot.
struct OpenQueue {
  std::array<std::string, kOpenQueueSlots> paths;
  int32_t count = 0;
  int32_t head = 0;
  int32_t tail = 0;
  int32_t refill = 0;   // where refill_open_queue writes
  int32_t opening = 0;  // a queued file is being opened
};
extern OpenQueue open_queue;

// Grows by 10 paths whenever it is full.
struct BatchList {
  std::vector<std::string> paths;
  int32_t capacity = 0;
  int32_t count = 0;
  int32_t next = 0;
  int32_t processing = 0;
};
extern BatchList batch_list;

// Queues a path (looking for the file first, see the .cpp); with recover set
// a DXF, DXB or DWG path gets the recover marker "A". 0, or -1 when the queue
// is full or the name is shorter than 3 characters.
int32_t add_to_open_queue(const std::string& path, int32_t recover);
// The same lookup, then the path goes to the end of the batch list; 0 or -1.
int32_t add_to_batch_list(const std::string& path);
// Reserves up to n paths in front of the head for refill_open_queue, so that
// the refilled paths open before the waiting ones; returns how many.
int32_t rewind_open_queue(int32_t n);
int32_t refill_open_queue(const std::string& path);
// One tick of the open queue; the number of paths left.
int32_t open_next_queued_file();
// One tick of the batch list; 0.
int32_t run_next_batch_file();
// Opens one file and carries out the pending print or image-save request
// (none when the file could not be read).
void process_queued_file(const std::string& path);
// 1 once a command line's file could not be read, or its print or image
// could not be written; the program's exit code then says so.
int32_t command_line_failed();
// Empties the queue and stops timer 3335 (the engine-callable form too).
void clear_open_queue();
void clear_open_queue_f();
// Starts the drawing kit's read of the queue's next file, when it is a DXF or
// DWG drawing, on a thread of its own while the start-up delay runs; the open
// of that file takes the read (dwgread/read_ahead.h). A read the next open
// does not take is dropped after that open, or when the queue is emptied.
void read_first_queued_drawing_ahead();
// Sorts the queue's paths by name (letter case ignored); for a queue just
// filled from empty.
void sort_open_queue();
void free_batch_list();
// The paths waiting to be opened, oldest first.
std::vector<std::string> queued_files();
