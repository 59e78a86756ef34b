// The objects of a DWG file as drawing records: each object of the object
// map is decoded from its three streams (data, strings from 2007 on, handles)
// into a Record that carries what the DXF file of the same drawing writes.
#include "dwgkit/dwg_objects.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dwgkit/dwg_header_vars.h"

namespace dwgkit {
namespace {

constexpr double kDegrees = 57.29577951308232;  // per radian

// The DXF name of a fixed object type; "" for types DXF does not write.
std::string_view fixed_type_name(int32_t type) {
  switch (type) {
    case 1: return "TEXT";
    case 2: return "ATTRIB";
    case 3: return "ATTDEF";
    case 4: return "BLOCK";
    case 5: return "ENDBLK";
    case 6: return "SEQEND";
    case 7:
    case 8: return "INSERT";
    case 10: case 11: case 12: case 13: case 14: return "VERTEX";
    case 15: case 16: case 29: case 30: return "POLYLINE";
    case 17: return "ARC";
    case 18: return "CIRCLE";
    case 19: return "LINE";
    case 20: case 21: case 22: case 23: case 24: case 25: case 26: return "DIMENSION";
    case 27: return "POINT";
    case 28: return "3DFACE";
    case 31: return "SOLID";
    case 32: return "TRACE";
    case 33: return "SHAPE";
    case 34: return "VIEWPORT";
    case 35: return "ELLIPSE";
    case 36: return "SPLINE";
    case 37: return "REGION";
    case 38: return "3DSOLID";
    case 39: return "BODY";
    case 40: return "RAY";
    case 41: return "XLINE";
    case 42: return "DICTIONARY";
    case 43: return "OLEFRAME";
    case 44: return "MTEXT";
    case 45: return "LEADER";
    case 46: return "TOLERANCE";
    case 47: return "MLINE";
    case 48: case 50: case 52: case 56: case 60: case 62: case 64: case 66: case 68: return "TABLE";
    case 49: return "BLOCK_RECORD";
    case 51: return "LAYER";
    case 53: return "STYLE";
    case 57: return "LTYPE";
    case 61: return "VIEW";
    case 63: return "UCS";
    case 65: return "VPORT";
    case 67: return "APPID";
    case 69: return "DIMSTYLE";
    case 72: return "GROUP";
    case 73: return "MLINESTYLE";
    case 74: return "OLE2FRAME";
    case 77: return "LWPOLYLINE";
    case 78: return "HATCH";
    case 79: return "XRECORD";
    case 80: return "ACDBPLACEHOLDER";
    case 82: return "LAYOUT";
    case 498: return "ACAD_PROXY_ENTITY";
    case 499: return "ACAD_PROXY_OBJECT";
    default: return "";
  }
}

bool fixed_type_is_entity(int32_t type) {
  return (type >= 1 && type <= 41) || (type >= 43 && type <= 47) || type == 74 || type == 77 || type == 78 ||
         type == 498;
}

// The table of a control object's type.
bool control_table(int32_t type, TableKind& t) {
  switch (type) {
    case 48: t = TableKind::BlockRecord; return true;
    case 50: t = TableKind::Layer; return true;
    case 52: t = TableKind::Style; return true;
    case 56: t = TableKind::LType; return true;
    case 60: t = TableKind::View; return true;
    case 62: t = TableKind::Ucs; return true;
    case 64: t = TableKind::VPort; return true;
    case 66: t = TableKind::AppId; return true;
    case 68: t = TableKind::DimStyle; return true;
    default: return false;
  }
}

// What the decoding of one object leaves for assembling tables and blocks.
struct Decoded {
  uint32_t record = kNone;
  int32_t type = 0;
  bool entity = false;
  uint8_t entity_mode = 0;  // 0 owner stored, 1 paper space, 2 model space
  uint8_t linetype_flags = 3;  // 0 by layer, 1 by block, 2 continuous, 3 a handle
  Handle next = 0;             // R13-2000 entity links
  std::vector<Handle> entries;  // control objects: records; block headers: owned entities (2004+)
  // Block headers.
  Handle block_begin = 0, block_end = 0, first_entity = 0, last_entity = 0;
  int32_t block_flags = 0;
  bool unloaded = false;
  Point3 base;
  std::string xref_path;
};

class ObjectDecoder {
 public:
  ObjectDecoder(const DwgFile& f, Drawing& d) : f_(f), d_(d), version_(f.container.version()) {}
  void run();

