// The dimension-style values that leaders and tolerances use: from the
// DIMSTYLE record the entity names, else from the drawing header, and the
// overrides a drawing stores in an entity's extended data.
#include <strings.h>

#include <cmath>
#include <cstdlib>

#include "dwgread/dimensions.h"
#include "dwgread/kit_session.h"

namespace {

// Text is read as hexadecimal, so "A3" gives 163; text that does not start with a hex number, and
// other value types, give 0.
dwgkit::Handle handle_of(const dwgkit::Record& r, const dwgkit::Group& g) {
  if (g.type == dwgkit::ValueType::Handle) return g.handle;
  if (g.type == dwgkit::ValueType::Text) return std::strtoull(std::string(r.text_of(g)).c_str(), nullptr, 16);
  return 0;
}

// The header gives the text style and arrow blocks by name only, so the handles stay 0 here.
DimStyleValues header_values(const dwgkit::Drawing& d) {
  const dwgkit::Header& h = d.header;
  DimStyleValues v;
  v.dimscale = h.real("$DIMSCALE", 1.0);
  v.dimasz = h.real("$DIMASZ", 0.18);
  v.dimtxt = h.real("$DIMTXT", 0.18);
  v.dimgap = h.real("$DIMGAP", 0.09);
  v.dimsah = int32_t(h.integer("$DIMSAH", 0));
  v.dimtad = int32_t(h.integer("$DIMTAD", 0));
  v.dimclrd = int32_t(h.integer("$DIMCLRD", 0));
  v.dimclrt = int32_t(h.integer("$DIMCLRT", 0));
  v.dimtxsty_name = std::string(h.text("$DIMTXSTY"));
  v.dimblk_name = std::string(h.text("$DIMBLK"));
  v.dimblk1_name = std::string(h.text("$DIMBLK1"));
  v.dimldrblk_name = std::string(h.text("$DIMLDRBLK"));
  return v;
}

// The block header handle of a block name; 0 when the drawing has none.
dwgkit::Handle block_handle_by_name(const std::string& name) {
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr || name.empty()) return 0;
  const dwgkit::Block* b = d->block_by_name(name);
  // A block without a header record counts as missing, since the handle is taken from that record.
  return b != nullptr && b->record != dwgkit::kNone ? d->at(b->record).handle : 0;
}

}  // namespace

// Other values, 0 included, pass through unchanged.
int32_t dimension_colour(int32_t colour) { return colour == 256 ? -1 : colour; }

// Without an open drawing the struct's own defaults come back.
DimStyleValues dimension_style_values(const dwgkit::Record& entity) {
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr) return DimStyleValues{};
  const dwgkit::Record* s = d->find_by_name(dwgkit::TableKind::DimStyle, entity.text(3));
  if (s == nullptr) return header_values(*d);
  DimStyleValues v;
  // A group the style lacks takes the fixed default, not the header's value: a style without group
  // 40 has scale 1 even where $DIMSCALE is 2.
  v.dimscale = s->real(40, 1.0);
  v.dimasz = s->real(41, 0.18);
  v.dimtxt = s->real(140, 0.18);
  v.dimgap = s->real(147, 0.09);
  v.dimsah = int32_t(s->integer(173, 0));
  v.dimtad = int32_t(s->integer(77, 0));
  v.dimclrd = int32_t(s->integer(176, 0));
  v.dimclrt = int32_t(s->integer(178, 0));
  // A style refers to its text style and blocks by handle; the name fields stay empty.
  v.dimtxsty = s->handle_at(340);
  v.dimldrblk = s->handle_at(341);
  v.dimblk = s->handle_at(342);
  v.dimblk1 = s->handle_at(343);
  v.dimblk2 = s->handle_at(344);
  return v;
}

