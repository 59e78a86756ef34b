// PROVISIONAL: graphics/ stand-in: the folder's own routines replace it.
// Least forms of the hooks the engine's database clear and start-up
// call in this subsystem, until the subsystem is built (it replaces this file).
#include <cmath>
#include <cstdio>
#include <string>

#include "database/upcalls.h"
#include "runtime/engine_channels.h"
#include "runtime/engine_messages.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {
FixedText<256> typed_point("0,0");
}

void FREE_BLOCK_ARRAYS() {}
void reset_drag_preview() {}
void INITT2() {}
void reset_located_point() {}
void NEWPAG() {}
void set_palette_pen(int32_t&, int32_t&) {}
void FINITT(int32_t&) { close_all_channels(); }
void CKF_ERR(int32_t& status, TextRef name) {
  ctrace_printf("CKF_ERR: status %d for %.*s\n", status, static_cast<int>(name.trimmed().size()),
                name.data());
}
void SHOPEN_DIRECT(int32_t& channel, TextRef name, int32_t&, int32_t& status) {
  status = open_channel_existing(channel, name.str());
}
TextRef located_point_text() { return typed_point.ref(); }
void set_fpu_mode() {}
void pass_workfile_dir() {}
void pass_program_dir() {}
void openg() {}
int32_t pen_colour_rgb(int32_t pen) { return pen == 7 ? 16777215 : 0; }
void get_mm_per_pixel(double& mm) { mm = 25.4 / 96.0; }
void set_pixel_metrics(double&, int32_t&) {}
void clear_viewport(int32_t&) {}
void INITT() {}
void CURACT(int32_t&) {}
void read_mouse_metrics() {}
