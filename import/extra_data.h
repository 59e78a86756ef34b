#pragma once
// The non-graphic data that the builders hand to the entity they made (kind
// 1 point .. 6 plane, n its number): the entity's extended data as
// attributes, the attributes read ahead for a polyline's curves, the page tag
// of a merged entity, and the keys they are filed under.
#include <cstdint>
#include <string_view>

// The keys remembered for the drawing and what the data read ahead or met
// on the way said.
struct ExtraDataState {
  int32_t page_key = 0;          // key of "V_PAGE", 0 until known
  int32_t stored_hyperlink = 0;  // the attributes read ahead carry a hyperlink
  int32_t extra_data_point = 0;  // a point carrying the page-tag flag 0x2000 was read
};
extern ExtraDataState extra_data_state;

// Reads the staged entity's extended data onto entity n of the kind (flags
// bit 0 set and attributes made from extended data); value: the symbol flags
// value found under "FLAGS", hyperlink 1 when the data held a hyperlink.
// ierr is 0: an item the reader cannot give is skipped.
void READ_XDATA(int32_t& flags, int32_t& kind, int32_t& n, int32_t& ierr, int32_t& value, int32_t& hyperlink);
// Reads the attributes that follow the block reference just made (symbol n).
void READ_NGAS(int32_t& n, int32_t& ierr);
// Copies the attributes read ahead onto entity n (all as texts) and lists it
// as hyperlinked when they carried a hyperlink.
void ATTACH_STORED_NGAS(int32_t& kind, int32_t& n, int32_t& ierr);
// While a drawing is merged into a document of several pages: tags entity n
// of the kind with the current page.
void APPEND_V_PAGE(int32_t& kind, int32_t& n);

// What the extended data read last marked on a plane for the plane builders:
// a wipe-out ("WIPEOUT": 2 for the value "2", else 1) and a hatch scale
// ("M_HATSCA"). READ_XDATA resets them for each entity; the builders clear a
// mark once they have applied it.
struct XdataPlaneMarks {
  int32_t wipeout = 0;
  int32_t fill = 0;  // a polygon fill that an edit file kept ("FILL="): 2 to 49
  int32_t hatch_scale_set = 0;
  double hatch_scale = 1.0;
};
extern XdataPlaneMarks xdata_plane_marks;

// READ_XDATA, STORE_HYPER_ENT for a hyperlink, then APPEND_V_PAGE: the extra
// data every entity builder attaches to the entity it made.
void attach_extra_data(int32_t flags, int32_t kind, int32_t n);

// The drawing's key of a name (31 characters) that the reader numbered:
// the reader's number, its name entered in the drawing's name table and the
// highest key raised to it; fresh when the key lies above the highest before.
// 0 when the reader holds none, or when the key lies past the table (the
// value is then dropped with a trace line).
int32_t attribute_key(int32_t number, std::string_view name, bool& fresh);
// The same for the attribute tag or extended-data name the reader holds now.
int32_t take_attribute_key(bool& fresh);
// Inside the definition of a model-space block: attributes found there are
// not attached (the block's entities are dropped at its end).
bool in_model_space_block();
