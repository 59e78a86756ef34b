// Attributes, attribute definitions and extended data staged for the
// import, and the reader's table of attribute tags that it shares with the
// engine.
#include "dwgread/attributes.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dwgkit/kit.h"
#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/inserts.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/staged_entities.h"
#include "dwgread/text_codes.h"
#include "dwgread/text_fonts.h"
#include "dwgread/kit_session.h"
#include "dwgread/upcalls.h"
#include "dwgread/viewer_data_format.h"
#include "geometry/shared_constants.h"
#include "runtime/path_names.h"
#include "runtime/string_slots.h"

LastAttributeSize last_attribute_size;
AttributeTags attribute_tags;
StagedAttribute staged_attribute;

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr size_t kMaxInsertTags = 255;
constexpr size_t kEngineTagLength = 31;

// The extended data left open for dxfin_read_xdata.
struct XdataCursor {
  const dwgkit::Record* entity = nullptr;
  size_t position = 0;  // of the next group in entity->xdata
  int32_t kind = kXdataNone;
  int32_t hyperlinks = 0;
  size_t next_field = 0;  // of the named application's fields
};
XdataCursor xdata;

// The tags already used by the attributes of the current INSERT, and the
// list position of the last ATTRIB read (a gap starts a new INSERT).
std::vector<std::string> insert_tags;
uint32_t last_attrib_position = 0xFFFFFFFFu;
const dwgkit::Block* last_attrib_block = nullptr;

// The value of an ATTRIB or the default of an ATTDEF. A multi-line one
// (drawings of 2018 and later) carries it in its embedded multi-line text,
// after group 101: the text's group 3 chunks, then its group 1, with the
// paragraph breaks ("\P") as blanks, since the value is one line; its own
// group 1 before the embedded text is then empty.
std::string attribute_value(const dwgkit::Record& e) {
  const size_t embedded = e.index_of(101);
  std::string own;
  if (const dwgkit::Group* g = e.find(1); g != nullptr && size_t(g - e.groups.data()) < embedded) own = e.text_of(*g);
  if (embedded >= e.groups.size() || !own.empty()) return own;
  std::string text;
  for (size_t i = embedded + 1; i < e.groups.size(); ++i) {
    const dwgkit::Group& g = e.groups[i];
    if (g.code == 3) text += e.text_of(g);
    if (g.code == 1) {
      text += e.text_of(g);
      break;
    }
  }
  std::string value;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'P' || text[i + 1] == '\\')) {
      // A break becomes a blank; an escaped backslash stays as it is.
      value += text[i + 1] == 'P' ? std::string(" ") : text.substr(i, 2);
      ++i;
    } else {
      value += text[i];
    }
  }
  return value;
}

// The style of an attribute's text: "STANDARD" with the drawing's default
// font and face unless the entity names a style of the table.
struct AttributeStyle {
  std::string name = "STANDARD";
  std::string font_file = style_table.default_font;
  std::string face_spec = style_table.default_face;
  int32_t backwards = 0;
};

void find_attribute_style(const dwgkit::Record& e, AttributeStyle& style) {
  const dwgkit::Drawing* d = reader_drawing();
  const dwgkit::Record* s = d != nullptr ? d->find_by_name(dwgkit::TableKind::Style, e.text(7, "STANDARD")) : nullptr;
  if (s == nullptr) return;
  style.name = std::string(s->name()).substr(0, kStyleNameLength);
  style.font_file = get_name_ext(s->text(3)).substr(0, kStyleNameLength);
  style.face_spec.clear();
  style.backwards = int32_t(s->integer(71)) & 2;
}

// The attribute's text into the staged text item with its codes decoded;
// its style mapped to a program font when it is to show as a text.
void stage_attribute_text(const std::string& text, const AttributeStyle& style, bool map_font) {
  int32_t truetype = 0;
  if (map_font) {
    std::string font_file = style.font_file, face_spec = style.face_spec;
    map_text_font(style.name, font_file, style.backwards, 0, truetype, face_spec);
  }
  std::string copy = text, decoded;
  decode_dwg_text(copy, decoded, style.name, truetype);
  set_staged_text_string(decoded.c_str());
}

bool equal_nocase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

bool all_blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

void close_xdata() {
  xdata.entity = nullptr;
  xdata.position = 0;
}

