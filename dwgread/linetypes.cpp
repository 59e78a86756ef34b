// The drawing's line types into the engine's line-type table: each LTYPE's
// dash elements become a pattern of fractions of its length, and the reader
// lists every name with its engine index.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "dwgkit/kit.h"
#include "dwgkit/text_utils.h"
#include "dwgread/kit_session.h"
#include "dwgread/reader_progress.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/text_fonts.h"
#include "dwgread/upcalls.h"
#include "runtime/ini.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"
#include "text/line_types.h"

namespace {

constexpr size_t kMaxLinetypes = 120;
constexpr size_t kMaxElements = 13;
constexpr size_t kMaxValues = 12;

std::vector<ReaderLinetype> linetypes;

struct ScaledLinetype {
  double scale = 1;
  int32_t base = 0;
  int32_t index = 0;
};
std::vector<ScaledLinetype> scaled;

// The last lookup (the same name again gives the same result).
std::string last_name;
// The name being looked up, upper-cased into a buffer kept between calls:
// entity after entity asks for a line type, mostly the last one again.
std::string lookup_name;
int32_t last_index = 0;
dwgkit::Handle entity_linetype = 0;
// The entity line type of the last lookup that went by it, in the drawing
// that held it: while no other lookup came between, entity after entity of
// that line type gives the last result without the table and the name.
struct LastByHandle {
  bool valid = false;
  const dwgkit::Drawing* drawing = nullptr;
  dwgkit::Handle handle = 0;
};
LastByHandle last_by_handle;

// The names under which an edit file read now holds the engine's line types
// 1 to 8 (entry 0 unused): the writer's names, or those that keys "1" to "8"
// of [Linetypes] in dxf6.ini give them instead (the first field, in capitals
// and cut to 31 characters as the writer cuts it). Set at each read of the
// line types; other drawings keep every name they define.
std::array<std::string, std::size(kEditFileLinetypeNames)> edit_file_linetype_names;

void set_edit_file_linetype_names() {
  for (std::string& n : edit_file_linetype_names) n.clear();
  if (reader_read.caller_named == 0) return;
  for (size_t k = 1; k < edit_file_linetype_names.size(); ++k) edit_file_linetype_names[k] = kEditFileLinetypeNames[k];
  if (dxf_ini_path().empty()) return;
  ini_set_file(dxf_ini_path().c_str());
  ini_set_section("Linetypes");
  for (int32_t k = 1; k < int32_t(edit_file_linetype_names.size()); ++k) {
    char text[1027];
    ini_get_string_n(k, "0", text, sizeof text);
    std::string name(text);
    if (name == "0") continue;
    name = dwgkit::upper_case(name.substr(0, name.find(','))).substr(0, 31);
    if (!name.empty()) edit_file_linetype_names[size_t(k)] = name;
  }
}

// A complex element of a line type: a text or a shape along the line.
struct ComplexElement {
  bool present = false;
  int32_t font = 0;  // the engine font of its style; 0 the default font
  int32_t text_start = 0, text_length = 0;
  double along = 0, across = 0, scale = 0;
  double turn = 0;  // degrees counter-clockwise from the line
  bool is_text = false;
};

// Adds the line type to the engine and to the reader's list.
void add_linetype(const std::string& name, const std::vector<double>& elements, double pattern_length,
                  const std::vector<ComplexElement>& complex, const std::string& texts, double ltscale) {
  const std::string upper_name = dwgkit::upper_case(name);
  if (upper_name == "CONTINUOUS" || upper_name == "BYBLOCK" || upper_name == "BYLAYER") return;
  const std::string listed = upper_name.substr(0, 31);
  // An edit file's own line type is the engine's line type it was written
  // for, not a new one of the same dashes.
  for (int32_t k = 1; k < int32_t(std::size(kEditFileLinetypeNames)); ++k)
    if (listed == kEditFileLinetypeNames[k] ||
        (!edit_file_linetype_names[size_t(k)].empty() && listed == edit_file_linetype_names[size_t(k)])) {
      linetypes.push_back({listed, k});
      return;
    }
  if (elements.empty() ||
      (elements.size() == 2 && (pattern_length == elements[0] || pattern_length == elements[1]))) {
    linetypes.push_back({listed, 0});
    return;
  }
  std::vector<double> fractions;
  std::vector<int32_t> positions;
  double total = 0;
  if (!dash_pattern_from_elements(elements, fractions, total, positions)) return;
  LineTypeRecord& rec = XJLTYP.current;
  rec.clear();
  XJLTYP.current_name.assign(upper_name.substr(0, 64));
  XJLTYP.current_text.assign("");
  rec.count() = int32_t(fractions.size());
  for (size_t k = 0; k < fractions.size() && k < kMaxElements; ++k) rec.set_fraction(int32_t(k + 1), fractions[k]);
  rec.set_repeat(total);
  int32_t complex_count = 0;
  for (size_t i = 0; i < complex.size() && i < positions.size(); ++i) {
    const ComplexElement& c = complex[i];
    const int32_t k = positions[i];
    if (!c.present || k < 1 || k > int32_t(kLineTypeElements)) continue;
    ++complex_count;
    rec.font(k) = c.font;
    rec.text_start(k) = c.text_start;
    rec.text_length(k) = c.text_length;
    double along = c.along;
    // The engine puts an element at the middle of its dash or gap; a text
    // or shape stands from the end of it, so its offset grows by half the
    // element (a shape placed from the middle would break a zigzag apart).
    along += total * fractions[size_t(k - 1)] * 0.5 * ltscale;
    rec.set_real(ltype_word::kAlongOffset, k, float(along));
    rec.set_real(ltype_word::kAcrossOffset, k, float(c.across));
    rec.set_real(ltype_word::kTurn, k, float(c.turn));
    rec.set_real(ltype_word::kTextHeight, k, float(c.scale));
  }
  if (complex_count > 0) {
    rec.complex() = complex_count;
    XJLTYP.current_text.assign(texts.substr(0, 120));
  }
  int32_t index = 1000000, mode = -1;
  ADD_LTYPE(index, mode);
  linetypes.push_back({listed, index});
}

// The engine font of a complex element's text style: the style's font
// mapped as a text's is (a line-type shape font to the shipped font that
// holds the shapes), named to the engine. 0, the default font, for a style
// not in the table or one drawn in a TrueType face: element texts are
// always stroked.
int32_t element_font(dwgkit::Handle handle) {
  const bool known = std::any_of(style_table.records.begin(), style_table.records.end(),
                                 [&](const TextStyle& s) { return s.handle == handle; });
  if (!known) return 0;
  std::string style, font_file, face_spec;
  int32_t backwards = 0, truetype = 0;
  style_by_handle(handle, style, font_file, face_spec, backwards);
  map_text_font(style, font_file, backwards, 0, truetype, face_spec);
  if (truetype != 0) return 0;
  int32_t load = 0, font = 0;
  LOAD_FONTNAME(load, font);
  return font;
}

void read_linetype_record(const dwgkit::Record& r, double ltscale) {
  std::vector<double> elements;
  std::vector<ComplexElement> complex;
  std::string texts;
  int32_t last_text_position = 0;
  size_t next_shape_position = 110;
  // Each element starts at a 49 group; the groups after it up to the next 49
  // belong to it.
  for (size_t i = 0; i < r.groups.size(); ++i) {
    if (r.groups[i].code != 49) continue;
    if (elements.size() == kMaxElements) break;
    elements.push_back(dwgkit::group_real(r.groups[i]));
    ComplexElement c;
    int32_t flags = 0, shape = 0;
    dwgkit::Handle style = 0;
    std::string text;
    for (size_t j = i + 1; j < r.groups.size() && r.groups[j].code != 49; ++j) {
      const dwgkit::Group& g = r.groups[j];
      switch (g.code) {
        case 74: flags = int32_t(dwgkit::group_integer(g)); break;
        case 75: shape = int32_t(dwgkit::group_integer(g)); break;
        case 340: style = g.handle; break;
        case 9: text = std::string(r.text_of(g)); break;
        case 44: c.along = dwgkit::group_real(g) * ltscale; break;
        case 45: c.across = dwgkit::group_real(g) * ltscale; break;
        case 46: c.scale = dwgkit::group_real(g) * ltscale; break;
        case 50: c.turn = dwgkit::group_real(g); break;
        default: break;
      }
    }
    if (flags != 0 && style != 0) {
      c.present = true;
      c.font = element_font(style);
      bool shape_font = false;
      const dwgkit::Drawing* d = reader_drawing();
      if (const dwgkit::Record* s = d != nullptr ? d->seek(dwgkit::TableKind::Style, style) : nullptr)
        shape_font = strncasecmp(std::string(s->text(3)).c_str(), "ltypeshp", 8) == 0;
      if ((flags & 2) != 0) {
        c.is_text = true;
        last_text_position = int32_t(texts.size()) + 1;
        c.text_start = last_text_position;
        if ((flags & 4) == 0) {
          c.text_length = int32_t(text.size());
          texts += text;
        }
      } else {
        c.text_start = last_text_position;
      }
      if (shape_font && shape >= 130 && shape <= 134 && next_shape_position + 1 < 120) {
        if (texts.size() < next_shape_position) texts.resize(next_shape_position, ' ');
        texts.resize(std::max(texts.size(), next_shape_position + 1), ' ');
        texts[next_shape_position] = char(shape - 98);
        c.text_start = int32_t(next_shape_position) + 1;
        c.text_length = 1;
        next_shape_position += 2;
      }
    }
    complex.push_back(c);
  }
  add_linetype(std::string(r.name()), elements, r.real(40), complex, texts, ltscale);
}

}  // namespace

