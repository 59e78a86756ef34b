// Fake drawers of the entity display: each call goes to the shared call log
// ("XJWL1 5", "XJWC1 3 1", ...), in order with the raster-mode changes.
#include <string>

#include "database/upcalls.h"
#include "geometry/fakes/view_fake_log.h"

namespace {
void log_call(const std::string& line) { view_fake_log().push_back(line); }
std::string num(int32_t v) { return std::to_string(v); }
}  // namespace

void XJWL1(int32_t& line) { log_call("XJWL1 " + num(line)); }
void XJWC1(int32_t& n, int32_t& mode, int32_t&) { log_call("XJWC1 " + num(n) + " " + num(mode)); }
void XJWCA(int32_t& n) { log_call("XJWCA " + num(n)); }
void XJWP1(int32_t& n, int32_t& mode, int32_t&, int32_t&, int32_t&) { log_call("XJWP1 " + num(n) + " " + num(mode)); }
void XJWS1(int32_t& n, int32_t& mode, int32_t&) { log_call("XJWS1 " + num(n) + " " + num(mode)); }
void DRAW_SYMBOL_REF_PT(int32_t& n) { log_call("DRAW_SYMBOL_REF_PT " + num(n)); }
