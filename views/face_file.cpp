// The face file of the shaded view on engine channel 10: records of whole
// words and reals, each framed by its length in bytes so that it is read back
// whole or not at all.
#include <cstdio>
#include <cstring>

#include "runtime/engine_channels.h"
#include "runtime/fixed_text.h"
#include "runtime/trace.h"
#include "views/shade_faces.h"

namespace {
constexpr int32_t kUnit = 10;
}  // namespace

std::string face_file_path() {
  FixedText<256> name;
  name.assign("POLYZZZZ.TMP");
  MAKE_SCRATCH_FILEPATH(name);
  return name.str();
}

bool face_file_open(bool& missing) {
  const std::string path = face_file_path();
  std::FILE* f = engine_channel_open(kUnit, path, "r+b");
  missing = f == nullptr;
  if (!f) f = engine_channel_open(kUnit, path, "w+b");
  if (!f) {
    ctrace_printf("shaded view: cannot open the face file %s\n", path.c_str());
    return false;
  }
  std::rewind(f);
  return true;
}

void face_file_rewind() {
  if (std::FILE* f = engine_channel_file(kUnit)) std::rewind(f);
}

void face_file_write(const void* data, int32_t bytes) {
  std::FILE* f = engine_channel_file(kUnit);
  if (!f || bytes < 0) return;
  if (std::fwrite(&bytes, sizeof bytes, 1, f) != 1 ||
      (bytes > 0 && std::fwrite(data, static_cast<size_t>(bytes), 1, f) != 1))
    ctrace_printf("shaded view: writing the face file failed\n");
}

int32_t face_file_read(void* data, int32_t capacity) {
  std::FILE* f = engine_channel_file(kUnit);
  int32_t bytes = 0;
  if (!f || std::fread(&bytes, sizeof bytes, 1, f) != 1) return -1;
  if (bytes < 0 || bytes > capacity) return -1;
  if (bytes > 0 && std::fread(data, static_cast<size_t>(bytes), 1, f) != 1) return -1;
  return bytes;
}

void face_file_close() {
  if (engine_channel_file(kUnit)) engine_channel_close(kUnit, false);
}

void face_file_discard() {
  if (engine_channel_file(kUnit)) engine_channel_close(kUnit, true);
}
