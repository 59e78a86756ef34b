#pragma once
// Pick aids: markers drawn over the view where the candidates of a pick
// are, in the inverting mode so that drawing them again removes them; and
// whether the drawing holds anything of a kind at all. (DWSYRF and
// IHAS_REFSYMS, which the explode uses, are declared in display/upcalls.h;
// DWPLRF and DWCUPT, which the view's redraw uses, in views/upcalls.h; the
// pick-aid code and the markers-shown flag in views/pick_aid_redraw.h.)
#include <cstdint>

#include "views/pick_aid_redraw.h"
#include "views/upcalls.h"

// Marks up to six vertices of one curve.
void DWCUP1(int32_t& curve);
// 1 when an active symbol of the kinds (1 texts, 2 block references, 4
// raster images and other symbols, 8 PDF pages) lies on a layer that is on;
// else 0, and with imsg 1 the message that the drawing holds none.
int32_t IHAS_SYMS(int32_t& kinds, int32_t& imsg);
int32_t IHAS_TEXT(int32_t& imsg);
// Shows that the drawing holds none of the kinds (not while a file is read).
void DISP_NO_SYMS_MSG(int32_t& kinds);
