// PROVISIONAL: graphics/ stand-in: the locate loop and the drag preview replace it.
// Least forms of the clear's hooks of the locate loop and the drag preview,
// and the text of the last located point, until they are built.
#include "database/upcalls.h"
#include "runtime/upcalls.h"

namespace {
FixedText<256> typed_point("0,0");
}

void reset_drag_preview() {}
void reset_located_point() {}
TextRef located_point_text() { return typed_point.ref(); }
