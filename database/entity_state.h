#pragma once
// Whether an entity is to be treated as present: active (not deleted or made
// inactive), on a layer that is on, of a symbol kind the caller wants, and,
// while mark-ups of a multi-page document are shown, on the current page.
// Every test returns true when the entity is to be treated as absent. A
// number outside 1..the highest stored of its kind is absent (and loads
// nothing).
#include <cstdint>

bool G_PTINAC(int32_t& n);
bool G_LN_INACT(int32_t& n);
bool G_CU_INACT(int32_t& n);
bool G_CI_INACT(int32_t& n);
bool G_PL_INACT(int32_t& n);
// mask: 1 texts, 2 other symbols (block references), 4 raster images,
// 8 PDF pages; 15 takes every kind. mode is not used by the result.
bool G_SY_INACT(int32_t& mask, int32_t& n, int32_t& mode);
// The layer of a layer/line-type word is off.
bool G_LAYER_OFF(int32_t& word);

// False only while mark-ups are being drawn and entity n of the kind carries a
// page attribute other than the current page.
bool G_ON_CURRENT_PAGE(int32_t& n, int32_t& kind);
// The same test at all times (an inactive owner reads as no attribute).
bool G_MU_ON_CURRENT_PAGE(int32_t& n, int32_t& kind);

// Page-aware tests: absent when not on the current page, else the plain test.
// A point goes by its first user.
bool G_PTINAC_MU(int32_t& n);
bool G_CU_INACT_MU(int32_t& n);
bool G_CI_INACT_MU(int32_t& n);
bool G_PL_INACT_MU(int32_t& n);
bool G_SY_INACT_MU(int32_t& mask, int32_t& n, int32_t& mode);
