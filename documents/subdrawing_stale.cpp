// The view commands' access to the session list's mark that the drawing
// shown differs from its stored sub-drawing.
#include "documents/session_list.h"
#include "views/upcalls.h"

int32_t subdrawing_stale() { return session_list.subdrawing_stale; }
void set_subdrawing_stale(int32_t flag) { session_list.subdrawing_stale = flag; }
