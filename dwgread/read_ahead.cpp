#include "dwgread/read_ahead.h"

#include <sys/stat.h>
#include <time.h>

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

namespace {

// What tells one state of a file from another without reading it.
struct FileKey {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};  // also moves when a writer puts the old modification time back

  bool operator==(const FileKey& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

bool key_of(const std::string& path, FileKey& key) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  key.device = st.st_dev;
  key.inode = st.st_ino;
  key.size = st.st_size;
  key.modified = st.st_mtim;
  key.changed = st.st_ctim;
  return true;
}

// True when any change to the file from now on shows in its key. A file
// system stamps a change with the clock's coarse tick, cut to its own
// granularity: a file last changed within the current tick (within the last
// two seconds where the file system keeps whole seconds only) could change
// again under the same stamps, so it is not read ahead.
bool later_changes_show(const FileKey& key) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  timespec settled = key.changed;
  if (key.modified.tv_nsec == 0 && key.changed.tv_nsec == 0) settled.tv_sec += 2;
  return settled.tv_sec < now.tv_sec || (settled.tv_sec == now.tv_sec && settled.tv_nsec < now.tv_nsec);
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
  FileKey key;  // the file as the read began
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
  if (!key_of(path, read->key) || !later_changes_show(read->key)) return;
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
  FileKey now;
  if (!key_of(path, now) || !(now == read->key)) {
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
