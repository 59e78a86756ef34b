// DWG text entities, as DXF writes them: TEXT, ATTRIB, ATTDEF (with the
// multi-line text they may embed from 2018 on), MTEXT.
#include "dwgkit/dwg_object_decoder.h"

namespace dwgkit {

// The data TEXT, ATTRIB and ATTDEF share; DXF gives the vertical alignment
// as 73 in TEXT and as 74 in attributes (whose 73 is the field length), and
// the style by name.
void DwgObjectDecoder::text_common(Record& r, int16_t vertical_code) {
  double elevation = 0, x = 0, y = 0, ax = 0, ay = 0;
  double thickness = 0, oblique = 0, rotation = 0, height = 0, width = 1;
  int32_t generation = 0, horizontal = 0, vertical = 0;
  bool has_alignment = true;
  std::string text;
  if (r13_14()) {
    elevation = main_.bd();
    main_.rd2(x, y);
    main_.rd2(ax, ay);
    extrusion(r, main_.bd3());
    thickness = main_.bd();
    oblique = main_.bd();
    rotation = main_.bd();
    height = main_.bd();
    width = main_.bd();
    text = main_.tv();
    generation = main_.bs();
    horizontal = main_.bs();
    vertical = main_.bs();
  } else {
    const uint8_t data = main_.rc();  // bits set for the values left at their defaults
    if (!(data & 0x01)) elevation = main_.rd();
    main_.rd2(x, y);
    if (!(data & 0x02)) {
      ax = main_.dd(x);
      ay = main_.dd(y);
    } else {
      has_alignment = false;
    }
    extrusion(r);
    thickness = main_.bt();
    if (!(data & 0x04)) oblique = main_.rd();
    if (!(data & 0x08)) rotation = main_.rd();
    height = main_.rd();
    if (!(data & 0x10)) width = main_.rd();
    text = main_.tv();
    if (!(data & 0x20)) generation = main_.bs();
    if (!(data & 0x40)) horizontal = main_.bs();
    if (!(data & 0x80)) vertical = main_.bs();
  }
  const Handle style = ref();
  r.add_text(100, "AcDbText");
  if (thickness != 0) r.add_real(39, thickness);
  r.add_point(10, x, y, elevation);
  r.add_real(40, height);
  r.add_text(1, text);
  if (rotation != 0) add_angle(r, 50, rotation);
  if (width != 1) r.add_real(41, width);
  if (oblique != 0) add_angle(r, 51, oblique);
  add_name(r, 7, style);
  if (generation != 0) r.add_integer(71, generation);
  if (horizontal != 0) r.add_integer(72, horizontal);
  if (has_alignment && (horizontal != 0 || vertical != 0)) r.add_point(11, ax, ay, elevation);
  if (vertical_code == 73) r.add_text(100, "AcDbText");
  if (vertical != 0) r.add_integer(vertical_code, vertical);
}

// The attribute's own data after its text; an ATTDEF's prompt follows.
void DwgObjectDecoder::attribute_common(Record& r, bool definition) {
  int32_t kind = 1;  // 1 single line, 2 multi-line, 4 constant multi-line
  const int32_t version = r2010_plus() ? main_.rc() : 0;
  if (r2018_plus()) kind = main_.rc();
  Record embedded;
  const size_t names_before = pending_names_.size();
  if (kind == 2 || kind == 4) {
    DwgDecoded scratch;
    entity_mode(embedded, scratch);
    mtext_body(embedded);
    const int32_t annotative = main_.bs();
    if (annotative > 0) {
      if (!fits(annotative, main_, 8)) return;
      main_.set_position(main_.position() + uint64_t(annotative) * 8);
      ref();  // registered application
      main_.bs();
    }
  }
  const std::string tag = main_.tv();
  const int32_t field_length = main_.bs();
  const int32_t flags = main_.rc();
  const bool locked = r2007_plus() && main_.b();
  std::string prompt;
  if (definition) {
    if (r2010_plus()) main_.rc();  // version again
    prompt = main_.tv();
  }
  // The text part's vertical alignment (74) comes after the tag in DXF.
  Group vertical;
  const bool has_vertical = !r.groups.empty() && r.groups.back().code == 74;
  if (has_vertical) {
    vertical = r.groups.back();
    r.groups.pop_back();
  }
  r.add_text(100, definition ? "AcDbAttributeDefinition" : "AcDbAttribute");
  if (r2010_plus()) r.add_integer(280, version);
  if (definition) r.add_text(3, prompt);
  r.add_text(2, tag);
  r.add_integer(70, flags);
  if (field_length != 0) r.add_integer(73, field_length);
  if (has_vertical) r.groups.push_back(vertical);
  if (locked) r.add_integer(280, 1);
  if (kind == 2 || kind == 4) {
    // DXF repeats the text's alignment point before the embedded text.
    const Point3 alignment = r.point(11, r.point(10));
    r.add_integer(71, kind);
    r.add_integer(72, 0);
    add_point(r, 11, alignment);
    r.add_text(101, "Embedded Object");
    // The embedded text's groups follow; its names are filled in there.
    const uint32_t base = uint32_t(r.groups.size());
    append_groups(r, embedded);
    for (size_t i = names_before; i < pending_names_.size(); ++i)
      if (!pending_names_[i].xdata) pending_names_[i].group += base;
  }
}

// MTEXT from its insertion point on.
void DwgObjectDecoder::mtext_body(Record& r) {
  const Point3 at = point3();
  extrusion(r, main_.bd3());
  const Point3 direction = point3();
  const double width = main_.bd();
  const double rect_height = r2007_plus() ? main_.bd() : 0;
  const double height = main_.bd();
  const int32_t attachment = main_.bs();
  const int32_t drawing_direction = main_.bs();
  const double extents_height = main_.bd();
  const double extents_width = main_.bd();
  const std::string text = main_.tv();
  const Handle style = ref();
  int32_t spacing_style = 1;
  double spacing = 1;
  if (r2000_plus()) {
    spacing_style = main_.bs();
    spacing = main_.bd();
    main_.b();
  }
  int32_t background = 0;
  double background_scale = 1.5;
  DwgColor background_colour;
  int32_t background_transparency = 0;
  if (r2004_plus()) {
    background = main_.bl();
    if ((background & 1) || (r2018_plus() && (background & 0x10))) {
      background_scale = main_.bd();
      background_colour = main_.cmc();
      background_transparency = main_.bl();
    }
  }
  r.add_text(100, "AcDbMText");
  add_point(r, 10, at);
  r.add_real(40, height);
  r.add_real(41, width);
  if (r2007_plus()) r.add_real(46, rect_height);
  // The extents of the text as drawn (DXF's optional 42 and 43): a leader
  // that stores no text width of its own measures its text by them.
  r.add_real(42, extents_width);
  r.add_real(43, extents_height);
  r.add_integer(71, attachment);
  r.add_integer(72, drawing_direction);
  // DXF splits the text into chunks of 250 (3) and the rest (1); one group here.
  r.add_text(1, text);
  add_name(r, 7, style);
  add_point(r, 11, direction);
  if (r2000_plus()) {
    r.add_integer(73, spacing_style);
    r.add_real(44, spacing);
  }
  if (background != 0) {
    r.add_integer(90, background);
    r.add_integer(63, colour_number(background_colour));
    if (background_colour.has_rgb)
      r.add_integer(421, background_colour.rgb & 0xFFFFFF);
    r.add_real(45, background_scale);
    r.add_integer(441, background_transparency);
  }
  if (!r2018_plus()) return;
  // 2018: column data of a text that is not annotative (not in the groups the
  // reader takes): read past.
  if (!main_.b()) return;  // annotative: nothing more
  main_.bs();
  main_.b();
  ref();
  main_.bl();
  point3();
  point3();
  for (int i = 0; i < 4; ++i) main_.bd();
  const int32_t columns = main_.bs();
  if (columns == 0) return;
  const int32_t count = main_.bl();
  main_.bd();
  main_.bd();
  const bool auto_height = main_.b();
  main_.b();
  if (!auto_height && columns == 2 && count > 0) {
    if (!fits(count, main_, 2)) return;
    for (int32_t i = 0; i < count; ++i) main_.bd();
  }
}

bool DwgObjectDecoder::text_entity(Record& r, DwgDecoded&) {
  switch (r.kind) {
    case Kind::Text: text_common(r, 73); return true;
    case Kind::Attrib:
      text_common(r, 74);
      attribute_common(r, false);
      return true;
    case Kind::AttDef:
      text_common(r, 74);
      attribute_common(r, true);
      return true;
    case Kind::MText: mtext_body(r); return true;
    default: return false;
  }
}

}  // namespace dwgkit
