#include "dwgread/read_ahead.h"

#include <sys/stat.h>

#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#endif

#include "dwgkit/point_figures.h"
#include "dwgkit/sort_tables.h"
#include "runtime/exit_hook.h"
#include "runtime/file_stamp.h"

namespace {

// The file at path as one stat shows it; false unless it is a regular file.
bool stat_regular_file(const std::string& path, struct stat& st) {
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Thrown from the progress callback to end a read that is no longer wanted;
// the kit ends the load as it ends a damaged one, freeing what it read.
struct ReadStopped : std::exception {
  const char* what() const noexcept override { return "read ahead stopped"; }
};

// The load progress gives at most 0..90 and 100, each once.
constexpr size_t kProgressSteps = 128;

struct ReadAhead {
  std::string path;
  FileStamp stamp;  // the file as the read began
  std::atomic<bool> stop{false};
  std::thread thread;
  // Written by the thread; read only after it is joined.
  dwgkit::LoadResult result;
  std::vector<int32_t> progress;
  bool usable = false;  // read to its end

  void run() {
    try {
      result = read_reader_drawing(path, [this](int32_t percent) {
        progress.push_back(percent);  // room was made: never allocates
        if (percent > 0 && percent < 100 && stop.load(std::memory_order_relaxed)) throw ReadStopped();
      });
      // A read that ran out of memory may not when the open reads again.
      usable = !stop.load() && result.error != dwgkit::LoadError::OutOfMemory;
    } catch (...) {
      // Whatever failed here fails again, or not, when the open reads the file.
      result = dwgkit::LoadResult{};
      usable = false;
    }
  }
};

// The read held. The program ends through program_exit, which drops it
// before anything is destroyed; the destructor only keeps a thread still
// running at the end of a test program from ending it abnormally.
struct Held {
  std::unique_ptr<ReadAhead> read;
  ~Held() { drop_read_ahead(); }
};
Held held;
int32_t taken = 0;

}  // namespace

dwgkit::LoadResult read_reader_drawing(const std::string& path, const dwgkit::Progress& progress) {
  dwgkit::LoadResult r = dwgkit::load(path, progress);
  // The entities are walked, and so made and drawn, in the order the
  // drawing's sort tables give.
  if (r.drawing) dwgkit::order_by_sort_tables(*r.drawing);
  // Points are drawn with the figure the drawing's point style gives them.
  if (r.drawing) dwgkit::add_point_figures(*r.drawing);
  return r;
}

void start_read_ahead(const std::string& path) {
  drop_read_ahead();
  auto read = std::make_unique<ReadAhead>();
  read->path = path;
  // A file changed too shortly before the read could change again under the
  // same stamp, which the open would then take for the file read: it is not
  // read ahead.
  const timespec started = read_start_time();
  struct stat st {};
  if (!stat_regular_file(path, st) || !settled(st, started)) return;
  read->stamp = stamp_of(st);
  read->progress.reserve(kProgressSteps);
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  // The read's memory comes from the program's one heap (reserved in large
  // pages at start), as a read on the main thread takes it, not from a heap
  // of the thread's own: what the import frees of it serves what follows,
  // and a drawing closed gives its memory back as before.
  mallopt(M_ARENA_MAX, 1);
#endif
  try {
    read->thread = std::thread([r = read.get()] { r->run(); });
  } catch (const std::system_error&) {
    return;  // no thread to be had: the open reads the file itself
  }
  held.read = std::move(read);
  // The kit's tables the thread uses are destroyed as the process ends: a
  // read still running then is stopped and waited for first.
  set_before_exit(drop_read_ahead);
}

bool take_read_ahead(const std::string& path, dwgkit::LoadResult& result, std::vector<int32_t>& progress) {
  ReadAhead* read = held.read.get();
  if (read == nullptr || read->path != path) return false;
  struct stat st {};
  if (!stat_regular_file(path, st) || !same_stamp(stamp_of(st), read->stamp)) {
    drop_read_ahead();
    return false;
  }
  read->thread.join();
  if (!read->usable) {
    held.read.reset();
    return false;
  }
  result = std::move(read->result);
  progress = std::move(read->progress);
  held.read.reset();
  ++taken;
  return true;
}

void drop_read_ahead() {
  if (!held.read) return;
  held.read->stop = true;
  if (held.read->thread.joinable()) held.read->thread.join();
  held.read.reset();
}

bool read_ahead_held() { return held.read != nullptr; }

int32_t read_aheads_taken() { return taken; }
