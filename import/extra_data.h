#pragma once
// The extended data, stored attributes and page tags that every builder hands
// to the entity it made (kind 1 point .. 6 plane, n its number).
#include <cstdint>

// Reads the staged entity's extended data onto entity n of the kind (flags
// bit 0 set); value: the flags value found, hyperlink 1 when a hyperlink was.
void READ_XDATA(int32_t& flags, int32_t& kind, int32_t& n, int32_t& ierr, int32_t& value, int32_t& hyperlink);
// Reads the attributes that follow the block reference just made (symbol n).
void READ_NGAS(int32_t& n, int32_t& ierr);
// Copies the attributes stored ahead for the current item onto entity n.
void ATTACH_STORED_NGAS(int32_t& kind, int32_t& n, int32_t& ierr);
// Tags entity n of the kind with the current page.
void APPEND_V_PAGE(int32_t& kind, int32_t& n);

// What the extended data read last marked on a plane for the plane builders:
// a wipe-out ("WIPEOUT": 2 for the value "2", else 1) and a hatch scale
// ("M_HATSCA"). READ_XDATA resets them for each entity; the builders clear a
// mark once they have applied it.
struct XdataPlaneMarks {
  int32_t wipeout = 0;
  int32_t hatch_scale_set = 0;
  double hatch_scale = 1.0;
};
extern XdataPlaneMarks xdata_plane_marks;

// READ_XDATA, STORE_HYPER_ENT for a hyperlink, then APPEND_V_PAGE: the extra
// data every entity builder attaches to the entity it made.
void attach_extra_data(int32_t flags, int32_t kind, int32_t n);