bool dash_pattern_from_elements(const std::vector<double>& elements, std::vector<double>& fractions, double& total,
                                std::vector<int32_t>& positions) {
  std::vector<double> out;
  positions.clear();
  bool expect_dash = true;
  for (size_t i = 0; i < elements.size() && i < kMaxElements; ++i) {
    const double e = elements[i];
    const bool is_gap = e < 0;
    const size_t need = (is_gap == !expect_dash) ? 1 : 2;
    if (out.size() + need > kMaxValues) break;
    if (is_gap == !expect_dash) {
      out.push_back(std::fabs(e));
    } else {
      out.push_back(0);  // a zero-length dash before a gap, or gap before a dash
      out.push_back(std::fabs(e));
    }
    positions.push_back(int32_t(out.size()));
    expect_dash = !is_gap ? false : true;
  }
  if (!out.empty() && out.size() < kMaxValues) {
    // Start and end in the middle of the first dash (or of the first gap
    // when the pattern starts with a gap).
    const size_t first = out[0] == 0 && out.size() > 1 && elements[0] < 0 ? 1 : 0;
    out[first] *= 0.5;
    const bool ends_with_dash = out.size() % 2 == 1;
    const bool add_dash = first == 0;
    if (ends_with_dash == add_dash) out.push_back(0);
    out.push_back(out[first]);
  }
  total = 0;
  for (double v : out) total += v;
  // A damaged length (not a number, or too long to add up) gives no pattern.
  if (!(total >= 0.0000000001) || !std::isfinite(total)) return false;
  fractions.clear();
  for (double v : out) fractions.push_back(v / total);
  return true;
}