// Digits with exactly two commas: an RGB triple, not a tag.
bool rgb_triple(const std::string& tag) {
  int32_t commas = 0;
  for (char c : tag) {
    if (c == ',') ++commas;
    else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return commas == 2;
}

int32_t add_tag(const std::string& tag) {
  std::string t = tag.substr(0, kMaxTagLength);
  attribute_tags.tags.push_back(t);
  put_cstring(1, t.c_str());
  int32_t index = int32_t(attribute_tags.tags.size()) - 1;  // its place in the list, from 0
  MATCH_QA_NGA(index);
  return int32_t(attribute_tags.tags.size());
}

int32_t find_or_add_tag(const std::string& tag) {
  const int32_t n = find_attribute_tag(tag);
  return n != 0 ? n : add_tag(tag);
}

void take_point(const dwgkit::Record& e, int32_t code, double out[3], const dwgkit::Point3& fallback) {
  const dwgkit::Point3 p = e.point(code, fallback);
  out[0] = p.x - entity_walk.block_base[0];
  out[1] = p.y - entity_walk.block_base[1];
  out[2] = p.z - entity_walk.block_base[2];
}

// The colour rules that ATTDEFs and ATTRIBs share in the entities section:
// by layer on layer "0" takes the colour of the INSERT's layer, by block the
// INSERT's own colour.
void apply_insert_colours() {
  if (entity_walk.entities_section == 0) return;
  const StagedInsert& ins = staged_insert;
  if (staged_entity.colour == -1 && current_props.layer_name == "0") {
    staged_entity.colour = ins.attrib_layer_colour;
    set_bylayer_colour(ins.attrib_layer_colour);
  } else if (staged_entity.colour == 0) {
    staged_entity.colour = ins.attrib_colour;
    set_bylayer_colour(ins.attrib_colour);
  }
}

// The current layer becomes the layer of the INSERT being read.
void take_insert_layer() {
  const StagedInsert& ins = staged_insert;
  if (ins.attrib_layer_name.empty()) return;
  current_props.layer_name = ins.attrib_layer_name;
  current_props.layer = ins.attrib_layer;
  current_props.layer_index = ins.attrib_layer_index;
  current_props.layer_colour = ins.attrib_layer_colour;
}

// The text item of an ATTDEF or ATTRIB: style, points, size, angles,
// justification and flags (the text itself is staged by the caller).
void stage_attribute_geometry(const dwgkit::Record& e, AttributeStyle& style) {
  find_attribute_style(e, style);
  StagedText& t = staged_text;
  take_point(e, 10, staged.point, {});
  take_point(e, 11, t.alignment, e.point(10));
  t.alignment[2] = staged.point[2];
  t.height = e.real(40);
  t.width_factor = e.real(41, 1.0);
  staged_entity.ocs_angles[0] = e.real(50);
  t.oblique = e.real(51) / kDegreesPerRadian;
  t.generation = int32_t(e.integer(71)) | style.backwards;
  if (t.generation != 0) t.oblique = kTwoPi - t.oblique;
  t.horizontal = int32_t(e.integer(72));
  t.vertical = int32_t(e.integer(74));
  staged_attribute.flags = int32_t(e.integer(70));
}

// Font mapping, text codes and the entity coordinate system (ATTDEF steps 7
// and 8): the text is mapped when attributes become visible texts.
void finish_attribute_text(const std::string& text, const AttributeStyle& style) {
  const int32_t mode = dxfin_settings.create_text_from_attribs;
  const bool visible = (staged_attribute.flags & 1) == 0;
  stage_attribute_text(text, style, mode == 1 || (mode == 2 && visible));
  StagedEntity& se = staged_entity;
  if (se.ocs_active == 0) return;
  StagedText& t = staged_text;
  double rotation = se.ocs_angles[0];
  if (mode == 0 || (mode == 2 && visible)) rotation = 0.0;
  if (se.extrusion[0] == 0.0 && se.extrusion[1] == 0.0 && se.extrusion[2] == -1.0) t.oblique = kTwoPi - t.oblique;
  if (ocs_arc_to_wcs(se.extrusion, rotation, se.ocs_angles[1], se.ocs_angles[2], se.ocs_angles[0], se.z_angle,
                     se.x_angle) == 0)
    se.ocs_active = 0;
  ocs_to_wcs_point(se.extrusion, staged.point);
  ocs_to_wcs_point(se.extrusion, t.alignment);
}

// Reads the next entity into the buffer; 1 when it is another ATTRIB.
int32_t next_is_attrib() {
  const dwgkit::Record* next = read_next_entity();
  return next != nullptr && next->kind == dwgkit::Kind::Attrib ? 1 : 0;
}

std::string title_case(std::string s) {
  bool word_start = true;
  for (char& c : s) {
    if (c == '_' || c == '$' || c == '%') c = ' ';
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == ' ') {
      word_start = true;
      continue;
    }
    c = char(word_start ? std::toupper(u) : std::tolower(u));
    word_start = false;
  }
  return s;
}

}  // namespace

