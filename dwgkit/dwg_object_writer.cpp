// The objects of an AutoCAD 2000 DWG file, written from the drawing's
// records: the common object and entity data with their handle streams, the
// table controls and records, the block headers with their BLOCK and ENDBLK,
// dictionaries, layouts, multi-line styles and place holders. Each object's
// fields are written in the order the kit's decoder reads them; handles go
// to the handle stream, which follows the data at the bit the object's
// leading RL names.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "dwgkit/dimension_variables.h"
#include "dwgkit/dwg_object_encoder.h"
#include "dwgkit/dwg_section_writer.h"
#include "dwgkit/text_utils.h"
#include "dwgkit/write_checks.h"

namespace dwgkit {
namespace {

// The fixed object type of a table kind's record and of its control.
struct TableTypes {
  TableKind table;
  int16_t control, record;
};
// dwg_objects walks this array from the front, so its order is also the order the tables are
// output in. The 49 of a block record appears again in encode_block_header, which starts its
// object itself; the two must agree.
constexpr TableTypes kTableTypes[] = {
    {TableKind::BlockRecord, 48, 49}, {TableKind::Layer, 50, 51}, {TableKind::Style, 52, 53},
    {TableKind::LType, 56, 57},       {TableKind::View, 60, 61},  {TableKind::Ucs, 62, 63},
    {TableKind::VPort, 64, 65},       {TableKind::AppId, 66, 67}, {TableKind::DimStyle, 68, 69},
};


// Multi-line style flags: DXF's bit, the bit DWG keeps it in.
constexpr int32_t kMlineStyleFlags[][2] = {{1, 2}, {2, 1}, {16, 16}, {32, 64}, {64, 32}, {256, 256}, {512, 1024}, {1024, 512}};

// The line-type index a multi-line style's element keeps for BYLAYER and BYBLOCK.
constexpr int16_t kByLayerIndex = 32767, kByBlockIndex = 32766;

}  // namespace

// Starts an object: type, a place for the bit size, the object's own handle and its extended data.
// The encode methods call it first and end() last; in between, data goes straight to w_ while
// ref() only queues handles in refs_.
void DwgObjectEncoder::begin(const Record& r, int16_t type) {
  // The encoder is reused for each record and end() moves the bytes out of the writer, so both the
  // writer and the queued handles must start afresh.
  w_ = DwgBitWriter();
  refs_.clear();
  w_.bs(type);
  size_at_ = w_.position();
  w_.rl(0);  // the bit size up to the handles, filled in by end()
  w_.h(0, r.handle);
  extended_data(r);
}

std::vector<uint8_t> DwgObjectEncoder::end() {
  // The position is taken before the first queued handle is written, because the size names the
  // bit where the handle stream starts. Patching after the loop would point past the handles.
  w_.patch_rl(size_at_, int32_t(w_.position()));
  // Handles come out in the order ref() was called. A reader tells them apart by position alone,
  // so moving a ref() call changes the format even where the data stays the same.
  for (const auto& [code, h] : refs_) w_.h(code, h);
  w_.align_to_byte();
  return std::move(w_.data());
}

// Extended data: per application its size in bytes, its APPID's handle and
// its items (a code less 1000, then the value).
void DwgObjectEncoder::extended_data(const Record& r) {
  // Each round of the outer loop takes one application: its name group, then the items up to the
  // next 1001. The items go to a writer of their own because their size in bytes has to stand
  // before them.
  size_t i = 0;
  while (i < r.xdata.size()) {
    const Group& app = r.xdata[i++];
    const Record* appid = d_.find_by_name(TableKind::AppId, r.text_of(app));
    DwgBitWriter items;
    for (; i < r.xdata.size() && r.xdata[i].code != 1001; ++i) {
      const Group& g = r.xdata[i];
      // The item's type byte is the DXF code less 1000, so a 1070 is stored as 70 and a 1000 as 0.
      // The value's form then follows from the type alone, which is why each case must write
      // exactly its own layout.
      items.rc(uint8_t(g.code - 1000));
      switch (g.code) {
        case 1000: {
          const std::string_view text = r.text_of(g);
          items.rc(uint8_t(text.size()));
          items.rs(30);  // the file's code page
          items.bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
          break;
        }
        case 1002: items.rc(r.text_of(g) == "}" ? 1 : 0); break;
        case 1004: {
          const std::string_view bytes = r.text_of(g);
          items.rc(uint8_t(bytes.size()));
          items.bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
          break;
        }
        case 1003:
        case 1005: {
          // A layer is named by text in DXF but by handle here, so 1003 is looked up while 1005
          // already carries its handle. Either is written as eight bytes, highest first: handle
          // 1A2 becomes six zero bytes, then 01 and A2.
          const Handle h = g.code == 1003 ? find_table_record(d_, TableKind::Layer, r.text_of(g)) : g.handle;
          for (int k = 7; k >= 0; --k) items.rc(uint8_t(h >> (8 * k)));
          break;
        }
        case 1010: case 1011: case 1012: case 1013:
          for (double v : g.point) items.rd(v);
          break;
        case 1070: items.rs(int16_t(g.integer)); break;
        case 1071: items.rl(int32_t(g.integer)); break;
        default: items.rd(group_real(g)); break;  // 1040, 1041, 1042
      }
    }
    // The size counts the items only, not the application handle that follows it.
    w_.bs(int16_t(uint16_t(items.data().size())));
    w_.h(kHardPointer, appid ? appid->handle : 0);
    w_.bytes(items.data().data(), items.data().size());
  }
  // A size of zero ends the list, so a record without extended data writes just this.
  w_.bs(0);
}

// The data holds only the count of reactors; the handles are the owner, the reactors and the
// extension dictionary, in that order. They are queued before the body's, so every body's handles
// follow them. A missing dictionary is still queued as a null handle to keep the later ones in
// place.
void DwgObjectEncoder::common_object(const Record& r) {
  w_.bl(int32_t(r.reactors.size()));
  ref(kSoftPointer, r.owner);
  for (Handle h : r.reactors) ref(kSoftPointer, h);
  ref(kHardOwner, r.xdictionary);
}

// The entity's mode (0: its owner named, 1 paper space, 2 model space), its
// links to the previous and next entity of its list, and its properties.
void DwgObjectEncoder::common_entity(const Record& r, const DwgEntityPlace& place) {
  const EntityHeader& e = r.entity;
  w_.b(false);  // no graphic image
  w_.bb(place.mode);
  // Entities in model or paper space are placed by their mode alone. An owner handle queued for
  // them would be read as the first reactor or as the dictionary.
  if (place.mode == 0) ref(kSoftPointer, r.owner);
  w_.bl(int32_t(r.reactors.size()));
  for (Handle h : r.reactors) ref(kSoftPointer, h);
  ref(kHardOwner, r.xdictionary);
  // "No links": the neighbours are the handles next to the entity's own.
  const bool no_links = place.prev == r.handle - 1 && place.next == r.handle + 1;
  // Entity 2A between 29 and 2B sets the bit and stores no links. Any other neighbours, such as
  // the null ones at either end of a list, clear it and queue both handles.
  w_.b(no_links);
  if (!no_links) {
    ref(kSoftPointer, place.prev);
    ref(kSoftPointer, place.next);
  }
  w_.cmc(e.colour);
  w_.bd(e.linetype_scale);
  ref(kHardPointer, e.layer);
  const Record* lt = d_.find(e.linetype);
  const std::string_view lt_name = lt ? lt->name() : std::string_view();
  const uint8_t lt_flags = equal_ignore_case(lt_name, "ByLayer")      ? 0
                           : equal_ignore_case(lt_name, "ByBlock")    ? 1
                           : equal_ignore_case(lt_name, "Continuous") ? 2
                                                                      : 3;
  // The values 0 to 2 stand for the three common line types without a handle; 3 announces one. A
  // line type whose record is not found has an empty name here and so also takes 3, with the
  // handle the entity carries.
  w_.bb(lt_flags);
  if (lt_flags == 3) ref(kHardPointer, e.linetype);
  // The same pattern as the line type: 3 announces a handle, which must be queued exactly then,
  // and 0 means that none follows.
  w_.bb(e.rare().plot_style ? 3 : 0);
  if (e.rare().plot_style) ref(kHardPointer, e.rare().plot_style);
  w_.bs(e.invisible ? 1 : 0);
  w_.rc(uint8_t(lineweight_index(e.lineweight)));
}

// The name and the external-reference bits every table record begins with.
void DwgObjectEncoder::entry_name(const Record& r) {
  // Of the DXF flags only 64 (referenced) and 16 (dependent on an external reference) go here, in
  // this order around a zero short. Flags with a meaning of their own in one table are written by
  // that table's method.
  w_.tv(r.name());
  w_.b((r.flags() & 64) != 0);
  w_.bs(0);
  w_.b((r.flags() & 16) != 0);
}

// Lists a table's records by handle. It uses the same test as dwg_objects,
// is_written_table_record, so that the control does not name a record the file leaves out; a
// change to one place must be made in the other.
void DwgObjectEncoder::control(TableKind t) {
  const Table& table = d_.table(t);
  std::vector<Handle> entries, fixed;
  for (uint32_t i : table.records) {
    const Record& e = d_.at(i);
    if (!is_written_table_record(e)) continue;
    const std::string_view name = e.name();
    // Only the exact names are left out, ignoring case: a further layout's block such as
    // *Paper_Space0 stays an ordinary entry. Those left out must not be in the count either, as
    // they are queued separately after the entries.
    if (t == TableKind::BlockRecord && (equal_ignore_case(name, "*Model_Space") || equal_ignore_case(name, "*Paper_Space")))
      continue;
    if (t == TableKind::LType && (equal_ignore_case(name, "ByLayer") || equal_ignore_case(name, "ByBlock"))) continue;
    entries.push_back(e.handle);
  }
  w_.bl(int32_t(entries.size()));
  if (t == TableKind::DimStyle) w_.rc(0);  // no further handles
  for (Handle h : entries) ref(kSoftOwner, h);
  // The block control names the two spaces, the line-type control ByLayer
  // and ByBlock, after and apart from their entries.
  if (t == TableKind::BlockRecord) {
    const Block* model = d_.model_space();
    const Block* paper = d_.paper_space();
    // A space that is missing still takes its place as a null handle, since the reader expects two
    // handles after the entries.
    ref(kHardOwner, model && model->record != kNone ? d_.at(model->record).handle : 0);
    ref(kHardOwner, paper && paper->record != kNone ? d_.at(paper->record).handle : 0);
  } else if (t == TableKind::LType) {
    ref(kHardOwner, linetype_named("ByLayer"));
    ref(kHardOwner, linetype_named("ByBlock"));
  }
}

void DwgObjectEncoder::layer(const Record& r) {
  entry_name(r);
  const int32_t flags = r.flags();
  const int64_t colour = r.integer(62, 7);
  // Packs the layer's state into one short: 1 frozen, 2 off, 4 frozen in new viewports, 8 locked,
  // 16 plotted, and the line weight's index from bit 5 up. With flags 4, colour -3, no group 290
  // and an index of 7 this gives 2 + 8 + 16 + 224 = 250.
  int32_t bits = 0;
  if (flags & 1) bits |= 1;
  if (colour < 0) bits |= 2;
  if (flags & 2) bits |= 4;
  if (flags & 4) bits |= 8;
  if (r.integer(290, 1) != 0) bits |= 16;
  bits |= (lineweight_index(int32_t(r.integer(370, -3))) & 0x1F) << 5;
  w_.bs(int16_t(bits));
  // DXF marks a layer as off by a negative colour. The off bit above has taken that over, so the
  // colour itself is stored positive: -3 becomes 3.
  w_.cmc(int16_t(colour < 0 ? -colour : colour));
  ref(kHardPointer, 0);  // external reference block
  ref(kHardPointer, r.handle_at(390));
  ref(kHardPointer, linetype_named(r.text(6, "Continuous")));
}

void DwgObjectEncoder::linetype(const Record& r) {
  entry_name(r);
  w_.tv(r.text(3));
  w_.bd(r.real(40));
  w_.rc(uint8_t(r.integer(72, 65)));
  struct Dash {
    double length = 0, dx = 0, dy = 0, scale = 1, rotation = 0;
    int32_t shape = 0, flags = 0;
    Handle style = 0;
  };
  std::vector<Dash> dashes;
  for (const Group& g : r.groups) {
    // Group 49 opens a dash and the groups after it belong to that dash until the next 49. Groups
    // before the first 49 describe the line type as a whole and are skipped here.
    if (g.code == 49) {
      dashes.emplace_back();
      dashes.back().length = group_real(g);
      continue;
    }
    if (dashes.empty()) continue;
    Dash& d = dashes.back();
    switch (g.code) {
      case 74: d.flags = int32_t(g.integer); break;
      case 75: d.shape = int32_t(g.integer); break;
      case 340: d.style = g.handle; break;
      case 46: d.scale = group_real(g); break;
      case 50: d.rotation = group_real(g); break;
      case 44: d.dx = group_real(g); break;
      case 45: d.dy = group_real(g); break;
      default: break;
    }
  }
  // One byte holds the count. dwg_objects runs dwg_field_fault on the record before encoding it,
  // which turns away line types of more than 255 dashes.
  w_.rc(uint8_t(dashes.size()));
  for (const Dash& d : dashes) {
    w_.bd(d.length);
    w_.bs(int16_t(d.shape));
    w_.rd(d.dx);
    w_.rd(d.dy);
    w_.bd(d.scale);
    angle(d.rotation);
    w_.bs(int16_t(d.flags));
  }
  const uint8_t text_area[256] = {};
  w_.bytes(text_area, sizeof text_area);
  ref(kHardPointer, 0);  // external reference block
  // One handle per dash, null for a plain one, because the reader matches styles to dashes by
  // position.
  for (const Dash& d : dashes) ref(kHardPointer, d.style);
}

void DwgObjectEncoder::style(const Record& r) {
  entry_name(r);
  // The two flags particular to a style: 1 marks a shape file's entry, 4 vertical text.
  w_.b((r.flags() & 1) != 0);
  w_.b((r.flags() & 4) != 0);
  w_.bd(r.real(40));
  w_.bd(r.real(41, 1));
  angle(r.real(50));
  w_.rc(uint8_t(r.integer(71)));
  w_.bd(r.real(42));
  w_.tv(r.text(3));
  w_.tv(r.text(4));
  ref(kHardPointer, 0);
}

void DwgObjectEncoder::appid(const Record& r) {
  entry_name(r);
  w_.rc(0);
  ref(kHardPointer, 0);
}

void DwgObjectEncoder::dimstyle(const Record& r) {
  entry_name(r);
  const Header& hd = d_.header;
  // The array's order is the order of the fields. A variable the style does not give is taken from
  // the drawing's header under the same name, so each field is written and the ones after it stay
  // in place.
  for (const DimensionVariable* v : kDimStyleVariables2000) {
    const Group* g = r.find(v->style_code);
    switch (v->type) {
      case DimType::Text: w_.tv(g ? r.text_of(*g) : hd.text(v->name)); break;
      case DimType::Real: w_.bd(g ? group_real(*g) : hd.real(v->name)); break;
      case DimType::Flag: w_.b((g ? group_integer(*g) : hd.integer(v->name)) != 0); break;
      case DimType::Short: w_.bs(int16_t(g ? group_integer(*g) : hd.integer(v->name))); break;
      case DimType::Colour: w_.cmc(int16_t(g ? group_integer(*g) : hd.integer(v->name))); break;
      case DimType::TextStyle:
      case DimType::DimStyle: break;  // kept as handles (340 on)
    }
  }
  w_.b(false);
  ref(kHardPointer, 0);  // external reference block
  for (int16_t code : {340, 341, 342, 343, 344}) ref(kHardPointer, r.handle_at(code));
}

// What VIEW and VPORT share: the view's size, centre, target, direction,
// twist, lens, clipping, mode bits and render mode.
void DwgObjectEncoder::view_data(const Record& r, double width, int16_t target, int16_t direction, int16_t twist) {
  const double height = r.real(40);
  const int32_t mode = int32_t(r.integer(71));
  // The same code means different things in the two tables: in a VPORT group 10 is the lower left
  // corner and the centre is group 12. The callers pass the codes of target, direction and twist
  // for the same reason.
  const Point3 centre = r.point(r.kind == Kind::VPort ? 12 : 10);
  w_.bd(height);
  w_.bd(width);
  w_.rd2(centre.x, centre.y);
  point3(r.point(target));
  point3(r.point(direction, {0, 0, 1}));
  angle(r.real(twist));
  w_.bd(r.real(42, 50));
  w_.bd(r.real(43));
  w_.bd(r.real(44));
  w_.b((mode & 1) != 0);
  w_.b((mode & 2) != 0);
  w_.b((mode & 4) != 0);
  // This bit is stored inverted: a mode of 3 gives true, true, false, true. Bit 8 has no place
  // among these four; a VPORT writes it on its own after its corners.
  w_.b((mode & 16) == 0);
  w_.rc(uint8_t(r.integer(281)));
}

// The aspect ratio is turned into a width before the shared part is written: height 10 and ratio
// 1.5 give 15. After view_data come the fields only a viewport has: corners, circle sides, icon,
// grid, snap and its UCS.
void DwgObjectEncoder::vport(const Record& r) {
  entry_name(r);
  // DWG keeps the view's width where DXF gives its aspect ratio.
  view_data(r, r.real(40) * r.real(41, 1), 17, 16, 51);
  const Point3 ll = r.point(10), ur = r.point(11, {1, 1, 0});
  w_.rd2(ll.x, ll.y);
  w_.rd2(ur.x, ur.y);
  w_.b((r.integer(71) & 8) != 0);
  w_.bs(int16_t(r.integer(72, 1000)));
  w_.b(r.integer(73, 1) != 0);
  // One DXF number holds two switches, written as separate bits: the default 3 sets both, 1 only
  // the first.
  const int64_t icon = r.integer(74, 3);
  w_.b((icon & 1) != 0);
  w_.b((icon & 2) != 0);
  w_.b(r.integer(76) != 0);
  const Point3 grid = r.point(15), base = r.point(13), snap = r.point(14);
  w_.rd2(grid.x, grid.y);
  w_.b(r.integer(75) != 0);
  w_.b(r.integer(77) != 0);
  w_.bs(int16_t(r.integer(78)));
  angle(r.real(50));
  w_.rd2(base.x, base.y);
  w_.rd2(snap.x, snap.y);
  w_.b(false);
  w_.b(r.integer(65) != 0);
  point3(r.point(110));
  point3(r.point(111, {1, 0, 0}));
  point3(r.point(112, {0, 1, 0}));
  w_.bd(r.real(146));
  w_.bs(int16_t(r.integer(79)));
  ref(kHardPointer, 0);  // external reference block
  ref(kHardPointer, r.handle_at(345));
  ref(kHardPointer, r.handle_at(346));
}

void DwgObjectEncoder::view(const Record& r) {
  entry_name(r);
  view_data(r, r.real(41), 12, 11, 50);
  w_.b((r.flags() & 1) != 0);
  const bool with_ucs = r.integer(72) != 0;
  w_.b(with_ucs);
  // The UCS fields exist only when the bit before them is set, and so do the two handles below.
  // Both conditions have to stay the same, or the reader loses its place in one of the streams.
  if (with_ucs) {
    point3(r.point(110));
    point3(r.point(111, {1, 0, 0}));
    point3(r.point(112, {0, 1, 0}));
    w_.bd(r.real(146));
    w_.bs(int16_t(r.integer(79)));
  }
  ref(kHardPointer, 0);
  if (with_ucs) {
    // The base UCS (346) comes before the named one (345) here, the reverse of the order in
    // vport().
    ref(kHardPointer, r.handle_at(346));
    ref(kHardPointer, r.handle_at(345));
  }
}

void DwgObjectEncoder::ucs(const Record& r) {
  entry_name(r);
  point3(r.point(10));
  point3(r.point(11, {1, 0, 0}));
  point3(r.point(12, {0, 1, 0}));
  w_.bd(r.real(146));
  w_.bs(int16_t(r.integer(79)));
  w_.bs(int16_t(r.integer(71)));
  ref(kHardPointer, 0);
  ref(kHardPointer, r.handle_at(346));
  ref(kHardPointer, 0);
}

void DwgObjectEncoder::dictionary(const Record& r, bool with_default) {
  std::vector<std::pair<std::string_view, Handle>> entries;
  const Group* pending = nullptr;
  for (const Group& g : r.groups) {
    // A name waits for the next 350 or 360 and is used once. A handle without a name before it is
    // passed over, and a name followed by another name is dropped, so the count written below
    // covers complete pairs only.
    if (g.code == 3) pending = &g;
    if ((g.code == 350 || g.code == 360) && pending) {
      entries.emplace_back(r.text_of(*pending), g.handle);
      pending = nullptr;
    }
  }
  // DWG keeps one ownership flag for the whole dictionary where DXF marks each entry. A single 360
  // is therefore enough to make all entries hard-owned, and the reference codes below follow the
  // same flag.
  const bool hard_owner = r.integer(280) != 0 || r.find(360) != nullptr;
  w_.bl(int32_t(entries.size()));
  w_.bs(int16_t(r.integer(281)));
  w_.rc(hard_owner ? 1 : 0);
  for (const auto& [name, h] : entries) {
    w_.tv(name);
    ref(hard_owner ? kHardOwner : kSoftOwner, h);
  }
  if (with_default) ref(kHardPointer, r.handle_at(340));
}

void DwgObjectEncoder::mline_style(const Record& r) {
  w_.tv(r.text(2));
  w_.tv(r.text(3));
  int32_t flags = 0;
  // The mapping swaps bits in pairs and is its own inverse, so it holds in either direction. A
  // group 70 of 33 (1 + 32) becomes 2 + 64 = 66.
  for (const auto& s : kMlineStyleFlags)
    if (r.integer(70) & s[1]) flags |= s[0];
  w_.bs(int16_t(flags));
  w_.cmc(int16_t(r.integer(62, 256)));
  angle(r.real(51, 90));
  angle(r.real(52, 90));
  w_.rc(uint8_t(r.integer(71)));
  // The elements: offset (49), colour (62) and line type (6) each.
  const size_t first = r.index_of(71);
  // The search starts at the element count (71) because group 62 also occurs before it, as the
  // fill colour. Without a 71 there are no elements to write.
  for (size_t k = first; k < r.groups.size(); ++k) {
    const Group& g = r.groups[k];
    if (g.code != 49) continue;
    w_.bd(group_real(g));
    // An element that gives no colour or line type of its own keeps these values, 256 and the
    // BYLAYER index.
    int16_t colour = 256;
    int16_t linetype = kByLayerIndex;
    // An element's groups end at the next 49, so a colour given for one element cannot reach its
    // neighbour.
    for (size_t m = k + 1; m < r.groups.size() && r.groups[m].code != 49; ++m) {
      const Group& e = r.groups[m];
      if (e.code == 62) colour = int16_t(e.integer);
      if (e.code == 6) {
        const std::string_view name = r.text_of(e);
        if (equal_ignore_case(name, "BYBLOCK")) {
          linetype = kByBlockIndex;
        } else if (!equal_ignore_case(name, "BYLAYER")) {
          const std::vector<uint32_t>& list = d_.table(TableKind::LType).records;
          for (size_t i = 0; i < list.size(); ++i)
            if (equal_ignore_case(d_.at(list[i]).name(), name)) linetype = int16_t(i);
        }
      }
    }
    w_.cmc(colour);
    w_.bs(linetype);
  }
}

void DwgObjectEncoder::layout(const Record& r) {
  // The plot settings part: the groups after AcDbPlotSettings.
  const size_t layout_at = [&] {
    // The two parts of a LAYOUT use the same codes for different things: group 1 is the page
    // setup's name in the first and the layout's name in the second. The AcDbLayout marker divides
    // them; without one, all groups count as plot settings and the layout's own fields take their
    // defaults.
    for (size_t k = 0; k < r.groups.size(); ++k)
      if (r.groups[k].code == 100 && r.text_of(r.groups[k]) == "AcDbLayout") return k;
    return r.groups.size();
  }();
  auto plot_text = [&](int16_t code) {
    const Group* g = r.find(code);
    // find() gives the first group with the code. If that lies past the marker, the plot settings
    // lack the value and the layout's must not stand in for it.
    return g && size_t(g - r.groups.data()) < layout_at ? r.text_of(*g) : std::string_view();
  };
  auto plot_number = [&](int16_t code, double fallback) {
    const Group* g = r.find(code);
    return g && size_t(g - r.groups.data()) < layout_at ? group_real(*g) : fallback;
  };
  auto plot_integer = [&](int16_t code) { return int16_t(plot_number(code, 0)); };
  w_.tv(plot_text(1));
  w_.tv(plot_text(2));
  w_.bs(plot_integer(70));
  for (int16_t code : {40, 41, 42, 43, 44, 45}) w_.bd(plot_number(code, 0));
  w_.tv(plot_text(4));
  w_.bd(plot_number(46, 0));
  w_.bd(plot_number(47, 0));
  w_.bs(plot_integer(72));
  w_.bs(plot_integer(73));
  w_.bs(plot_integer(74));
  for (int16_t code : {48, 49, 140, 141}) w_.bd(plot_number(code, 0));
  w_.tv(plot_text(6));
  w_.bd(plot_number(142, 1));
  w_.bd(plot_number(143, 1));
  w_.tv(plot_text(7));
  w_.bs(plot_integer(75));
  w_.bd(plot_number(147, 1));
  w_.bd(plot_number(148, 0));
  w_.bd(plot_number(149, 0));
  // The layout's own part.
  auto own = [&](int16_t code) -> const Group* {
    // Searching from the marker on keeps codes of the plot settings out, such as their 40s, 70 or
    // 1.
    const size_t k = r.index_of(code, layout_at);
    return k < r.groups.size() ? &r.groups[k] : nullptr;
  };
  auto own_point = [&](int16_t code, Point3 fallback) {
    const Group* g = own(code);
    return g ? Point3{g->point[0], g->point[1], g->point[2]} : fallback;
  };
  w_.tv(own(1) ? r.text_of(*own(1)) : std::string_view());
  w_.bl(int32_t(own(71) ? own(71)->integer : 0));
  w_.bs(int16_t(own(70) ? own(70)->integer : 0));
  point3(own_point(13, {}));
  const Point3 lo = own_point(10, {}), hi = own_point(11, {420, 297, 0});
  w_.rd2(lo.x, lo.y);
  w_.rd2(hi.x, hi.y);
  point3(own_point(12, {}));
  point3(own_point(16, {1, 0, 0}));
  point3(own_point(17, {0, 1, 0}));
  w_.bd(own(146) ? group_real(*own(146)) : 0);
  w_.bs(int16_t(own(76) ? own(76)->integer : 0));
  point3(own_point(14, {}));
  point3(own_point(15, {}));
  ref(kSoftPointer, own(330) ? own(330)->handle : 0);
  ref(kSoftPointer, own(331) ? own(331)->handle : 0);
  ref(kHardPointer, own(346) ? own(346)->handle : 0);
  ref(kHardPointer, own(345) ? own(345)->handle : 0);
}

// Block records are absent because their data needs the Block as well; encode_block_header writes
// them. A place holder returns true without writing, as it has nothing beyond the common data.
bool DwgObjectEncoder::body(const Record& r) {
  switch (r.kind) {
    case Kind::Layer: layer(r); return true;
    case Kind::LType: linetype(r); return true;
    case Kind::Style: style(r); return true;
    case Kind::AppId: appid(r); return true;
    case Kind::DimStyle: dimstyle(r); return true;
    case Kind::VPort: vport(r); return true;
    case Kind::View: view(r); return true;
    case Kind::Ucs: ucs(r); return true;
    case Kind::Dictionary: dictionary(r, false); return true;
    case Kind::DictionaryWithDefault: dictionary(r, true); return true;
    case Kind::PlaceHolder: return true;
    case Kind::MLineStyle: mline_style(r); return true;
    case Kind::Layout: layout(r); return true;
    default: return false;
  }
}

std::vector<uint8_t> DwgObjectEncoder::encode(const Record& r, int16_t type) {
  begin(r, type);
  common_object(r);
  body(r);
  return end();
}

std::vector<uint8_t> DwgObjectEncoder::encode_control(const Record& r, TableKind t, int16_t type) {
  begin(r, type);
  common_object(r);
  control(t);
  return end();
}

std::vector<uint8_t> DwgObjectEncoder::encode_block_header(const Record& r, const Block* block) {
  begin(r, 49);
  common_object(r);
  block_header(r, block);
  return end();
}

// BLOCK (with the block's name) and ENDBLK: those of the spaces marked as
// model or paper space, the others naming their block record.
std::vector<uint8_t> DwgObjectEncoder::encode_block_entity(const Record& r, const Block& block) {
  begin(r, r.kind == Kind::Block ? 4 : 5);
  // The neighbours stay null, since BLOCK and ENDBLK stand outside the linked list of the block's
  // entities.
  DwgEntityPlace place;
  place.mode = block.model_space ? 2 : block.paper_space ? 1 : 0;
  common_entity(r, place);
  if (r.kind == Kind::Block) w_.tv(block.name);
  return end();
}

// The block may be null when no Block names this record; its flags are then 0 and its base point,
// path and entity handles empty, but each field is still written.
void DwgObjectEncoder::block_header(const Record& r, const Block* block) {
  entry_name(r);
  const int32_t flags = block ? block->flags : 0;
  w_.b((flags & 1) != 0);
  w_.b((flags & 2) != 0);
  w_.b((flags & 4) != 0);
  w_.b((flags & 8) != 0);
  w_.b(block && block->unloaded);
  Point3 base;
  std::string_view path;
  // Base point and path are taken from the first entity of the list, which is expected to be the
  // BLOCK.
  if (block && !block->entities.empty()) {
    const Record& begin_record = d_.at(block->entities.front());
    base = begin_record.point(10);
    path = begin_record.text(1);
  }
  point3(base);
  w_.tv(path);
  w_.rc(0);  // no inserts listed
  w_.tv({});  // description
  w_.bl(0);   // no preview
  ref(kHardPointer, 0);  // external reference block
  // The list's entities: BLOCK and ENDBLK apart, sub-entities through their parents.
  Handle first = 0, last = 0, begin_h = 0, end_h = 0;
  if (block) {
    for (uint32_t i : block->entities) {
      const Record& e = d_.at(i);
      if (e.kind == Kind::Block) begin_h = e.handle;
      else if (e.kind == Kind::EndBlk) end_h = e.handle;
      else if (e.kind != Kind::Vertex && e.kind != Kind::Attrib && e.kind != Kind::SeqEnd) {
        // For a list of BLOCK, LINE, INSERT, ATTRIB, SEQEND, ENDBLK the first handle is the LINE's
        // and the last the INSERT's.
        if (!first) first = e.handle;
        last = e.handle;
      }
    }
  }
  ref(kHardOwner, begin_h);
  // External references (4) and overlays (8) have no first and last handle. The reader decides by
  // the same flags, so null handles in their place would shift the ENDBLK and layout handles.
  if (!(flags & 12)) {
    ref(kSoftPointer, first);
    ref(kSoftPointer, last);
  }
  ref(kHardOwner, end_h);
  ref(kHardPointer, r.handle_at(340));
}

namespace {

// A value that DXF holds but the field DWG keeps it in does not (a byte
// where DXF has a short, a count of bytes): the error names record and group.
WriteStatus dwg_field_fault(const Record& r) {
  auto fault = [&](int16_t code, int64_t value, const char* field) {
    WriteStatus s;
    s.error = WriteError::BadValue;
    char handle[24];
    std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(r.handle));
    s.message = r.type + " " + handle;
    TableKind t{};
    if (table_of_kind(r.kind, t)) s.message += " \"" + std::string(r.name()) + "\"";
    s.message += " group " + std::to_string(code) + ": the value " + std::to_string(value) + " does not fit the DWG " +
                 field;
    return s;
  };
  auto byte_group = [&](int16_t code) -> WriteStatus {
    const Group* g = r.find(code);
    // Only numbers from 0 to 255 pass, since the encoder narrows them to a byte without a check of
    // its own. An absent group passes too.
    if (g && g->type != ValueType::Text && (group_integer(*g) < 0 || group_integer(*g) > 255))
      return fault(code, group_integer(*g), "field of one byte");
    return {};
  };
  switch (r.kind) {
    case Kind::Vertex:
    case Kind::Attrib: return byte_group(70);
    case Kind::Style: return byte_group(71);
    case Kind::LType: {
      if (WriteStatus s = byte_group(72); !s.ok()) return s;
      int64_t dashes = 0;
      for (const Group& g : r.groups) dashes += g.code == 49;
      // The dashes are counted by their 49 groups because that is the number the encoder writes,
      // but the message names 73, DXF's count. Unchecked, 300 dashes would be stored as 44.
      if (dashes > 255) return fault(73, dashes, "count of dashes (one byte)");
      return {};
    }
    default: return {};
  }
}

}  // namespace

