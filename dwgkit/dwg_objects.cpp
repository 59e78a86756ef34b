// The objects of a DWG file as drawing records: each object of the object
// map is decoded from its streams into a Record that carries what the DXF
// file of the same drawing writes; then the tables get their records and the
// blocks their entity lists.
#include "dwgkit/dwg_objects.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dwgkit/codepage.h"
#include "dwgkit/dwg_header_vars.h"
#include "dwgkit/dwg_object_decoder.h"
#include "dwgkit/text_utils.h"

namespace dwgkit {
namespace {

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

}  // namespace

void DwgObjectDecoder::run() {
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
  // Room for every object at once: growing the records array object by
  // object moves all records read so far each time it grows.
  d_.records.reserve(d_.records.size() + order.size());
  for (const DwgObjectEntry* e : order) {
    if (e->offset + e->data_offset + uint64_t(e->size) > span.size) continue;
    decode(*e, span.data + e->offset + e->data_offset, e->type);
  }
  assemble();
  resolve_names();
  // After the names: the colour's name goes before groups a name refers to.
  for (const DwgDecoded& x : decoded_)
    if (x.book_colour) book_colour(d_.at(x.record), x.book_colour);
  if (r13_14()) {
    r14_extended_data();
    r14_arrow_blocks();
  }
  if (damaged_ != 0)
    d_.warn("AcDb:AcDbObjects: " + std::to_string(damaged_) + " objects with damaged data skipped");
}

bool DwgObjectDecoder::fits(int64_t count, const DwgBits& s, uint64_t bits_each) {
  if (count >= 0 && uint64_t(count) <= s.remaining() / bits_each) return true;
  mark_damaged(main_);
  return false;
}

void DwgObjectDecoder::mark_damaged(DwgBits& s) {
  s.set_position(s.end());
  s.b();  // a read past the end marks the damage
}

void DwgObjectDecoder::add_name(Record& r, int16_t code, Handle h, bool to_xdata) {
  r.add_text(code, "", to_xdata);
  pending_names_.push_back({kNone, uint32_t((to_xdata ? r.xdata : r.groups).size() - 1), to_xdata, h});
}

void DwgObjectDecoder::extrusion(Record& r, const DwgVector3& v) {
  if (v.x != 0 || v.y != 0 || v.z != 1) {
    r.entity.edit_rare().has_extrusion = true;
    r.entity.edit_rare().extrusion = {v.x, v.y, v.z};
  }
}

void DwgObjectDecoder::extrusion(Record& r) { extrusion(r, main_.be()); }

void DwgObjectDecoder::decode(const DwgObjectEntry& e, const uint8_t* data, int32_t type) {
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
    split_streams(data, e.size, handles_at);
    handles_.set_position(handles_at);
  } else if (r2000_plus()) {
    const int32_t handles_at = main_.rl();
    handle_stream_at(handles_at);
    // 2007 keeps the strings in a stream of their own at the end of the
    // main data, found back from the bit before the handles.
    if (r2007_plus() && !main_.damaged()) split_streams(data, e.size, uint32_t(handles_at));
  }
  self_ = main_.h().handle;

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
  // The names of an object skipped as damaged are dropped.
  pending_names_.resize(names_kept_);
  extended_data(r);
  DwgDecoded x;
  x.type = type;
  x.entity = entity;
  if (entity)
    common_entity(r, x);
  else
    common_object(r, x);
  body(r, x);
  if (main_.damaged() || handles_.damaged() || text_.damaged() || self_ == 0 || self_ != e.handle) {
    ++damaged_;
    return;
  }
  x.record = d_.add(std::move(r));
  for (size_t i = names_kept_; i < pending_names_.size(); ++i) pending_names_[i].record = x.record;
  names_kept_ = pending_names_.size();
  by_handle_.emplace(self_, decoded_.size());
  decoded_.push_back(std::move(x));
}

// The handle stream begins at the bit the object gives (R13 to 2000); the
// object's own data end there.
void DwgObjectDecoder::split_streams(const uint8_t* data, uint32_t size, uint64_t handles_at) {
  const uint64_t resume = main_.position();
  DwgBits probe(data, size, version_);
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
}

void DwgObjectDecoder::handle_stream_at(int32_t bit) {
  const uint64_t at = uint32_t(bit);
  if (at > main_.size() * 8 || at < main_.position()) {
    mark_damaged(main_);
    return;
  }
  main_.set_end(at);
  handles_.set_position(at);
}

