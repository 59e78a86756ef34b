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
void reset_located_point() {}
void NEWPAG() {}
void FINITT(int32_t&) { close_all_channels(); }
void CKF_ERR(int32_t& status, TextRef name) {
  ctrace_printf("CKF_ERR: status %d for %.*s\n", status, static_cast<int>(name.trimmed().size()),
                name.data());
}
void SHOPEN_DIRECT(int32_t& channel, TextRef name, int32_t&, int32_t& status) {
  status = open_channel_existing(channel, name.str());
}
TextRef located_point_text() { return typed_point.ref(); }