// Walks the extended data in three stages: find the ACAD section, find its DSTYLE marker, then
// read pairs of a 1070 group holding a code and the group holding its value. So 1070 with 341
// followed by handle A3 replaces dimldrblk and sets its flag. Groups such as the 1002 braces are
// passed over.
void read_dstyle_overrides(const dwgkit::Record& e, const DimStyleValues& style, DstyleOverrides& out) {
  // out is cleared before style is copied, so style must not refer to out.values.
  out = DstyleOverrides{};
  out.values = style;
  DimStyleValues& v = out.values;
  bool in_acad = false;
  for (size_t i = 0; i < e.xdata.size(); ++i) {
    const dwgkit::Group& g = e.xdata[i];
    if (g.code == 1001) {
      in_acad = strcasecmp(std::string(e.text_of(g)).c_str(), "ACAD") == 0;
      continue;
    }
    if (!in_acad) continue;
    if (!out.present) {
      if (g.code == 1000 && strcasecmp(std::string(e.text_of(g)).c_str(), "DSTYLE") == 0) out.present = true;
      continue;
    }
    if (g.code != 1070 || i + 1 >= e.xdata.size()) continue;
    const int64_t code = dwgkit::group_integer(g);
    // Stepping over the value keeps an integer value, itself a 1070 group, from being taken for
    // the next code: 1070 176, 1070 3 sets dimclrd to 3.
    const dwgkit::Group& value = e.xdata[++i];
    if (value.code == 1001) {  // a group code without its value
      // Steps back so that the loop sees the 1001 group and updates in_acad.
      --i;
      continue;
    }
    const double real = value.type == dwgkit::ValueType::Text ? 0.0 : dwgkit::group_real(value);
    const int32_t integer = value.type == dwgkit::ValueType::Text ? 0 : int32_t(dwgkit::group_integer(value));
    // The whole pair is dropped: the style's value stays and no flag is set.
    if (!std::isfinite(real)) continue;
    switch (code) {
      case 5:
      case 6:
      case 7: {
        // The name is cut before the lookup, so a longer one is searched for by its first 40
        // characters.
        std::string name(e.text_of(value).substr(0, 40));
        if (value.type != dwgkit::ValueType::Text) name.clear();
        const dwgkit::Handle h = block_handle_by_name(name);
        if (code == 5) {
          out.blk_name = name;
          // The name is kept even when no block matches, but the style's handle is then left in
          // place and the flag stays false.
          if (h != 0) out.dimblk = true, v.dimblk = h;
        } else if (code == 6) {
          out.blk1_name = name;
          if (h != 0) out.dimblk1 = true, v.dimblk1 = h;
        } else {
          out.blk2_name = name;
          if (h != 0) out.dimblk2 = true, v.dimblk2 = h;
        }
        break;
      }
      case 40:
        // A scale of 0 counts as 1, so sizes multiplied by it do not vanish.
        v.dimscale = std::fabs(real) < 1e-10 ? 1.0 : real;
        out.dimscale = true;
        break;
      case 41:
        v.dimasz = real;
        out.dimasz = true;
        break;
      case 140:
        // A text height near 0 is ignored and the style's height stays, whereas an arrow size of 0
        // above is accepted.
        if (std::fabs(real) > 1e-6) {
          v.dimtxt = real;
          out.dimtxt = true;
        }
        break;
      case 147:
        v.dimgap = real;
        out.dimgap = true;
        break;
      // This override has no flag of its own; it shows only in the values.
      case 77: v.dimtad = integer; break;
      case 173:
        v.dimsah = integer;
        out.dimsah = true;
        break;
      case 176:
        v.dimclrd = integer;
        out.dimclrd = true;
        break;
      case 178:
        v.dimclrt = integer;
        out.dimclrt = true;
        break;
      case 340:
        // The handle overrides from here on set their flag whatever the handle, so a 0 replaces
        // the style's handle too.
        v.dimtxsty = handle_of(e, value);
        out.dimtxsty = true;
        break;
      case 341:
        v.dimldrblk = handle_of(e, value);
        out.dimldrblk = true;
        break;
      case 342:
        // Codes 342 to 344 fill the same fields as the names under 5 to 7, so the later pair in
        // the data wins.
        v.dimblk = handle_of(e, value);
        out.dimblk = true;
        break;
      case 343:
        v.dimblk1 = handle_of(e, value);
        out.dimblk1 = true;
        break;
      case 344:
        v.dimblk2 = handle_of(e, value);
        out.dimblk2 = true;
        break;
      default: break;
    }
  }
}