void DwgObjectDecoder::reactors_and_dictionary(Record& r) {
  const int32_t reactors = main_.bl();
  if (!fits(reactors, handles_, 8)) return;
  for (int32_t i = 0; i < reactors; ++i) r.reactors.push_back(ref());
  const bool no_dictionary = r2004_plus() && main_.b();
  if (!no_dictionary) r.xdictionary = ref();
  if (r2013_plus()) main_.b();  // binary data of the object follow elsewhere
}

void DwgObjectDecoder::common_object(Record& r, DwgDecoded&) {
  if (r13_14()) handle_stream_at(main_.rl());
  r.owner = ref();
  reactors_and_dictionary(r);
}

void DwgObjectDecoder::common_entity(Record& r, DwgDecoded& x) {
  if (main_.b()) {  // a graphic image: stepped over
    const uint64_t size = r2010_plus() ? main_.bll() : uint64_t(uint32_t(main_.rl()));
    main_.set_position(main_.position() + size * 8);
  }
  if (r13_14()) handle_stream_at(main_.rl());  // R13-R14: after the graphic image
  entity_mode(r, x);
}

// The common entity data from the entity mode on (also inside an attribute's
// embedded multi-line text).
void DwgObjectDecoder::entity_mode(Record& r, DwgDecoded& x) {
  EntityHeader& e = r.entity;
  x.entity_mode = main_.bb();
  if (x.entity_mode == 0) r.owner = ref();
  e.paper_space = x.entity_mode == 1;
  reactors_and_dictionary(r);
  if (r13_14()) {
    e.layer = ref();
    const bool by_layer_linetype = main_.b();
    if (!by_layer_linetype) e.linetype = ref();
    x.linetype_flags = by_layer_linetype ? 0 : 3;
  }
  if (!r2004_plus()) {
    if (!main_.b()) {
      ref();  // previous entity
      x.next = ref();
    } else {
      x.next = self_ + 1;  // "no links": the next entity is the next handle
    }
  }
  const DwgColor colour = main_.enc();
  e.colour = colour.index;
  const uint32_t colour_kind = colour.rgb >> 24;  // 0xC0 by layer, 0xC1 by block, 0xC3 a colour number
  if (colour.has_rgb && colour_kind != 0xC0 && colour_kind != 0xC1 && colour_kind != 0xC3)
    e.edit_rare().true_colour = int32_t(colour.rgb & 0xFFFFFF);
  if (colour.has_transparency && (colour.transparency >> 24) == 2) e.edit_rare().transparency = int32_t(colour.transparency);
  if (colour.book_reference) x.book_colour = ref();
  e.linetype_scale = main_.bd();
  if (!r2000_plus()) {
    e.invisible = (main_.bs() & 1) != 0;
    return;
  }
  e.layer = ref();
  x.linetype_flags = main_.bb();
  if (x.linetype_flags == 3) e.linetype = ref();
  if (r2007_plus()) {
    if (main_.bb() == 3) e.edit_rare().material = ref();
    main_.rc();  // shadow flags
  }
  if (main_.bb() == 3) e.edit_rare().plot_style = ref();
  if (r2010_plus()) {
    for (int i = 0; i < 3; ++i)
      if (main_.b()) ref();  // visual styles
  }
  e.invisible = (main_.bs() & 1) != 0;
  e.lineweight = int16_t(dwg_line_weight(main_.rc()));
}

void DwgObjectDecoder::body(Record& r, DwgDecoded& x) {
  if (x.entity) r.add_text(100, "AcDbEntity");
  if (table_record(r, x) || view_table_record(r, x) || plain_entity(r, x) || text_entity(r, x) || polyline_entity(r, x) ||
      block_entity(r, x) || area_entity(r, x) || other_object(r, x))
    return;
  // Other kinds: listed with their kind and common data.
}