void read_linetypes() {
  const dwgkit::Drawing* d = reader_drawing();
  double ltscale = d != nullptr ? d->header.real("$LTSCALE", 1) : 1;
  if (ltscale < 0.0000000001) ltscale = 1;
  DXFIN_SET_SCALE(ltscale);
  linetypes.clear();
  last_name.clear();
  last_by_handle.valid = false;
  set_edit_file_linetype_names();
  if (d == nullptr) return;
  dwgkit::RecordWalk walk(*d, dwgkit::TableKind::LType);
  size_t n = 0;
  while (const dwgkit::Record* r = walk.next()) {
    if (++n > kMaxLinetypes) break;
    count_table_record();
    if (r->skip) continue;
    read_linetype_record(*r, ltscale);
  }
}

const std::vector<ReaderLinetype>& reader_linetypes() { return linetypes; }

void set_current_entity_linetype(dwgkit::Handle linetype) { entity_linetype = linetype; }

int32_t linetype_index_by_name(const std::string& given) {
  std::string& name = lookup_name;
  std::string_view source = given;
  LastByHandle by_handle;
  if (source.empty()) {
    const dwgkit::Drawing* d = reader_drawing();
    if (last_by_handle.valid && last_by_handle.drawing == d && last_by_handle.handle == entity_linetype)
      return last_index;
    const dwgkit::Record* r = d != nullptr ? d->seek(dwgkit::TableKind::LType, entity_linetype) : nullptr;
    if (r != nullptr)
      source = r->name();
    else if (entity_linetype != 0)
      report_kit_error(7161);  // reported again for each entity: not remembered
    if (source.empty()) source = "CONTINUOUS";
    by_handle = {r != nullptr || entity_linetype == 0, d, entity_linetype};
  }
  last_by_handle = by_handle;
  name.assign(source);
  for (char& c : name) c = dwgkit::ascii_upper(c);
  if (!last_name.empty() && name == last_name) return last_index;
  int32_t index = -1;
  if (name == "CONTINUOUS")
    index = 0;
  else if (name == "BYBLOCK")
    index = -2;
  else if (name == "BYLAYER")
    index = -1;
  else
    for (const ReaderLinetype& l : linetypes)
      if (l.name == std::string_view(name).substr(0, 31)) {
        index = l.index;
        break;
      }
  last_name = name;
  last_index = index;
  return index;
}

int32_t scaled_linetype_index(int32_t ltype, double scale) {
  for (const ScaledLinetype& s : scaled)
    if (s.base == ltype && std::fabs(s.scale - scale) <= 0.1) return s.index;
  char name[64];
  std::snprintf(name, sizeof name, "x%.3lf", scale);
  put_cstring(1, name);
  int32_t index = 0;
  ADD_LTYPE_SCALED(ltype, scale, index);
  if (scaled.size() == scaled.capacity()) scaled.reserve(scaled.size() + 10);
  scaled.push_back({scale, ltype, index});
  return index;
}

void free_scaled_linetypes() { std::vector<ScaledLinetype>().swap(scaled); }
