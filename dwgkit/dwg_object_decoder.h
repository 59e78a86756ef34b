#pragma once
// The decoder of a DWG file's objects (inside the kit only): one object at a
// time, from its streams (data, strings from 2007 on, handles) into a Record
// that carries the groups the DXF file of the same drawing writes. The
// kinds' own data are decoded in one file per family (table records, plain
// entities, texts, polylines, blocks and dimensions, ...).
#include <string>
#include <unordered_map>
#include <vector>

#include "dwgkit/colours.h"
#include "dwgkit/drawing.h"
#include "dwgkit/dwg_bits.h"
#include "dwgkit/dwg_file.h"

namespace dwgkit {

inline constexpr double kDegreesPerRadian = 57.29577951308232;

// What the decoding of one object leaves for assembling tables and blocks.
struct DwgDecoded {
  uint32_t record = kNone;
  int32_t type = 0;
  bool entity = false;
  uint8_t entity_mode = 0;  // 0 owner stored, 1 paper space, 2 model space
  uint8_t linetype_flags = 3;  // 0 by layer, 1 by block, 2 continuous, 3 a handle
  Handle next = 0;             // R13-2000 entity links
  Handle book_colour = 0;      // entities: the DBCOLOR of a colour-book colour
  std::vector<Handle> entries;  // control objects: records; block headers: owned entities (2004+)
  // Block headers.
  Handle block_begin = 0, block_end = 0, first_entity = 0, last_entity = 0;
  int32_t block_flags = 0;
  bool unloaded = false;
  Point3 base;
  std::string xref_path;  // block headers: the path; BLOCK: its own name
};

// A group that names a record DXF writes by name (a text style, a block):
// filled in once every record is known.
struct DwgNameRef {
  uint32_t record = kNone;
  uint32_t group = 0;
  bool xdata = false;
  Handle handle = 0;
};

// The colour number of a table colour; a true colour gives its nearest
// colour number, as DXF writes it beside (or instead of) the true colour.
inline int16_t colour_number(const DwgColor& c) {
  return c.has_rgb ? int16_t(nearest_colour_number(c.rgb & 0xFFFFFF)) : c.index;
}

// The groups every symbol table record begins with, as DXF writes them: the
// subclass markers, the name (2) and the flags (70).
inline void add_table_record_head(Record& r, std::string_view subclass, std::string_view name, int64_t flags) {
  r.add_text(100, "AcDbSymbolTableRecord");
  r.add_text(100, subclass);
  r.add_text(2, name);
  r.add_integer(70, flags);
}

// Appends the groups of a scratch record (texts into the record's own pool).
inline void append_groups(Record& to, const Record& from) {
  for (const Group& g : from.groups) {
    if (g.type == ValueType::Text)
      to.add_text(g.code, from.text_of(g));
    else if (g.type == ValueType::Binary)
      to.add_binary(g.code, from.text_of(g));
    else
      to.groups.push_back(g);
  }
}

// The table of a control object's type.
bool dwg_control_table(int32_t type, TableKind& t);

class DwgObjectDecoder {
 public:
  DwgObjectDecoder(const DwgFile& f, Drawing& d) : f_(f), d_(d), version_(f.container.version()) {}
  void run();

 private:
  const DwgFile& f_;
  Drawing& d_;
  DwgVersion version_;
  DwgBits main_, text_, handles_;
  Handle self_ = 0;
  std::vector<DwgDecoded> decoded_;
  std::unordered_map<Handle, size_t> by_handle_;  // into decoded_
  std::unordered_map<Handle, std::string> linetype_names_;
  std::vector<DwgNameRef> pending_names_;  // of the records added, then of the one being decoded
  size_t names_kept_ = 0;                   // how many of them belong to records added
  size_t damaged_ = 0;

  bool r2000_plus() const { return version_ >= DwgVersion::r2000; }
  bool r2004_plus() const { return version_ >= DwgVersion::r2004; }
  bool r2007_plus() const { return version_ >= DwgVersion::r2007; }
  bool r2010_plus() const { return version_ >= DwgVersion::r2010; }
  bool r2013_plus() const { return version_ >= DwgVersion::r2013; }
  bool r2018_plus() const { return version_ >= DwgVersion::r2018; }
  bool r13_14() const { return version_ <= DwgVersion::r14; }

