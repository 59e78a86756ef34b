// Fuzz target: world files, read as an image's world file is. A file without
// line breaks may not be read whole: what the read holds stays within a few
// lines' worth however long the file is.
#include <cmath>
#include <streambuf>

#include "documents/world_files.h"
#include "fuzz/alloc_meter.h"
#include "fuzz/private_folder.h"

namespace {

// The input read in place, so that only the reader's own memory is counted.
struct InputBuffer : std::streambuf {
  InputBuffer(const uint8_t* data, size_t size) {
    char* begin = const_cast<char*>(reinterpret_cast<const char*>(data));
    setg(begin, begin, begin + size);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputBuffer buffer(data, size);
  std::istream in(&buffer);
  WorldFile world;
  std::string error;
  const size_t before = fuzz::bytes_held();
  fuzz::reset_peak();
  const int32_t read = parse_world_file(in, world, error);
  fuzz::require(fuzz::peak_bytes_held() - before <= 4 * kWorldLineBytes, "a world file is read a bounded line at a time");
  if (read == 1) {
    fuzz::require(world.a != 0.0 && world.e != 0.0 && std::isfinite(world.a) && std::isfinite(world.e) &&
                      std::isfinite(world.c) && std::isfinite(world.f) && std::isfinite(world.rotation),
                  "a world file read gives finite values and a pixel of some size");
  } else {
    fuzz::require(read == 0 || (read == -1 && !error.empty()), "a refused world file says why");
    fuzz::require(world.a == 0.0 && world.e == 0.0 && world.c == 0.0 && world.f == 0.0 && world.rotation == 0.0,
                  "a world file not read gives nothing");
  }
  return 0;
}
