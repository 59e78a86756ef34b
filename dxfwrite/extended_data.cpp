#include "dxfwrite/extended_data.h"

#include <string>
#include <vector>

#include "dwgkit/write_checks.h"
#include "dwgkit/writer.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

namespace {

struct QueuedValue {
  int32_t type = kXdataString;
  std::string text;
};
// Every value of one entity: the queue is not limited to ten cells.
std::vector<QueuedValue> queue;

constexpr size_t kMostBytes = 255;
// Room kept for the closing brace and a pen group after the values.
constexpr size_t kClosingBytes = 2 + 15;

void put(int32_t position, int32_t type, std::string text) {
  if (position < 0) {
    ctrace_printf("wdxf_add_xdata: position %d refused\n", position);
    return;
  }
  if (text.size() > kMostBytes) text.resize(kMostBytes);
  queue.resize(size_t(position) + 1);
  queue[size_t(position)] = {type == kXdataBinary ? kXdataBinary : kXdataString, std::move(text)};
}

}  // namespace

void wdxf_add_xdata(int32_t& position, int32_t& type) { put(position, type, get_cstring(1)); }

void wdxf_add_xdata_pair(int32_t& position, int32_t& type) {
  put(position, type, get_cstring(1) + "=" + get_cstring(2));
}

void wdxf_attach_xdata(dwgkit::Record& entity) {
  if (queue.empty()) return;
  dwgkit::add_xdata_application(entity, "VISTRANE");
  entity.add_text(1002, "{", true);
  size_t written = 0;
  for (const QueuedValue& v : queue) {
    if (v.type == kXdataBinary)
      entity.add_binary(1004, v.text, true);
    else
      entity.add_text(1000, v.text, true);
    // An entity holds at most 16 KB of extended data: the values past it
    // are left out, the entity is still written.
    if (dwgkit::xdata_bytes(entity) + kClosingBytes > dwgkit::kMaxXDataBytes) {
      entity.xdata.pop_back();
      ctrace_printf("wdxf_attach_xdata: %zu of %zu values past the 16 KB an entity holds left out\n",
                    queue.size() - written, queue.size());
      break;
    }
    ++written;
  }
  entity.add_text(1002, "}", true);
  queue.clear();
}

void wdxf_attach_pen_xdata(dwgkit::Record& entity, int32_t pen) {
  dwgkit::add_xdata_application(entity, "BRANNIX");
  entity.add_integer(1071, pen, true);
}

int32_t xdata_queued() { return int32_t(queue.size()); }

void clear_xdata_queue() { queue.clear(); }