  // The next handle of the handle stream (relative forms against the object's own).
  Handle ref() { return handles_.h(self_).handle; }
  // A count read from the data that must fit the bits left in stream s at
  // bits_each bits an item; false (with the damage marked) when it cannot.
  bool fits(int64_t count, const DwgBits& s, uint64_t bits_each);
  void mark_damaged(DwgBits& s);
  // A group naming the record of handle h (filled in later).
  void add_name(Record& r, int16_t code, Handle h, bool to_xdata = false);
  Point3 point3() {
    const DwgVector3 v = main_.bd3();
    return {v.x, v.y, v.z};
  }
  void add_point(Record& r, int16_t code, const Point3& p) { r.add_point(code, p.x, p.y, p.z); }
  void add_angle(Record& r, int16_t code, double radians) { r.add_real(code, radians * kDegreesPerRadian); }
  // Extrusion (BE) into the entity header.
  void extrusion(Record& r);
  void extrusion(Record& r, const DwgVector3& v);

  void decode(const DwgObjectEntry& e, const uint8_t* data, int32_t type);
  void handle_stream_at(int32_t bit);
  // Points the text stream at the strings found back from handles_at (2007
  // and later) and ends the main data before them.
  void split_streams(const uint8_t* data, uint32_t size, uint64_t handles_at);
  void extended_data(Record& r);
  void common_object(Record& r, DwgDecoded& x);
  void common_entity(Record& r, DwgDecoded& x);
  void entity_mode(Record& r, DwgDecoded& x);
  void reactors_and_dictionary(Record& r);
  void body(Record& r, DwgDecoded& x);
  void assemble();
  void assemble_blocks();
  void resolve_names();
  void r14_extended_data();  // line weights and viewports' views
  void r14_arrow_blocks();  // dwg_dimension_styles.cpp
  void book_colour(Record& r, Handle colour);
  void number_viewports(const std::vector<uint32_t>& list);

  // Families (one file each).
  bool table_record(Record& r, DwgDecoded& x);  // dwg_table_records.cpp
  std::string table_entry_name(int32_t& flags);
  void dimension_style(Record& r);  // dwg_dimension_styles.cpp
  bool plain_entity(Record& r, DwgDecoded& x);  // dwg_plain_entities.cpp
  bool text_entity(Record& r, DwgDecoded& x);   // dwg_text_entities.cpp
  void text_common(Record& r, int16_t vertical_code);
  void attribute_common(Record& r, bool definition);
  void mtext_body(Record& r);
  bool polyline_entity(Record& r, DwgDecoded& x);  // dwg_polyline_entities.cpp
  void lwpolyline(Record& r);
  void polyline(Record& r, int32_t type);
  void vertex(Record& r, int32_t type);
  void spline(Record& r);
  void mline(Record& r);
  bool block_entity(Record& r, DwgDecoded& x);     // dwg_block_entities.cpp (inserts, dimensions, leaders)
  void dimension_common(Record& r, int32_t kind);
  bool area_entity(Record& r, DwgDecoded& x);      // dwg_area_entities.cpp (hatch, image, wipeout, viewport, ole, mesh)
  void hatch(Record& r);
  void image(Record& r);
  void mesh(Record& r);
  void viewport(Record& r);
  void multileader(Record& r);  // dwg_multileader.cpp
  void multileader_line(Record& r);
  bool other_object(Record& r, DwgDecoded& x);     // dwg_other_objects.cpp
  std::string raw_text(DwgBits& s);
  void xrecord(Record& r);
  void dictionary(Record& r, bool with_default);
  void layout(Record& r);
  bool view_table_record(Record& r, DwgDecoded& x);  // dwg_view_tables.cpp (UCS, VIEW, VPORT)
  struct ViewData {
    double height = 0, width = 0, cx = 0, cy = 0, twist = 0, lens = 0, front = 0, back = 0;
    Point3 target, direction;
    int32_t mode = 0, render = 0;
  };
  ViewData view_data();
  void skip_lighting();
};

}  // namespace dwgkit