// ---- Extended data ----

int32_t staged_xdata_kind() { return xdata.kind; }

void close_entity_xdata() { close_xdata(); }

int32_t check_entity_xdata() {
  xdata.kind = kXdataNone;
  xdata.next_field = 0;
  close_xdata();
  const dwgkit::Record* e = current_entity();
  if (e == nullptr || e->xdata.empty() || e->xdata.front().code != 1001) return 0;
  const std::string app(e->text_of(e->xdata.front()));
  using namespace viewer_data;
  // The order of the tests decides when a named application is one of the
  // program's own too.
  if (info_xdata.app_handle != 0 && equal_nocase(app, info_xdata.app_name.c_str())) xdata.kind = kXdataNamedApp;
  else if (app_names.vistrane != 0 && equal_nocase(app, kAppViewer)) xdata.kind = kXdataViewer;
  else if (app_names.brannix != 0 && equal_nocase(app, kAppConverter)) xdata.kind = kXdataConverter;
  else if (app_names.mosk != 0 && equal_nocase(app, kAppShapefile)) xdata.kind = kXdataShapefile;
  else if (app_names.pe_url != 0 && equal_nocase(app, kAppHyperlink)) xdata.kind = kXdataHyperlink;
  if (xdata.kind == kXdataNone) return 0;
  staged_entity.xdata_flags |= 1;
  xdata.entity = e;
  xdata.position = 1;
  return 1;
}