// Appends each object as a pair of handle and bytes: tables first, then the blocks' entities, then
// the remaining objects. It stops at the first record that cannot be written, leaving in the
// output what was encoded before, so the output is complete only when the status is good.
WriteStatus dwg_objects(const Drawing& d, std::vector<std::pair<uint64_t, std::vector<uint8_t>>>& out) {
  DwgObjectEncoder enc(d);
  auto refuse = [&](const Record& r) {
    WriteStatus s;
    s.error = WriteError::NotWritable;
    char handle[24];
    std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(r.handle));
    s.message = std::string(write_error_text(int32_t(s.error))) + ": " + r.type + " (handle " + handle + ")";
    return s;
  };
  // Tables: each control, then its records.
  for (const TableTypes& tt : kTableTypes) {
    const Table& table = d.table(tt.table);
    if (table.control == kNone) continue;
    const Record& c = d.at(table.control);
    // Controls are written by a pass of their own (their body is the list).
    out.emplace_back(c.handle, enc.encode_control(c, tt.table, tt.control));
    for (uint32_t i : table.records) {
      const Record& r = d.at(i);
      if (!is_written_table_record(r)) continue;
      if (WriteStatus fault = dwg_field_fault(r); !fault.ok()) return fault;
      if (tt.table == TableKind::BlockRecord) {
        const Block* block = nullptr;
        for (const Block& b : d.blocks)
          if (b.record == i) block = &b;
        out.emplace_back(r.handle, enc.encode_block_header(r, block));
        continue;
      }
      out.emplace_back(r.handle, enc.encode(r, tt.record));
    }
  }
  // Each block's list: its entities linked to their neighbours; the
  // vertices and attributes, with their SEQEND, named by their parent and
  // linked among themselves.
  for (const Block& b : d.blocks) {
    const uint8_t mode = b.model_space ? 2 : b.paper_space ? 1 : 0;
    // Holds positions in the block's list rather than handles: the gap between two positions is
    // where an entity's sub-entities lie. With an INSERT at 1, its ATTRIBs at 2 and 3, SEQEND at 4
    // and a LINE at 5, it holds 1 and 5.
    std::vector<size_t> top;
    for (size_t k = 0; k < b.entities.size(); ++k) {
      const Kind kind = d.at(b.entities[k]).kind;
      if (kind != Kind::Block && kind != Kind::EndBlk && kind != Kind::Vertex && kind != Kind::Attrib &&
          kind != Kind::SeqEnd)
        top.push_back(k);
    }
    for (uint32_t i : b.entities) {
      const Record& r = d.at(i);
      if (r.kind == Kind::Block || r.kind == Kind::EndBlk) out.emplace_back(r.handle, enc.encode_block_entity(r, b));
    }
    for (size_t t = 0; t < top.size(); ++t) {
      const size_t k = top[t];
      const Record& r = d.at(b.entities[k]);
      DwgEntityPlace place;
      place.mode = mode;
      place.prev = t > 0 ? d.at(b.entities[top[t - 1]]).handle : 0;
      place.next = t + 1 < top.size() ? d.at(b.entities[top[t + 1]]).handle : 0;
      // The sub-entities up to the next entity of the list.
      const size_t end = t + 1 < top.size() ? top[t + 1] : b.entities.size();
      std::vector<const Record*> children;
      for (size_t c = k + 1; c < end; ++c) {
        const Record& child = d.at(b.entities[c]);
        if (child.kind == Kind::Vertex || child.kind == Kind::Attrib || child.kind == Kind::SeqEnd)
          children.push_back(&child);
      }
      for (const Record* c : children) {
        // The SEQEND has a field of its own in the parent, so it must not become the last child.
        if (c->kind == Kind::SeqEnd) {
          place.seqend = c->handle;
        } else {
          if (!place.first_child) place.first_child = c->handle;
          place.last_child = c->handle;
        }
      }
      if (WriteStatus fault = dwg_field_fault(r); !fault.ok()) return fault;
      std::vector<uint8_t> bytes = enc.encode_entity(r, place);
      if (bytes.empty()) return refuse(r);
      out.emplace_back(r.handle, std::move(bytes));
      for (size_t c = 0; c < children.size(); ++c) {
        // The mode stays 0, so a sub-entity names its owner by handle. The SEQEND is in the same
        // chain: it is the next neighbour of the last vertex or attribute.
        DwgEntityPlace sub;
        sub.prev = c > 0 ? children[c - 1]->handle : 0;
        sub.next = c + 1 < children.size() ? children[c + 1]->handle : 0;
        if (WriteStatus fault = dwg_field_fault(*children[c]); !fault.ok()) return fault;
        std::vector<uint8_t> child = enc.encode_entity(*children[c], sub);
        if (child.empty()) return refuse(*children[c]);
        out.emplace_back(children[c]->handle, std::move(child));
      }
    }
  }
  for (uint32_t i : d.objects) {
    const Record& r = d.at(i);
    int16_t type = 0;
    switch (r.kind) {
      case Kind::Dictionary: type = 42; break;
      case Kind::MLineStyle: type = 73; break;
      case Kind::Layout: type = enc.class_type("LAYOUT"); break;
      case Kind::DictionaryWithDefault: type = enc.class_type("ACDBDICTIONARYWDFLT"); break;
      case Kind::PlaceHolder: type = enc.class_type("ACDBPLACEHOLDER"); break;
      default: break;
    }
    // Type 0 means either a kind with no case above or a class the drawing's class list does not
    // hold. The three kinds numbered by class_type can be written only if their class is in that
    // list.
    if (type == 0) return refuse(r);
    out.emplace_back(r.handle, enc.encode(r, type));
  }
  return {};
}

}  // namespace dwgkit