 private:
  const DwgFile& f_;
  Drawing& d_;
  DwgVersion version_;
  DwgBits main_, text_, handles_;
  Handle self_ = 0;
  std::vector<Decoded> decoded_;
  std::unordered_map<Handle, size_t> by_handle_;  // into decoded_
  std::unordered_map<Handle, std::string> linetype_names_;
  size_t damaged_ = 0;

  bool r2000_plus() const { return version_ >= DwgVersion::r2000; }
  bool r2004_plus() const { return version_ >= DwgVersion::r2004; }
  bool r2007_plus() const { return version_ >= DwgVersion::r2007; }
  bool r2010_plus() const { return version_ >= DwgVersion::r2010; }
  bool r2013_plus() const { return version_ >= DwgVersion::r2013; }
  bool r13_14() const { return version_ <= DwgVersion::r14; }

  Handle ref() { return handles_.h(self_).handle; }
  void decode(const DwgObjectEntry& e, const uint8_t* data, int32_t type);
  void skip_extended_data();
  void common_object(Record& r, Decoded& x);
  void common_entity(Record& r, Decoded& x);
  void reactors_and_dictionary(Record& r);
  std::string table_entry_name(int32_t& flags);
  void body(Record& r, Decoded& x);
  void assemble();
  void assemble_blocks();
};

void ObjectDecoder::run() {
  const DwgSpan span = f_.container.section("AcDb:AcDbObjects");
  if (!span.present()) return;
  // Line types first: layers name theirs.
  std::vector<const DwgObjectEntry*> order;
  order.reserve(f_.objects.objects.size());
  for (const DwgObjectEntry& e : f_.objects.objects)
    if (e.valid && e.type == 57) order.push_back(&e);
  for (const DwgObjectEntry& e : f_.objects.objects)
    if (e.valid && e.type != 57) order.push_back(&e);
  decoded_.reserve(order.size());
  for (const DwgObjectEntry* e : order) {
    if (e->offset + e->data_offset + uint64_t(e->size) > span.size) continue;
    decode(*e, span.data + e->offset + e->data_offset, e->type);
  }
  assemble();
  if (damaged_ != 0)
    d_.warn("AcDb:AcDbObjects: " + std::to_string(damaged_) + " objects with damaged data skipped");
}

void ObjectDecoder::decode(const DwgObjectEntry& e, const uint8_t* data, int32_t type) {
  const uint64_t bits = uint64_t(e.size) * 8;
  main_ = DwgBits(data, e.size, version_);
  main_.set_code_page(f_.container.code_page());
  handles_ = DwgBits(data, e.size, version_);
  text_ = DwgBits(data, e.size, version_);
  text_.set_code_page(f_.container.code_page());
  main_.ot();
  if (r2010_plus()) {
    if (e.handle_bits > bits) {
      ++damaged_;
      return;
    }
    const uint64_t handles_at = bits - e.handle_bits;
    const uint64_t resume = main_.position();
    DwgBits probe(data, e.size, version_);
    const DwgSubStreams s = locate_dwg_sub_streams(probe, handles_at);
    if (s.has_text) {
      text_.set_position(s.text_begin);
      text_.set_end(s.text_end);
    } else {
      text_.set_end(0);
    }
    main_.set_text_stream(&text_);
    main_.set_position(resume);
    main_.set_end(s.main_end);
    handles_.set_position(handles_at);
  } else if (r2000_plus()) {
    const uint32_t handles_at = uint32_t(main_.rl());
    if (handles_at > bits) {
      ++damaged_;
      return;
    }
    main_.set_end(handles_at);
    handles_.set_position(handles_at);
  }
  self_ = main_.h().handle;
  skip_extended_data();

  std::string_view name = fixed_type_name(type);
  bool entity = fixed_type_is_entity(type);
  if (type >= 500) {
    const size_t k = size_t(type - 500);
    if (k < f_.classes.size() && f_.classes[k].number == type) {
      name = f_.classes[k].dxf_name;
      entity = f_.classes[k].is_entity();
    } else {
      for (const DwgClass& c : f_.classes)
        if (c.number == type) {
          name = c.dxf_name;
          entity = c.is_entity();
        }
    }
  }
  if (name.empty()) return;  // kinds DXF does not write (viewport entity headers, ...)

  Record r;
  r.type = std::string(name);
  r.kind = type == 48 || (type >= 50 && type <= 68 && type % 2 == 0) ? Kind::TableControl : kind_of_name(name);
  r.handle = self_;
  Decoded x;
  x.type = type;
  x.entity = entity;
  if (entity) {
    if (r13_14()) {
      const uint32_t handles_at = uint32_t(main_.rl());
      if (handles_at > bits) {
        ++damaged_;
        return;
      }
      handles_.set_position(handles_at);
    }
    common_entity(r, x);
  } else {
    common_object(r, x);
  }
  body(r, x);
  if (main_.damaged() || handles_.damaged() || text_.damaged() || self_ == 0 || self_ != e.handle) {
    ++damaged_;
    return;
  }
  x.record = d_.add(std::move(r));
  by_handle_.emplace(self_, decoded_.size());
  decoded_.push_back(std::move(x));
}

// Extended data is stepped over: a size, the application's handle, the data.
void ObjectDecoder::skip_extended_data() {
  for (int guard = 0; guard < 4096; ++guard) {
    const uint32_t size = uint16_t(main_.bs());
    if (size == 0 || main_.damaged()) return;
    main_.h();
    main_.set_position(main_.position() + uint64_t(size) * 8);
  }
}

void ObjectDecoder::reactors_and_dictionary(Record& r) {
  const int32_t reactors = main_.bl();
  if (reactors < 0 || uint64_t(reactors) > handles_.remaining() / 8) {
    handles_.set_position(handles_.end());
    handles_.h();  // marks the damage
    return;
  }
  for (int32_t i = 0; i < reactors; ++i) r.reactors.push_back(ref());
  const bool no_dictionary = r2004_plus() && main_.b();
  if (!no_dictionary) r.xdictionary = ref();
  if (r2013_plus()) main_.b();  // binary data of the object follow elsewhere
}

void ObjectDecoder::common_object(Record& r, Decoded&) {
  if (r13_14()) {
    const uint32_t handles_at = uint32_t(main_.rl());
    handles_.set_position(handles_at);
  }
  r.owner = ref();
  reactors_and_dictionary(r);
}

void ObjectDecoder::common_entity(Record& r, Decoded& x) {
  if (main_.b()) {  // a graphic image: stepped over
    const uint64_t size = r2010_plus() ? main_.bll() : uint64_t(uint32_t(main_.rl()));
    main_.set_position(main_.position() + size * 8);
  }
  EntityHeader& e = r.entity;
  x.entity_mode = main_.bb();
  if (x.entity_mode == 0) r.owner = ref();
  e.paper_space = x.entity_mode == 1;
  reactors_and_dictionary(r);
  bool by_layer_linetype = false;
  if (r13_14()) {
    e.layer = ref();
    by_layer_linetype = main_.b();
    if (!by_layer_linetype) e.linetype = ref();
    x.linetype_flags = by_layer_linetype ? 0 : 3;
  }
  if (!r2004_plus() && !main_.b()) {
    ref();  // previous entity
    x.next = ref();
  }
  const DwgColor colour = main_.enc();
  e.colour = colour.index;
  const uint32_t colour_kind = colour.rgb >> 24;  // 0xC0 by layer, 0xC1 by block, 0xC3 a colour number
  if (colour.has_rgb && colour_kind != 0xC0 && colour_kind != 0xC1 && colour_kind != 0xC3)
    e.true_colour = int32_t(colour.rgb & 0xFFFFFF);
  if (colour.has_transparency && (colour.transparency >> 24) == 2) e.transparency = int32_t(colour.transparency);
  if (colour.book_reference) ref();
  e.linetype_scale = main_.bd();
  if (!r2000_plus()) {
    e.invisible = (main_.bs() & 1) != 0;
    return;
  }
  e.layer = ref();
  x.linetype_flags = main_.bb();
  if (x.linetype_flags == 3) e.linetype = ref();
  if (r2007_plus()) {
    if (main_.bb() == 3) e.material = ref();
    main_.rc();  // shadow flags
  }
  if (main_.bb() == 3) e.plot_style = ref();
  if (r2010_plus()) {
    for (int i = 0; i < 3; ++i)
      if (main_.b()) ref();  // visual styles
  }
  e.invisible = (main_.bs() & 1) != 0;
  e.lineweight = int16_t(dwg_line_weight(main_.rc()));
}

// The name and the xref bits every table record begins with; flags gets 16
// for a record that depends on an external reference.
std::string ObjectDecoder::table_entry_name(int32_t& flags) {
  std::string name = main_.tv();
  if (r2007_plus()) {
    if (main_.bs() & 0x100) flags |= 16;
  } else {
    main_.b();
    main_.bs();
    if (main_.b()) flags |= 16;
  }
  return name;
}

void set_extrusion(EntityHeader& e, const DwgVector3& v) {
  if (v.x != 0 || v.y != 0 || v.z != 1) {
    e.has_extrusion = true;
    e.extrusion = {v.x, v.y, v.z};
  }
}

void ObjectDecoder::body(Record& r, Decoded& x) {
  if (x.entity) r.add_text(100, "AcDbEntity");
  TableKind control{};
  if (control_table(x.type, control)) {
    const int32_t n = main_.bl();
    if (n < 0 || uint64_t(n) > handles_.remaining() / 8) {
      handles_.set_position(handles_.end());
      handles_.h();
      return;
    }
    for (int32_t i = 0; i < n; ++i) x.entries.push_back(ref());
    if (x.type == 48) {  // model and paper space follow the other block records
      x.entries.push_back(ref());
      x.entries.push_back(ref());
    }
    r.add_text(2, table_name(control));
    r.add_text(100, "AcDbSymbolTable");
    r.add_integer(70, n);
    return;
  }
  switch (x.type) {
    case 51: {  // LAYER
      int32_t flags = 0;
      const std::string name = table_entry_name(flags);
      bool off = false;
      int32_t weight_index = 29;
      bool plot = true;
      if (r13_14()) {
        if (main_.b()) flags |= 1;
        off = main_.b();
        if (main_.b()) flags |= 2;
        if (main_.b()) flags |= 4;
      } else {
        const int32_t v = main_.bs();
        if (v & 1) flags |= 1;
        off = (v & 2) != 0;
        if (v & 4) flags |= 2;
        if (v & 8) flags |= 4;
        plot = (v & 16) != 0;
        weight_index = (v & 0x3E0) >> 5;
      }
      const DwgColor colour = main_.cmc();
      ref();  // external reference block
      Handle plot_style = 0, material = 0;
      if (r2000_plus()) plot_style = ref();
      if (r2007_plus()) material = ref();
      const Handle linetype = ref();
      r.add_text(100, "AcDbSymbolTableRecord");
      r.add_text(100, "AcDbLayerTableRecord");
      r.add_text(2, name);
      r.add_integer(70, flags);
      const int16_t index = colour.index < 0 ? int16_t(-colour.index) : colour.index;
      r.add_integer(62, off ? -index : index);
      if (colour.has_rgb && (colour.rgb >> 24) == 0xC2) r.add_integer(420, colour.rgb & 0xFFFFFF);
      auto lt = linetype_names_.find(linetype);
      r.add_text(6, lt == linetype_names_.end() ? std::string("Continuous") : lt->second);
      if (!plot) r.add_bool(290, false);
      if (r2000_plus()) r.add_integer(370, dwg_line_weight(weight_index));
      if (plot_style) r.add_handle(390, plot_style);
      if (material) r.add_handle(347, material);
      return;
    }
    case 57: {  // LTYPE
      int32_t flags = 0;
      const std::string name = table_entry_name(flags);
      const std::string description = main_.tv();
      const double length = main_.bd();
      const int32_t alignment = main_.rc();
      const int32_t dashes = main_.rc();
      r.add_text(100, "AcDbSymbolTableRecord");
      r.add_text(100, "AcDbLinetypeTableRecord");
      r.add_text(2, name);
      r.add_integer(70, flags);
      r.add_text(3, description);
      r.add_integer(72, alignment);
      r.add_integer(73, dashes);
      r.add_real(40, length);
      for (int32_t i = 0; i < dashes && !main_.damaged(); ++i) {
        const double dash = main_.bd();
        const int32_t shape = main_.bs();
        const double dx = main_.rd(), dy = main_.rd();
        const double scale = main_.bd(), rotation = main_.bd();
        const int32_t shape_flags = main_.bs();
        r.add_real(49, dash);
        r.add_integer(74, shape_flags);
        if (shape_flags != 0) {
          r.add_integer(75, shape);
          r.add_real(46, scale);
          r.add_real(50, rotation * kDegrees);
          r.add_real(44, dx);
          r.add_real(45, dy);
        }
      }
      linetype_names_[self_] = name;
      return;
    }
    case 53: {  // STYLE
      int32_t flags = 0;
      const std::string name = table_entry_name(flags);
      if (main_.b()) flags |= 4;
      if (main_.b()) flags |= 1;
      const double height = main_.bd(), width = main_.bd(), oblique = main_.bd();
      const int32_t generation = main_.rc();
      const double last_height = main_.bd();
      const std::string font = main_.tv(), big_font = main_.tv();
      r.add_text(100, "AcDbSymbolTableRecord");
      r.add_text(100, "AcDbTextStyleTableRecord");
      r.add_text(2, name);
      r.add_integer(70, flags);
      r.add_real(40, height);
      r.add_real(41, width);
      r.add_real(50, oblique * kDegrees);
      r.add_integer(71, generation);
      r.add_real(42, last_height);
      r.add_text(3, font);
      r.add_text(4, big_font);
      return;
    }
    case 49: {  // BLOCK_HEADER
      int32_t flags = 0;
      const std::string name = table_entry_name(flags);
      if (main_.b()) flags |= 1;
      if (main_.b()) flags |= 2;
      if (main_.b()) flags |= 4;
      if (main_.b()) flags |= 8;
      if (r2000_plus()) x.unloaded = main_.b();
      int32_t owned = 0;
      if (r2004_plus() && !(flags & 12)) owned = main_.bl();
      const DwgVector3 base = main_.bd3();
      x.base = {base.x, base.y, base.z};
      x.xref_path = main_.tv();
      int32_t inserts = 0;
      if (r2000_plus()) {
        for (int guard = 0; guard < 1 << 20 && main_.rc() != 0 && !main_.damaged(); ++guard) ++inserts;
        main_.tv();  // description
        const int32_t preview = main_.bl();
        if (preview < 0 || uint64_t(preview) > main_.remaining() / 8) {
          main_.set_position(main_.end());
          main_.b();
          return;
        }
        main_.set_position(main_.position() + uint64_t(preview) * 8);
      }
      int32_t units = 0;
      bool explodable = true, scalable = true;
      if (r2007_plus()) {
        units = main_.bs();
        explodable = main_.b();
        scalable = main_.rc() != 0;
      }
      ref();  // block control
      x.block_begin = ref();
      if (!r2004_plus() && !(flags & 12)) {
        x.first_entity = ref();
        x.last_entity = ref();
      }
      if (owned < 0 || uint64_t(owned) > handles_.remaining() / 8) {
        handles_.set_position(handles_.end());
        handles_.h();
        return;
      }
      for (int32_t i = 0; i < owned; ++i) x.entries.push_back(ref());
      x.block_end = ref();
      for (int32_t i = 0; i < inserts; ++i) ref();
      Handle layout = r2000_plus() ? ref() : 0;
      x.block_flags = flags;
      r.add_text(100, "AcDbSymbolTableRecord");
      r.add_text(100, "AcDbBlockTableRecord");
      r.add_text(2, name);
      if (layout) r.add_handle(340, layout);
      if (r2007_plus()) {
        r.add_integer(70, units);
        r.add_integer(280, explodable ? 1 : 0);
        r.add_integer(281, scalable ? 1 : 0);
      }
      return;
    }
    case 4: {  // BLOCK: flags and base point come with its block header
      x.xref_path = main_.tv();  // the name (anonymous blocks numbered as in DXF)
      return;
    }
    case 19: {  // LINE
      Point3 a, b;
      double thickness = 0;
      if (r13_14()) {
        const DwgVector3 p = main_.bd3(), q = main_.bd3();
        a = {p.x, p.y, p.z};
        b = {q.x, q.y, q.z};
      } else {
        const bool flat = main_.b();
        a.x = main_.rd();
        b.x = main_.dd(a.x);
        a.y = main_.rd();
        b.y = main_.dd(a.y);
        if (!flat) {
          a.z = main_.rd();
          b.z = main_.dd(a.z);
        }
      }
      thickness = main_.bt();
      set_extrusion(r.entity, main_.be());
      r.add_text(100, "AcDbLine");
      if (thickness != 0) r.add_real(39, thickness);
      r.add_point(10, a.x, a.y, a.z);
      r.add_point(11, b.x, b.y, b.z);
      return;
    }
    case 18:
    case 17: {  // CIRCLE, ARC
      const DwgVector3 c = main_.bd3();
      const double radius = main_.bd();
      const double thickness = main_.bt();
      set_extrusion(r.entity, main_.be());
      r.add_text(100, "AcDbCircle");
      if (thickness != 0) r.add_real(39, thickness);
      r.add_point(10, c.x, c.y, c.z);
      r.add_real(40, radius);
      if (x.type == 17) {
        const double start = main_.bd(), end = main_.bd();
        r.add_text(100, "AcDbArc");
        r.add_real(50, start * kDegrees);
        r.add_real(51, end * kDegrees);
      }
      return;
    }
    case 27: {  // POINT
      const DwgVector3 p = main_.bd3();
      const double thickness = main_.bt();
      set_extrusion(r.entity, main_.be());
      const double angle = main_.bd();
      r.add_text(100, "AcDbPoint");
      r.add_point(10, p.x, p.y, p.z);
      if (thickness != 0) r.add_real(39, thickness);
      if (angle != 0) r.add_real(50, angle * kDegrees);
      return;
    }
    default: return;  // other kinds: listed with their kind and common data
  }
}

void ObjectDecoder::assemble() {
  // Line types by flag: the header names the three fixed ones.
  const Handle fixed_linetype[3] = {f_.header.handle("LTYPE_BYLAYER"), f_.header.handle("LTYPE_BYBLOCK"),
                                    f_.header.handle("LTYPE_CONTINUOUS")};
  for (Decoded& x : decoded_) {
    Record& r = d_.at(x.record);
    if (x.entity && x.linetype_flags < 3) r.entity.linetype = fixed_linetype[x.linetype_flags];
    TableKind t{};
    if (control_table(x.type, t)) {
      Table& table = d_.table(t);
      if (table.control != kNone) continue;
      table.control = x.record;
      std::unordered_set<Handle> seen;
      for (Handle h : x.entries) {
        auto it = by_handle_.find(h);
        if (h == 0 || it == by_handle_.end() || !seen.insert(h).second) continue;
        const Record& entry = d_.at(decoded_[it->second].record);
        TableKind et{};
        if (table_of_kind(entry.kind, et) && et == t) table.records.push_back(decoded_[it->second].record);
      }
    } else if (!x.entity && !is_table_record(r.kind)) {
      if (r.kind == Kind::Unknown) r.kind = Kind::OtherObject;
      d_.objects.push_back(x.record);
    }
  }
  assemble_blocks();
}

void ObjectDecoder::assemble_blocks() {
  const Handle model = f_.header.handle("MODEL_SPACE"), paper = f_.header.handle("PAPER_SPACE");
  // Entities by the record that owns them, in handle order.
  std::unordered_map<Handle, std::vector<size_t>> owned;
  for (size_t i = 0; i < decoded_.size(); ++i) {
    const Decoded& x = decoded_[i];
    if (!x.entity || x.type == 4 || x.type == 5) continue;
    const Record& r = d_.at(x.record);
    const Handle owner = x.entity_mode == 1 ? paper : x.entity_mode == 2 ? model : r.owner;
    owned[owner].push_back(i);
  }
  for (auto& [owner, list] : owned)
    std::sort(list.begin(), list.end(), [&](size_t a, size_t b) { return d_.at(decoded_[a].record).handle < d_.at(decoded_[b].record).handle; });

  std::unordered_set<Handle> placed;
  std::vector<uint32_t> out;
  auto place = [&](auto& self, size_t i) -> void {
    const Record& r = d_.at(decoded_[i].record);
    if (!placed.insert(r.handle).second) return;
    out.push_back(decoded_[i].record);
    auto children = owned.find(r.handle);  // vertices, attributes and their SEQEND
    if (children != owned.end())
      for (size_t c : children->second) self(self, c);
  };
  const Table& records = d_.table(TableKind::BlockRecord);
  for (uint32_t ri : records.records) {
    const Handle bh = d_.at(ri).handle;
    auto self = by_handle_.find(bh);
    if (self == by_handle_.end()) continue;
    const Decoded& x = decoded_[self->second];
    Block blk;
    blk.record = ri;
    blk.name = std::string(d_.at(ri).name());
    blk.flags = x.block_flags;
    blk.model_space = bh == model;
    blk.paper_space = bh == paper;
    blk.unloaded = x.unloaded;
    auto begin = by_handle_.find(x.block_begin);
    if (begin == by_handle_.end() || decoded_[begin->second].type != 4) {
      blk.purged = true;
      d_.blocks.push_back(std::move(blk));
      continue;
    }
    Record& block = d_.at(decoded_[begin->second].record);
    // The block header names anonymous blocks without their number ("*D");
    // the BLOCK has the full name ("*D10").
    const std::string& full = decoded_[begin->second].xref_path;
    if (!full.empty() && !blk.model_space && !blk.paper_space) blk.name = full;
    block.add_text(100, "AcDbBlockBegin");
    block.add_text(2, blk.name);
    block.add_integer(70, x.block_flags);
    block.add_point(10, x.base.x, x.base.y, x.base.z);
    block.add_text(3, blk.name);
    block.add_text(1, x.xref_path);
    out.clear();
    out.push_back(decoded_[begin->second].record);
    // The list: owned handles from 2004, the chain of links before; then
    // whatever else the record owns, in handle order.
    if (r2004_plus()) {
      for (Handle h : x.entries) {
        auto it = by_handle_.find(h);
        if (it != by_handle_.end() && decoded_[it->second].entity) place(place, it->second);
      }
    } else {
      Handle h = x.first_entity;
      for (size_t guard = 0; h != 0 && guard < decoded_.size(); ++guard) {
        auto it = by_handle_.find(h);
        if (it == by_handle_.end() || !decoded_[it->second].entity) break;
        place(place, it->second);
        if (h == x.last_entity) break;
        h = decoded_[it->second].next;
      }
    }
    auto rest = owned.find(bh);
    if (rest != owned.end())
      for (size_t i : rest->second) place(place, i);
    auto end = by_handle_.find(x.block_end);
    if (end != by_handle_.end() && decoded_[end->second].type == 5) {
      d_.at(decoded_[end->second].record).add_text(100, "AcDbBlockEnd");
      out.push_back(decoded_[end->second].record);
    }
    blk.entities = out;
    d_.blocks.push_back(std::move(blk));
  }
}

}  // namespace

void read_dwg_objects(const DwgFile& file, Drawing& d) {
  ObjectDecoder decoder(file, d);
  decoder.run();
}

}  // namespace dwgkit
