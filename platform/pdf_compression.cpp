// zlib's entry for streams opened with deflateInit(), defined here as zlib
// defines it, with the default level made the fastest while asked for. The
// program defines the entry, and the libraries it starts with that call it
// (Qt's) were linked against it, so it is the one they call; streams opened
// with an explicit level and method (deflateInit2: PNG, zip) are untouched.
#include "platform/pdf_compression.h"

#include <zlib.h>

#include <atomic>

namespace {
std::atomic<bool> g_fast{false};
}  // namespace

void set_fast_pdf_compression(bool on) { g_fast.store(on, std::memory_order_relaxed); }
bool fast_pdf_compression() { return g_fast.load(std::memory_order_relaxed); }

extern "C" __attribute__((visibility("default"))) int deflateInit_(z_streamp strm, int level, const char* version,
                                                                    int stream_size) {
  if (level == Z_DEFAULT_COMPRESSION && fast_pdf_compression()) level = Z_BEST_SPEED;
  // What deflateInit_ is: deflateInit2_ with the usual method, window and
  // memory level (8, zlib's default) and the default strategy.
  return deflateInit2_(strm, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, version, stream_size);
}
