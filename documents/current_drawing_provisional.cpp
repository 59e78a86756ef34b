// PROVISIONAL: documents/ stand-in: the session list of open drawings replaces it.
// The current drawing is the one opened last.
#include "display/upcalls.h"
#include "documents/frame_services.h"

namespace {
std::string g_current_drawing;
}  // namespace

void set_current_drawing_name(const std::string& path) { g_current_drawing = path; }
int32_t get_current_drawing_name(std::string& name) {
  name = g_current_drawing;
  return name.empty() ? 0 : 1;
}
