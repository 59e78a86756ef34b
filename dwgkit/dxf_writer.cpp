// The DXF back end: a drawing of the model saved as an ASCII DXF file of
// AutoCAD 2000 (AC1015), section by section, each record's groups in order
// with its handle, reactors, extension dictionary, owner, entity header and
// extended data. Reals are written in the shortest form that reads back to
// the same double.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "dwgkit/codepage.h"
#include "dwgkit/file_save.h"
#include "dwgkit/text_utils.h"
#include "dwgkit/write_checks.h"
#include "dwgkit/writer.h"

namespace dwgkit {
namespace {

// The order in which tables() writes the tables. A kind left out of this list would get no table
// in the file, even if run() had given it a handle.
const TableKind kTableOrder[] = {TableKind::VPort, TableKind::LType, TableKind::Layer,    TableKind::Style,
                                 TableKind::View,  TableKind::Ucs,   TableKind::AppId,    TableKind::DimStyle,
                                 TableKind::BlockRecord};

// run() is the entry point: it fills bylayer_, seed_ and made_up_heads_ before any section goes
// out, because header(), tables() and entity_header() read them. The drawing and the sink are held
// by reference and must outlive the writer.
class DxfWriter {
 public:
  DxfWriter(const Drawing& d, FileSink& out) : d_(d), out_(out) {}
  void run();

 private:
  const Drawing& d_;
  FileSink& out_;
  // Handle of the line type named ByLayer, 0 when the drawing has none. entity_header() leaves out
  // group 6 for it.
  Handle bylayer_ = 0;
  // The lowest handle still free once the made-up heads have taken theirs; written as $HANDSEED.
  Handle seed_ = 0;
  // Tables the drawing has no head for (R12 drawings) get one with a handle
  // of its own, taken above the drawing's handles.
  std::array<Handle, kTableCount> made_up_heads_{};

  void code(int32_t c);
  void text(int32_t c, std::string_view value);
  void integer(int32_t c, int64_t value);
  void real(int32_t c, double value);
  void handle(int32_t c, Handle h);
  void binary(int32_t c, std::string_view bytes);
  void group(const Record& r, const Group& g);
  void entity_header(const Record& r);
  void extrusion(const Record& r);
  void record(const Record& r, Handle owner_if_none = 0);
  std::string_view name_of(Handle h) const;

