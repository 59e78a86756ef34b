// PROVISIONAL: views/ stand-in: the view commands of the menus record their call in
// the trace until the views are built (which replace this file).
#include "views/view_commands.h"
#include "display/upcalls.h"

#include "runtime/trace.h"

void ZOOM_ALL() { ctrace_printf("ZOOM_ALL\n"); }
void ZOOM_LIMITS() { ctrace_printf("ZOOM_LIMITS\n"); }
void XJ_ZOOM(int32_t& mode) { ctrace_printf("XJ_ZOOM: %d\n", mode); }
void FIT_PAGE_WIDTH() { ctrace_printf("FIT_PAGE_WIDTH\n"); }
void XJ_PAN() { ctrace_printf("XJ_PAN\n"); }
void VWREVERT() { ctrace_printf("VWREVERT\n"); }
void VWSCALE1TO1() { ctrace_printf("VWSCALE1TO1\n"); }
void ROTVIEW(int32_t& degrees, int32_t& flag) { ctrace_printf("ROTVIEW: %d %d\n", degrees, flag); }
void XJ_VIEWS(int32_t& view) { ctrace_printf("XJ_VIEWS: %d\n", view); }
void TOGGLE_DRAW_PTS() { ctrace_printf("TOGGLE_DRAW_PTS\n"); }
void TOGGLE_RENDER() { ctrace_printf("TOGGLE_RENDER\n"); }
void TOGGLE_COLOR(int32_t& flag) { ctrace_printf("TOGGLE_COLOR: %d\n", flag); }
void XJ10X() { ctrace_printf("XJ10X\n"); }
