#include "runtime/engine_channels.h"

#include <map>

#include "runtime/trace.h"

namespace {

struct Channel {
  std::FILE* file = nullptr;
  std::string path;
};

std::map<int32_t, Channel>& channels() {
  static std::map<int32_t, Channel> open;
  return open;
}

}  // namespace

std::FILE* engine_channel_open(int32_t unit, const std::string& path, const char* mode) {
  engine_channel_close(unit, false);
  std::FILE* f = std::fopen(path.c_str(), mode);
  if (!f) return nullptr;
  channels()[unit] = Channel{f, path};
  return f;
}

std::FILE* engine_channel_file(int32_t unit) {
  auto it = channels().find(unit);
  return it == channels().end() ? nullptr : it->second.file;
}

std::string engine_channel_path(int32_t unit) {
  auto it = channels().find(unit);
  return it == channels().end() ? std::string() : it->second.path;
}

void engine_channel_close(int32_t unit, bool remove) {
  auto it = channels().find(unit);
  if (it == channels().end()) return;
  Channel c = it->second;
  channels().erase(it);
  if (std::fclose(c.file) != 0) ctrace_printf("engine channel %d: closing %s failed\n", unit, c.path.c_str());
  if (remove && std::remove(c.path.c_str()) != 0)
    ctrace_printf("engine channel %d: deleting %s failed\n", unit, c.path.c_str());
}