  void header();
  void classes();
  void tables();
  void blocks();
  void entities();
  void objects();
  void begin_section(std::string_view name) {
    text(0, "SECTION");
    text(2, name);
  }
  void end_section() { text(0, "ENDSEC"); }
};

// Codes from 0 to 99 are padded with blanks to three columns: 8 gives "  8", 70 gives " 70", 330
// stays as it is. A negative code gets no padding.
void DxfWriter::code(int32_t c) {
  char buf[16];
  char* p = buf;
  if (c >= 0 && c < 10) {
    *p++ = ' ';
    *p++ = ' ';
  } else if (c >= 10 && c < 100) {
    *p++ = ' ';
  }
  p = std::to_chars(p, buf + sizeof buf - 1, c).ptr;
  *p++ = '\n';
  out_.put(std::string_view(buf, size_t(p - buf)));
}

// A text in the form ASCII DXF keeps: a control character as its caret form,
// a NUL ending the text.
void DxfWriter::text(int32_t c, std::string_view value) {
  code(c);
  size_t plain = 0;
  while (plain < value.size() && static_cast<unsigned char>(value[plain]) >= 0x20) ++plain;
  // Usual case: no byte below 0x20, so the value goes out uncopied. Bytes from 0x80 up count as
  // plain thanks to the unsigned cast. A raw line feed must not get through, as it would split the
  // value line and put every later code and value out of step.
  if (plain == value.size()) {
    out_.put(value);
  } else {
    out_.put(clean_text(value));
  }
  out_.put('\n');
}

void DxfWriter::integer(int32_t c, int64_t value) {
  code(c);
  char buf[32];
  // The longest 64-bit value takes 20 characters with its sign, so the line end fits as well.
  char* p = std::to_chars(buf, buf + sizeof buf, value).ptr;
  *p++ = '\n';
  out_.put(std::string_view(buf, size_t(p - buf)));
}

void DxfWriter::real(int32_t c, double value) {
  code(c);
  char buf[40];
  // Without a precision, to_chars picks the shortest digits that read back to the same double: 2.0
  // becomes "2" and 0.1 stays "0.1". At most 24 characters are needed.
  char* p = std::to_chars(buf, buf + sizeof buf - 1, value).ptr;
  *p++ = '\n';
  out_.put(std::string_view(buf, size_t(p - buf)));
}

void DxfWriter::handle(int32_t c, Handle h) {
  code(c);
  char buf[24];
  char* p = std::to_chars(buf, buf + sizeof buf - 1, h, 16).ptr;
  // to_chars writes hex digits in lower case; handle 31 becomes "1f" and then "1F".
  for (char* q = buf; q < p; ++q) *q = ascii_upper(*q);
  *p++ = '\n';
  out_.put(std::string_view(buf, size_t(p - buf)));
}

void DxfWriter::binary(int32_t c, std::string_view bytes) {
  code(c);
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(2 * bytes.size() + 1);
  for (char b : bytes) {
    // The unsigned cast keeps the shift from giving a negative index for bytes from 0x80 up. The
    // high half comes first: byte 0x3C is written "3C".
    const unsigned char u = static_cast<unsigned char>(b);
    hex += digits[u >> 4];
    hex += digits[u & 15];
  }
  hex += '\n';
  out_.put(hex);
}

void DxfWriter::group(const Record& r, const Group& g) {
  switch (g.type) {
    case ValueType::Text: text(g.code, r.text_of(g)); break;
    case ValueType::Binary: binary(g.code, r.text_of(g)); break;
    case ValueType::Real: real(g.code, g.real); break;
    case ValueType::Integer:
    case ValueType::Boolean: integer(g.code, g.integer); break;
    case ValueType::Handle: handle(g.code, g.handle); break;
    case ValueType::Point:
      // One Point group becomes two or three tags: code 11 gives 11, 21 and, only when it has a z,
      // 31.
      real(g.code, g.point[0]);
      real(g.code + 10, g.point[1]);
      if (g.has_z) real(g.code + 20, g.point[2]);
      break;
  }
}

// Empty when no record has the handle; the calling group is then written with an empty value.
std::string_view DxfWriter::name_of(Handle h) const {
  const Record* r = d_.find(h);
  return r ? r->name() : std::string_view{};
}

// The common properties, as groups; properties of later versions (true
// colour, transparency, material) have no place in a 2000 file.
void DxfWriter::entity_header(const Record& r) {
  const EntityHeader& e = r.entity;
  if (e.paper_space) integer(67, 1);
  text(8, name_of(e.layer));
  // From here on a property is written only when it differs from its default, which a reader
  // assumes for a missing group: colour 256 and lineweight -1 both mean "by layer".
  if (e.linetype != 0 && e.linetype != bylayer_) text(6, name_of(e.linetype));
  if (e.colour != 256) integer(62, e.colour);
  if (e.lineweight != -1) integer(370, e.lineweight);
  if (e.linetype_scale != 1) real(48, e.linetype_scale);
  if (e.invisible) integer(60, 1);
  if (e.rare().plot_style != 0) handle(390, e.rare().plot_style);
}

void DxfWriter::extrusion(const Record& r) {
  const Point3& x = r.entity.rare().extrusion;
  real(210, x.x);
  real(220, x.y);
  real(230, x.z);
}

// Writes one record whole. owner_if_none stands in only where the record's own owner is 0, as
// tables() needs for records that do not name their table.
void DxfWriter::record(const Record& r, Handle owner_if_none) {
  text(0, r.type.empty() ? name_of_kind(r.kind) : std::string_view(r.type));
  // A table's head gives its name before its handle.
  size_t first = 0;
  // Moving first on keeps the loop below from writing the name a second time.
  if (r.kind == Kind::TableControl && !r.groups.empty() && r.groups[0].code == 2) group(r, r.groups[first++]);
  if (r.handle != 0) handle(r.kind == Kind::DimStyle ? 105 : 5, r.handle);
  if (!r.reactors.empty()) {
    text(102, "{ACAD_REACTORS");
    for (Handle h : r.reactors) handle(330, h);
    text(102, "}");
  }
  if (r.xdictionary != 0) {
    text(102, "{ACAD_XDICTIONARY");
    handle(360, r.xdictionary);
    text(102, "}");
  }
  // This must stay outside the braces above: a 330 within the reactors list is a reactor, one
  // after it is the owner.
  handle(330, r.owner != 0 ? r.owner : owner_if_none);
  const bool entity = is_entity(r.kind);
  // Both flags start out true for anything but an entity, so table records and objects get neither
  // header nor extrusion.
  bool header_done = !entity;
  bool extrusion_done = !entity || !r.entity.rare().has_extrusion;
  // Where the extrusion goes: a hatch gives it after its elevation point,
  // other entities at the end of their first subclass after AcDbEntity.
  int markers = 0;
  bool after_entity_marker = false;
  if (entity) {
    bool has_marker = false;
    for (const Group& g : r.groups)
      if (g.code == 100 && r.text_of(g) == "AcDbEntity") {
        has_marker = true;
        break;
      }
    // Without subclass markers the header goes ahead of all groups. after_entity_marker then stays
    // false, so the marker count below never starts and the extrusion falls to the hatch rule or
    // to the end.
    if (!has_marker) {
      entity_header(r);
      header_done = true;
    }
  }
  for (size_t k = first; k < r.groups.size(); ++k) {
    const Group& g = r.groups[k];
    // With markers AcDbEntity, AcDbCircle, AcDbArc, the first only sets after_entity_marker
    // further down, the second counts 1 and the third 2, so the extrusion lands just before
    // AcDbArc. With a single subclass the count stops at 1 and the extrusion follows the last
    // group.
    if (!extrusion_done && g.code == 100 && after_entity_marker && ++markers == 2) {
      extrusion(r);
      extrusion_done = true;
    }
    group(r, g);
    if (!header_done && g.code == 100) {
      entity_header(r);
      header_done = true;
      after_entity_marker = true;
    }
    // Only the first group 10 is the elevation point; extrusion_done keeps later 10s from
    // repeating the extrusion.
    if (!extrusion_done && r.kind == Kind::Hatch && g.code == 10) {
      extrusion(r);
      extrusion_done = true;
    }
  }
  if (!extrusion_done) extrusion(r);
  for (const Group& g : r.xdata) group(r, g);
}

void DxfWriter::header() {
  begin_section("HEADER");
  const Handle seed = seed_;
  bool wrote_seed = false;
  for (size_t i = 0; i < d_.header.size(); ++i) {
    const std::string_view name = d_.header.name_at(i);
    // Only header variables: the kit's own handle of a named record ("#")
    // and the values a DWG header holds under names of its own
    // (CURRENT_VIEWPORT_ENTITY_HEADER) have no place in a DXF file.
    if (name.empty() || name.front() != '$' || name.back() == '#') continue;
    const Group& g = d_.header.value_at(i);
    text(9, name);
    // The version is fixed, whatever the drawing was loaded from, because the records are laid out
    // for this one.
    if (name == "$ACADVER") {
      text(1, "AC1015");
    } else if (name == "$DWGCODEPAGE") {
      std::string_view page = codepage_name(int32_t(d_.header.integer(name)));
      // A code page without a known name is given as ANSI 1252.
      text(3, page.empty() ? codepage_name(kAnsi1252) : page);
    } else if (name == "$HANDSEED") {
      // The stored seed is passed over: run() may have handed out handles at or above it.
      handle(5, seed);
      wrote_seed = true;
    } else {
      switch (g.type) {
        case ValueType::Text: text(g.code, d_.header.text_of(g)); break;
        case ValueType::Binary: binary(g.code, d_.header.text_of(g)); break;
        case ValueType::Real: real(g.code, g.real); break;
        case ValueType::Integer:
        case ValueType::Boolean: integer(g.code, g.integer); break;
        case ValueType::Handle: handle(g.code, g.handle); break;
        case ValueType::Point:
          real(g.code, g.point[0]);
          real(g.code + 10, g.point[1]);
          if (g.has_z) real(g.code + 20, g.point[2]);
          break;
      }
    }
  }
  if (!wrote_seed) {
    text(9, "$HANDSEED");
    handle(5, seed);
  }
  end_section();
}

void DxfWriter::classes() {
  begin_section("CLASSES");
  for (const ClassDef& c : d_.classes) {
    text(0, "CLASS");
    text(1, c.dxf_name);
    text(2, c.cpp_name);
    text(3, c.app_name);
    integer(90, c.proxy_flags);
    if (c.instance_count != 0) integer(91, c.instance_count);
    integer(280, c.was_proxy ? 1 : 0);
    integer(281, c.is_entity ? 1 : 0);
  }
  end_section();
}

void DxfWriter::tables() {
  begin_section("TABLES");
  for (TableKind t : kTableOrder) {
    const Table& table = d_.table(t);
    Handle head = 0;
    // A table with a head record is written from it, its name being the record's first group;
    // otherwise a minimal head is put together here.
    if (table.control != kNone) {
      record(d_.at(table.control));
      head = d_.at(table.control).handle;
    } else {
      head = made_up_heads_[size_t(t)];
      text(0, "TABLE");
      text(2, table_name(t));
      handle(5, head);
      handle(330, 0);
      text(100, "AcDbSymbolTable");
      integer(70, int64_t(table.records.size()));
    }
    for (uint32_t i : table.records)
      if (is_written_table_record(d_.at(i))) record(d_.at(i), head);
    text(0, "ENDTAB");
  }
  end_section();
}

void DxfWriter::blocks() {
  begin_section("BLOCKS");
  for (const Block& b : d_.blocks) {
    if (b.purged || b.entities.empty()) continue;
    // Model and paper space give only their first and last records here; what lies between belongs
    // to the ENTITIES section. The size test keeps a lone record from being written twice.
    if (b.model_space || b.paper_space) {
      record(d_.at(b.entities.front()));
      if (b.entities.size() > 1) record(d_.at(b.entities.back()));
      continue;
    }
    for (uint32_t i : b.entities)
      if (!d_.at(i).skip) record(d_.at(i));
  }
  end_section();
}

void DxfWriter::entities() {
  begin_section("ENTITIES");
  for (const Block* b : {d_.model_space(), d_.paper_space()}) {
    if (!b) continue;
    for (uint32_t i : b->entities) {
      const Record& r = d_.at(i);
      // The block's begin and end records are left to blocks().
      if (r.skip || r.kind == Kind::Block || r.kind == Kind::EndBlk) continue;
      record(r);
    }
  }
  end_section();
}

void DxfWriter::objects() {
  begin_section("OBJECTS");
  for (uint32_t i : d_.objects)
    if (!d_.at(i).skip) record(d_.at(i));
  end_section();
}

void DxfWriter::run() {
  const Record* bylayer = d_.find_by_name(TableKind::LType, "ByLayer");
  bylayer_ = bylayer ? bylayer->handle : 0;
  Handle top = 0;
  for (const Record& r : d_.records)
    if (!r.skip) top = std::max(top, r.handle);
  // Above every handle written, and never below the drawing's own seed: with a highest handle of
  // 2F, a stored seed of 2A and a next free handle of 30, it is 30.
  seed_ = std::max({top + 1, d_.header.handle("$HANDSEED"), d_.next_free_handle()});
  // Must come before header(), which writes the final seed. Starting from 30, two tables without a
  // head take 30 and 31 and leave 32.
  for (int t = 0; t < kTableCount; ++t)
    if (d_.tables[t].control == kNone) made_up_heads_[size_t(t)] = seed_++;
  header();
  classes();
  tables();
  blocks();
  entities();
  objects();
  text(0, "EOF");
}

}  // namespace

// The check comes first, so a drawing that fails it never reaches save_file(). run() returns
// nothing; the status of the writing itself is save_file()'s.
WriteStatus save_dxf(const Drawing& d, const std::string& path) {
  WriteStatus checked = check_for_writing(d);
  if (!checked.ok()) return checked;
  return save_file(path, [&](FileSink& out) { DxfWriter(d, out).run(); });
}

}  // namespace dwgkit
