/*
 * Measures one load and walk against the bytes held just before it, and aborts when a failed load
 * names no error or when the peak passes allowed_bytes.
 */
#include "fuzz/target.h"

#include <cstdio>
#include <cstdlib>

#include "dwgkit/kit.h"
#include "fuzz/alloc_meter.h"
#include "fuzz/walk.h"

namespace fuzz {

void load_and_walk(const uint8_t* data, size_t size) {
  size_t before = bytes_held();
  reset_peak();
  {
    dwgkit::LoadResult r = dwgkit::load_memory(data, size, "fuzz input");
    if (r.drawing) {
      volatile uint64_t sum = walk_drawing(*r.drawing);
      (void)sum;
    } else if (r.error == dwgkit::LoadError::None || r.message.empty()) {
      std::fprintf(stderr, "a failed load gave no error\n");
      std::abort();
    }
  }
  // The drawing is freed by now but the peak remains; subtracting what was held earlier leaves the
  // load and walk's own share.
  size_t taken = peak_bytes_held() - before;
  // Being static, this reads the environment once per process.
  static const bool report = std::getenv("FUZZ_MEMORY_REPORT") != nullptr;
  if (report) std::fprintf(stderr, "%zu bytes: peak %zu held (%.1f per byte)\n", size, taken, double(taken) / double(size));
  if (taken > allowed_bytes(size)) {
    std::fprintf(stderr, "a file of %zu bytes made the load hold %zu bytes (at most %zu allowed)\n", size, taken,
                 allowed_bytes(size));
    std::abort();
  }
}

}  // namespace fuzz
