// The start-up view switches of the command line: "/z=x,y,size" a view about
// a centre, "/zv=NAME" a named view, "/zq=NAME" a QA symbol; and what the
// importers and the first view ask of them.
#include "documents/zoom_switches.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "display/upcalls.h"
#include "documents/frame_services.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "views/upcalls.h"

ZoomSwitch zoom_switch;

namespace {

std::string upper(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

}  // namespace

int32_t parse_zoom_switch(const std::string& a) {
  ZoomSwitch& z = zoom_switch;
  auto starts = [&](const char* p) { return strncasecmp(a.c_str(), p, std::strlen(p)) == 0; };
  if (a.size() < 3) return 0;
  if (starts("/zv=") || starts("/zq=")) {
    if (a.size() == 4) return 0;  // no name: ignored
    (starts("/zv=") ? z.view_name : z.qa_name) = upper(a.substr(4));
    z.mode = starts("/zv=") ? 2 : 4;
  } else if (starts("/z=")) {
    z.x = z.y = 0.0;
    z.scale = 10.0;
    const int n = std::sscanf(a.c_str() + 3, "%lf,%lf,%lf", &z.x, &z.y, &z.scale);
    z.mode = n == 3 && std::fabs(z.scale) > 1e-10 ? 1 : 0;
  } else {
    return 0;
  }
  z.previous_mode = z.mode;
  return z.mode;
}

void get_zoom_switch_values(double& x, double& y, double& scale) {
  x = zoom_switch.x;
  y = zoom_switch.y;
  scale = zoom_switch.scale;
}

void get_zq_switch_text() {
  const std::string& text = zoom_switch.qa_name;
  FixedText<128> part;
  part.assign(text.substr(0, 128));
  int32_t slot = 1;
  ASSIGN_C_STRING(slot, part);
  if (text.size() > 128) {
    part.assign(text.substr(128, 128));
    slot = 2;
    ASSIGN_C_STRING(slot, part);
  }
}

int32_t startup_zoom_import_mode(int32_t mode) {
  switch (zoom_switch.mode) {
    case 1: return 3;
    // "/zv=" gives mode 2: the first drawing opens on the named view.
    case 2:
    case 3: return 4;
    case 4: return 5;
    default: return mode;
  }
}

int32_t is_zq_switch() { return zoom_switch.mode == 4 ? 1 : 0; }

void clear_zoom_switch() {
  zoom_switch.image_view = zoom_switch.mode == 1 ? 1 : 0;
  zoom_switch.mode = 0;
  zoom_switch.view_name.clear();
  zoom_switch.qa_name.clear();
}