void dxfin_read_xdata(int32_t& primary, int32_t& is_integer, int32_t& value, int32_t& restart, int32_t& hyperlink,
                      int32_t& result) {
  if (restart != 0) {
    xdata.hyperlinks = 0;
    restart = 0;
  }
  result = 1;
  primary = 0;
  is_integer = 0;
  hyperlink = 0;
  staged_attribute.tag.clear();
  staged_text.text.clear();
  std::string tag, text, pending;
  bool complete = false;
  const dwgkit::Record* e = xdata.entity;
  while (e != nullptr && xdata.position < e->xdata.size() && !complete) {
    const dwgkit::Group& g = e->xdata[xdata.position++];
    // The application's data ends where the next application's begins.
    if (g.code == 1001) {
      xdata.position = e->xdata.size();
      break;
    }
    if (g.code == 1004 && xdata.kind == kXdataViewer) {
      const std::string bytes(e->text_of(g));
      const size_t eq = bytes.find('=');
      int32_t v = 0;
      if (eq != std::string::npos && parse_decimal(bytes.substr(eq + 1), v)) {
        tag = bytes.substr(0, eq);
        value = v;
        is_integer = 1;
        primary = 1;
        complete = true;
      }
      continue;
    }
    if (g.code != 1000) continue;
    const std::string s(e->text_of(g));
    if (xdata.kind == kXdataHyperlink) {
      const bool first = xdata.hyperlinks == 0;
      tag = first ? viewer_data::kTagHyperlink : viewer_data::kTagHyperlinkTitle;
      primary = first ? 1 : 0;
      text = s;
      ++xdata.hyperlinks;
      hyperlink = 1;
      complete = true;
      continue;
    }
    primary = 1;
    const int32_t format = xdata.kind == kXdataNamedApp ? info_xdata.format : 0;
    const size_t eq = s.find('=');
    if (!pending.empty()) {
      tag = pending;
      text = s.substr(0, kMaxTagLength);
      complete = true;
    } else if (eq != std::string::npos || format == 1) {
      tag = s.substr(0, eq);
      text = eq != std::string::npos ? s.substr(eq + 1) : std::string();
      complete = true;
    } else if ((format == 3 || format == 4) && xdata.next_field < info_xdata.fields.size()) {
      tag = info_xdata.fields[xdata.next_field++];
      text = s;
      complete = true;
    } else {
      pending = s;
      for (char& c : pending) c = char(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  if (e == nullptr || xdata.position >= e->xdata.size()) close_xdata();
  if (!complete) {
    primary = 0;
    is_integer = 0;
    return;
  }
  if (tag.empty() || (dxfin_settings.ignore_blank_attrib != 0 && is_integer == 0 && all_blank(text)) ||
      rgb_triple(tag)) {
    result = 2;
    return;
  }
  tag.resize(std::min(tag.size(), kMaxTagLength));
  staged_attribute.tag = tag;
  if (is_integer == 0) {
    AttributeStyle plain;
    stage_attribute_text(text, plain, false);
  }
  result = 0;
  if (dxfin_settings.create_ngas_from_attribs != 0) {
    int32_t number = 0;
    store_attrib_tag(tag, number, result);
  }
}

bool parse_decimal(const std::string& text, int32_t& value) {
  int v = 0;
  if (std::sscanf(text.c_str(), "%d", &v) != 1) return false;
  value = v;
  return true;
}

// ---- The tag table ----

int32_t find_attribute_tag(const std::string& tag) {
  const std::vector<std::string>& tags = attribute_tags.tags;
  const std::string t = tag.substr(0, kMaxTagLength);
  for (size_t i = 0; i < tags.size(); ++i)
    if (strcasecmp(tags[i].c_str(), t.c_str()) == 0) return int32_t(i + 1);
  return 0;
}

void free_attribute_tags() {
  attribute_tags = AttributeTags{};
  insert_tags.clear();
  last_attrib_position = 0xFFFFFFFFu;
  last_attrib_block = nullptr;
  last_attribute_size = LastAttributeSize{};
  close_xdata();
}

void store_attrib_tag(const std::string& tag, int32_t& number, int32_t& result) {
  if (staged_text.text.empty()) staged_text.text = " ";
  number = find_or_add_tag(tag);
  attribute_tags.current = number;
  result = 0;
}

void load_engine_tags(int32_t& count) {
  attribute_tags = AttributeTags{};
  for (int32_t i = 1; i <= count; ++i) {
    int32_t index = i;
    IGET_NEXT_TAG(index);
    std::string tag = get_cstring(1);
    while (!tag.empty() && tag.back() == ' ') tag.pop_back();
    attribute_tags.tags.push_back(tag.substr(0, kMaxTagLength));
  }
}

int32_t get_thick_line_tag() { return find_or_add_tag("VW_TL"); }
int32_t get_page_tag() { return find_or_add_tag("V_PAGE"); }

int32_t make_attrib_tag_unique(std::string tag) {
  if (equal_nocase(tag, "QA_SYM")) tag = "QA_NUM";
  auto used = [](const std::string& t) {
    for (const std::string& u : insert_tags)
      if (strcasecmp(u.c_str(), t.c_str()) == 0) return true;
    return false;
  };
  if (used(tag)) {
    const std::string base = tag.substr(0, 250);
    for (int32_t i = 0; i < 120; ++i) {
      tag = base + std::to_string(i);
      if (!used(tag)) break;
    }
  }
  if (insert_tags.size() < kMaxInsertTags) insert_tags.push_back(tag);
  staged_attribute.tag = tag;
  int32_t number = 0, result = 0;
  store_attrib_tag(tag, number, result);
  return result;
}

// ---- Accessors ----

void read_entity_ngas(int32_t& key, int32_t& zero, int32_t& title_case_flag) {
  const int32_t n = attribute_tags.current;
  std::string tag = n >= 1 && size_t(n) <= attribute_tags.tags.size() ? attribute_tags.tags[size_t(n - 1)] : "";
  tag.resize(std::min(tag.size(), kEngineTagLength));
  if (title_case_flag != 0) tag = title_case(tag);
  put_cstring(5, tag.c_str());
  // Tags are numbered from 1, as the drawing's attribute keys are.
  key = n;
  zero = 0;
}

void dxfin_get_nga_props(double* point, int32_t& flags, int32_t& layer, int32_t& pen, int32_t& zero,
                         int32_t& lineweight) {
  for (int i = 0; i < 3; ++i) point[i] = staged.point[i];
  flags = staged_attribute.flags & 1;
  if (dxfin_settings.create_text_from_attribs == 2) flags = 0;
  if (dxfin_settings.create_text_from_attribs == 0) flags = 1;
  // Bit 5 marks an attribute of an insert whose block is empty (the insert
  // mark that dxfin_read_attribs also hands out), not the insert's extended
  // data.
  flags += 32 * staged_insert.empty_block;
  int32_t linetype = 0;
  get_entity_props(layer, pen, linetype, lineweight);
  zero = 0;
}

void dxfin_get_attrib_value(char* value, int32_t& len) {
  const std::string& t = staged_text.text;
  const size_t n = std::min(t.size(), kMaxTagLength);
  std::memcpy(value, t.data(), n);
  value[n] = '\0';
  len = int32_t(n);
}

void attrib_tag_value(const dwgkit::Record& attrib, std::string& tag, std::string& value) {
  tag = std::string(attrib.text(2)).substr(0, kMaxTagLength);
  value = attribute_value(attrib).substr(0, kMaxTagLength);
}

bool get_attrib_tag_value(std::string& tag, std::string& value) {
  const dwgkit::Record* e = current_entity();
  if (e == nullptr || e->kind != dwgkit::Kind::Attrib) return false;
  attrib_tag_value(*e, tag, value);
  return true;
}

// ---- ATTDEF and ATTRIB readers ----

int32_t read_attdef(int32_t& error) {
  clear_staged_text();
  staged_attribute = StagedAttribute{};
  AttributeStyle style;
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  apply_insert_colours();
  if ((e.integer(70) & 1) != 0) return 2;
  const std::string tag(e.text(2));
  const std::string default_value = attribute_value(e);
  stage_attribute_geometry(e, style);
  staged_attribute.tag = all_blank(tag) ? std::string() : tag.substr(0, kMaxTagLength);
  const bool in_block = entity_walk.entities_section == 0 && staged_entity.paper_space == 0;
  std::string text;
  if (in_block) {
    // Inside a block definition only a constant ATTDEF shows, with its value.
    if ((staged_attribute.flags & 2) == 0) return 2;
    text = all_blank(default_value) ? std::string() : default_value;
  } else {
    if (staged_attribute.tag.empty()) return 2;
    text = staged_attribute.tag;
  }
  finish_attribute_text(text, style);
  check_entity_xdata();
  int32_t result = 1;
  if (staged_text.text.empty()) {
    error = 1;
  } else if (entity_walk.entities_section == 0 && dxfin_settings.create_ngas_from_attribs != 0 &&
             !staged_attribute.tag.empty()) {
    int32_t number = 0;
    store_attrib_tag(staged_attribute.tag, number, result);
  }
  end_entity_reader();
  return result;
}

void dxfin_read_attribs(int32_t& more, int32_t& empty_block, int32_t& result) {
  empty_block = staged_insert.empty_block;
  result = 1;
  more = 0;
  clear_staged_text();
  staged_attribute = StagedAttribute{};
  const dwgkit::Record* e = current_entity();
  if (e == nullptr || e->kind != dwgkit::Kind::Attrib) return;
  // The ATTRIBs of one INSERT follow one another; a gap starts the next.
  if (current_block() != last_attrib_block || e->list_position != last_attrib_position + 1) insert_tags.clear();
  last_attrib_block = current_block();
  last_attrib_position = e->list_position;

  clear_staged_entity();
  set_props_from_entity_header();
  staged_entity.paper_space = entity_in_paper_space();
  const bool layer_zero = staged_entity.colour == -1 && current_props.layer_name == "0";
  apply_insert_colours();
  const std::string tag = std::string(e->text(2)).substr(0, kMaxTagLength);
  const std::string value = attribute_value(*e).substr(0, kMaxTagLength);
  const bool dropped = value.empty() || (dxfin_settings.ignore_blank_attrib != 0 && all_blank(value)) ||
                       (entity_walk.entities_section != 0 && entity_is_skipped(staged_entity.paper_space) != 0);
  if (dropped) {
    result = 2;
    more = next_is_attrib();
    return;
  }
  AttributeStyle style;
  stage_attribute_geometry(*e, style);
  staged_attribute.tag = tag;
  check_entity_xdata();
  const int32_t xdata_flags = staged_entity.xdata_flags;
  more = next_is_attrib();
  if (layer_zero) take_insert_layer();
  finish_attribute_text(value, style);
  staged_entity.xdata_flags = xdata_flags;
  if (staged_text.text.empty()) {
    result = 1;
    return;
  }
  if (dxfin_settings.create_ngas_from_attribs != 0) {
    const int32_t r = make_attrib_tag_unique(tag);
    if (r != 0) {
      result = r;
      return;
    }
  }
  end_entity_reader();
  if (xref_translation_active() == 0 && staged_insert.attrib_layer_frozen != 0) take_insert_layer();
  result = 0;
  last_attribute_size.height = staged_text.height;
  last_attribute_size.width_factor = staged_text.width_factor;
}
