// The DWG DIMSTYLE record, as DXF writes it: every dimension variable under
// its DXF group code (DXF leaves out those at their defaults; the kit gives
// them all), the blocks, text style and line types as handles.
#include <algorithm>

#include "dwgkit/dwg_object_decoder.h"
#include "dwgkit/text_utils.h"

namespace dwgkit {
namespace {

// Groups collected in the order the file stores them, written in the order
// of their codes as DXF writes them.
struct DimGroups {
  Record scratch;
  void real(int16_t code, double v) { scratch.add_real(code, v); }
  void integer(int16_t code, int64_t v) { scratch.add_integer(code, v); }
  void flag(int16_t code, bool v) { scratch.add_integer(code, v ? 1 : 0); }
  void text(int16_t code, const std::string& v) { scratch.add_text(code, v); }
  void handle(int16_t code, Handle v) {
    if (v) scratch.add_handle(code, v);
  }
  void into(Record& r) {
    std::stable_sort(scratch.groups.begin(), scratch.groups.end(),
                     [](const Group& a, const Group& b) { return a.code < b.code; });
    append_groups(r, scratch);
  }
};

}  // namespace

void DwgObjectDecoder::dimension_style(Record& r) {
  int32_t flags = 0;
  const std::string name = table_entry_name(flags);
  DimGroups v;
  auto colour = [&](int16_t code) { v.integer(code, r2000_plus() ? colour_number(main_.cmc()) : main_.bs()); };
  if (r13_14()) {
    for (int16_t code : {71, 72, 73, 74, 75, 76}) v.flag(code, main_.b());  // DIMTOL, DIMLIM, DIMTIH, DIMTOH, DIMSE1, DIMSE2
    v.flag(170, main_.b());  // DIMALT
    v.flag(172, main_.b());  // DIMTOFL
    v.flag(173, main_.b());  // DIMSAH
    v.flag(174, main_.b());  // DIMTIX
    v.flag(175, main_.b());  // DIMSOXD
    v.integer(171, main_.rc());  // DIMALTD
    v.integer(78, main_.rc());   // DIMZIN
    v.flag(281, main_.b());  // DIMSD1
    v.flag(282, main_.b());  // DIMSD2
    v.integer(283, main_.rc());  // DIMTOLJ
    v.integer(280, main_.rc());  // DIMJUST
    v.integer(287, main_.rc());  // DIMFIT
    v.flag(288, main_.b());  // DIMUPT
    v.integer(284, main_.rc());  // DIMTZIN
    v.integer(285, main_.rc());  // DIMALTZ
    v.integer(286, main_.rc());  // DIMALTTZ
    v.integer(77, main_.rc());   // DIMTAD
    v.integer(270, main_.bs());  // DIMUNIT
    v.integer(275, main_.bs());  // DIMAUNIT
    v.integer(271, main_.bs());  // DIMDEC
    v.integer(272, main_.bs());  // DIMTDEC
    v.integer(273, main_.bs());  // DIMALTU
    v.integer(274, main_.bs());  // DIMALTTD
    for (int16_t code : {40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 142, 143, 144, 145, 146, 147})
      v.real(code, main_.bd());
    v.text(3, main_.tv());  // DIMPOST
    v.text(4, main_.tv());  // DIMAPOST
    v.text(5, main_.tv());  // DIMBLK by name
    v.text(6, main_.tv());  // DIMBLK1
    v.text(7, main_.tv());  // DIMBLK2
    colour(176);
    colour(177);
    colour(178);
  } else {
    v.text(3, main_.tv());
    v.text(4, main_.tv());
    for (int16_t code : {40, 41, 42, 43, 44, 45, 46, 47, 48}) v.real(code, main_.bd());
    if (r2007_plus()) {
      v.real(49, main_.bd());  // DIMFXL
      v.real(50, main_.bd() * kDegreesPerRadian);  // DIMJOGANG
      v.integer(69, main_.bs());  // DIMTFILL
      const int16_t fill = colour_number(main_.cmc());  // DIMTFILLCLR
      if (fill != 0) v.integer(70, fill);
    }
    for (int16_t code : {71, 72, 73, 74, 75, 76}) v.flag(code, main_.b());
    v.integer(77, main_.bs());
    v.integer(78, main_.bs());
    v.integer(79, main_.bs());
    if (r2007_plus()) v.integer(90, main_.bs());  // DIMARCSYM
    for (int16_t code : {140, 141, 142, 143, 144, 145, 146, 147, 148}) v.real(code, main_.bd());
    v.flag(170, main_.b());
    v.integer(171, main_.bs());
    v.flag(172, main_.b());
    v.flag(173, main_.b());
    v.flag(174, main_.b());
    v.flag(175, main_.b());
    colour(176);
    colour(177);
    colour(178);
    for (int16_t code : {179, 271, 272, 273, 274, 275, 276, 277, 278, 279, 280}) v.integer(code, main_.bs());
    v.flag(281, main_.b());
    v.flag(282, main_.b());
    for (int16_t code : {283, 284, 285, 286}) v.integer(code, main_.bs());
    v.flag(288, main_.b());
    v.integer(289, main_.bs());
    if (r2007_plus()) v.flag(290, main_.b());  // DIMFXLON
    if (r2010_plus()) {
      v.flag(295, main_.b());  // DIMTXTDIRECTION
      main_.bd();              // DIMALTMZF
      main_.tv();              // DIMALTMZS
      main_.bd();              // DIMMZF
      main_.tv();              // DIMMZS
    }
    v.integer(371, main_.bs());
    v.integer(372, main_.bs());
  }
  main_.b();
  ref();  // external reference block
  v.handle(340, ref());
  if (r2000_plus()) {
    for (int16_t code : {341, 342, 343, 344}) v.handle(code, ref());
  }
  if (r2007_plus()) {
    for (int16_t code : {345, 346, 347}) v.handle(code, ref());
  }
  add_table_record_head(r, "AcDbDimStyleTableRecord", name, flags);
  v.into(r);
}

// R13 and R14 name a dimension style's arrow blocks (DIMBLK, DIMBLK1,
// DIMBLK2 as 5, 6, 7); DXF gives the blocks' handles (342, 343, 344).
void DwgObjectDecoder::r14_arrow_blocks() {
  for (uint32_t i : d_.table(TableKind::DimStyle).records) {
    Record& r = d_.at(i);
    std::vector<Group> kept;
    std::vector<Group> handles;
    for (const Group& g : r.groups) {
      if (g.code < 5 || g.code > 7 || g.type != ValueType::Text) {
        kept.push_back(g);
        continue;
      }
      const std::string_view name = r.text_of(g);
      // The arrow's name, its block's with the leading "_" ("BOXBLANK": "_BoxBlank").
      for (const Block& b : d_.blocks)
        if (!name.empty() && (equal_ignore_case(b.name, name) ||
                              (b.name.size() == name.size() + 1 && b.name[0] == '_' &&
                               equal_ignore_case(std::string_view(b.name).substr(1), name)))) {
          Group h;
          h.code = int16_t(342 + (g.code - 5));
          h.type = ValueType::Handle;
          h.handle = d_.at(b.record).handle;
          handles.push_back(h);
        }
    }
    // In the order of their codes, before 371 and 372 as DXF writes them.
    auto at = kept.begin();
    while (at != kept.end() && !(at->code > 344 && at->code != 1001)) ++at;
    kept.insert(at, handles.begin(), handles.end());
    r.groups = std::move(kept);
  }
}

}  // namespace dwgkit
