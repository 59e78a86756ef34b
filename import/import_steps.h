#pragma once
// The import's steps around the item loop that the driver calls: external
// references, header and tables, block-file folders, paper space, the first
// view and the extra-data point.
#include <cstdint>

// External references: translated before the main read (the scan also makes
// the first open of the drawing); after a read, the translated reference's
// block file is written (status -2 when it cannot be).
void TRANSLATE_XREFS(int32_t& options, int32_t& status);
void STORE_XREF(int32_t& status);
// Header and tables of the drawing: import/header_section.h,
// import/tables_section.h.
// The per-drawing folder of the block files: import/blocks.h.
// Paper space, layouts and viewports into sub-drawings.
void RESOLVE_PSPACE_MSPACE();
// The view from the active viewport (twist in radians; flag 1 leaves quarter
// turns of the twist to the caller, 0 turns the plan view by them) and the
// first view; the twist of the file's active viewport in radians.
void SET_ACTIVE_VIEW(double& twist, int32_t& flag);
double active_viewport_twist();
void ZOOM_ACTIVE_WINDOW();
// Deletes the hidden point that collected extended-data attributes.
void DEL_DUMMY_NGA_PT();
// The hyperlink entity list into the debug trace.
void TRACE_HYPERLINK_ENTS();
