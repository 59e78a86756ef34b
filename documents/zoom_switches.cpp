// The start-up view switches of the command line: "/z=x,y,size" a view about
// a centre, "/zv=NAME" a named view, "/zq=NAME" a QA symbol.
#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "documents/frame_services.h"
#include "views/upcalls.h"

namespace {

struct ZoomSwitches {
  int32_t mode = 0;  // 0 none, 1 "/z=", 2 "/zv=", 4 "/zq="
  int32_t previous_mode = 0;
  double x = 0.0, y = 0.0, scale = 10.0;
  std::string view_name, symbol_name;
};
ZoomSwitches g_switches;

std::string upper(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

}  // namespace

int32_t parse_zoom_switch(const std::string& a) {
  ZoomSwitches& z = g_switches;
  auto starts = [&](const char* p) { return strncasecmp(a.c_str(), p, std::strlen(p)) == 0; };
  if (a.size() < 3) return 0;
  if (starts("/zv=") || starts("/zq=")) {
    if (a.size() == 4) return 0;  // no name: ignored
    (starts("/zv=") ? z.view_name : z.symbol_name) = upper(a.substr(4));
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
  x = g_switches.x;
  y = g_switches.y;
  scale = g_switches.scale;
}