void DwgObjectDecoder::assemble() {
  // Line types by flag: the header names the three fixed ones.
  const Handle fixed_linetype[3] = {f_.header.handle("LTYPE_BYLAYER"), f_.header.handle("LTYPE_BYBLOCK"),
                                    f_.header.handle("LTYPE_CONTINUOUS")};
  for (DwgDecoded& x : decoded_) {
    Record& r = d_.at(x.record);
    if (x.entity && x.linetype_flags < 3) r.entity.linetype = fixed_linetype[x.linetype_flags];
    TableKind t{};
    if (dwg_control_table(x.type, t)) {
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
      // The line-type control names ByLayer and ByBlock apart from its
      // entries; DXF lists them first, ByBlock before ByLayer.
      if (t == TableKind::LType) {
        std::vector<uint32_t> fixed;
        for (Handle h : {fixed_linetype[1], fixed_linetype[0]}) {
          auto it = by_handle_.find(h);
          if (h != 0 && it != by_handle_.end() && seen.insert(h).second &&
              d_.at(decoded_[it->second].record).kind == Kind::LType)
            fixed.push_back(decoded_[it->second].record);
        }
        table.records.insert(table.records.begin(), fixed.begin(), fixed.end());
      }
      // DXF counts every record of the table, the spaces and the fixed line
      // types among them.
      if (t == TableKind::LType || t == TableKind::BlockRecord)
        for (Group& g : r.groups)
          if (g.code == 70) g.integer = int64_t(table.records.size());
    } else if (!x.entity && !is_table_record(r.kind)) {
      if (r.kind == Kind::Unknown) r.kind = Kind::OtherObject;
      d_.objects.push_back(x.record);
    }
  }
  assemble_blocks();
}

void DwgObjectDecoder::assemble_blocks() {
  const Handle model = f_.header.handle("MODEL_SPACE"), paper = f_.header.handle("PAPER_SPACE");
  // Entities by the record that owns them, in handle order.
  std::unordered_map<Handle, std::vector<size_t>> owned;
  for (size_t i = 0; i < decoded_.size(); ++i) {
    const DwgDecoded& x = decoded_[i];
    if (!x.entity || x.type == 4 || x.type == 5) continue;
    const Record& r = d_.at(x.record);
    const Handle owner = x.entity_mode == 1 ? paper : x.entity_mode == 2 ? model : r.owner;
    owned[owner].push_back(i);
  }
  // In handle order, a SEQEND after the vertices or attributes it ends.
  for (auto& [owner, list] : owned)
    std::sort(list.begin(), list.end(), [&](size_t a, size_t b) {
      const Record& x = d_.at(decoded_[a].record);
      const Record& y = d_.at(decoded_[b].record);
      const bool x_last = x.kind == Kind::SeqEnd, y_last = y.kind == Kind::SeqEnd;
      return x_last != y_last ? y_last : x.handle < y.handle;
    });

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
    const DwgDecoded& x = decoded_[self->second];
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
    // DXF marks every layout's entities as paper space (67); DWG only those
    // of the active layout's block.
    if (blk.paper_space || upper_case(blk.name).rfind("*PAPER_SPACE", 0) == 0)
      for (uint32_t i : out)
        if (is_entity(d_.at(i).kind) && d_.at(i).kind != Kind::Block && d_.at(i).kind != Kind::EndBlk)
          d_.at(i).entity.paper_space = true;
    number_viewports(out);
    blk.entities = out;
    d_.blocks.push_back(std::move(blk));
  }
}

// An entity's colour-book colour: its RGB value and its name ("book$colour",
// 430) from the DBCOLOR object it names.
void DwgObjectDecoder::book_colour(Record& r, Handle colour) {
  auto it = by_handle_.find(colour);
  if (it == by_handle_.end()) return;
  const Record& book = d_.at(decoded_[it->second].record);
  if (book.type != "DBCOLOR") return;
  if (const Group* rgb = book.find(420)) r.entity.edit_rare().true_colour = int32_t(group_integer(*rgb));
  const std::string name(book.text(430));
  if (name.empty()) return;
  const size_t at = r.groups.empty() ? 0 : 1;  // after AcDbEntity, as DXF writes it
  r.add_text(430, name);
  Group g = r.groups.back();
  r.groups.pop_back();
  r.groups.insert(r.groups.begin() + ptrdiff_t(at), g);
}

// The VIEWPORTs of a layout, numbered in list order as DXF numbers them
// (69), with their stacking order (68): 0 for one that is off.
void DwgObjectDecoder::number_viewports(const std::vector<uint32_t>& list) {
  int64_t n = 0;
  for (uint32_t i : list) {
    Record& r = d_.at(i);
    if (r.kind != Kind::Viewport) continue;
    ++n;
    const bool off = (r.integer(90) & 0x20000) != 0;
    for (Group& g : r.groups) {
      if (g.code == 68) g.integer = off ? 0 : n;
      if (g.code == 69) g.integer = n;
    }
  }
}

void read_dwg_objects(const DwgFile& file, Drawing& d) {
  DwgObjectDecoder decoder(file, d);
  decoder.run();
}

}  // namespace dwgkit
