// The TEXT reader: a drawing's single-line text staged as the text item,
// with its style mapped to a program font and its codes decoded; a text with
// a GD&T position mark is rebuilt as multi-line text instead.
#include <strings.h>

#include <cmath>
#include <string>

#include "dwgkit/kit.h"
#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/kit_session.h"
#include "dwgread/multiline_text.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/staged_entities.h"
#include "dwgread/text_codes.h"
#include "dwgread/text_fonts.h"
#include "geometry/shared_constants.h"
#include "runtime/path_names.h"

namespace {

// A TEXT entity passes through in a fixed order: its style and raw values are staged, then
// extended data, font mapping and decoding follow, and object coordinates become world coordinates
// last. The reader returns 1 when the text item is staged and 2 when the entity yields none,
// because it was skipped or handed on as multi-line text. The size of the last delivered text
// outlives each call, since the justification repair borrows from it.
constexpr double kTextDegreesPerRadian = 57.29577951308232;

// The height and width factor of the last text delivered.
double last_text_height = 1.0;
double last_text_width = 1.0;

bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The block base comes off here, so the fallback must still be in raw drawing coordinates: with a
// base x of 10, a fallback of 12 gives 2.
void take_text_point(const dwgkit::Record& e, int32_t code, double out[3], const dwgkit::Point3& fallback) {
  const dwgkit::Point3 p = e.point(code, fallback);
  out[0] = p.x - entity_walk.block_base[0];
  out[1] = p.y - entity_walk.block_base[1];
  out[2] = p.z - entity_walk.block_base[2];
}

bool starts_greek(std::string_view text) { return text.size() >= 5 && strncasecmp(text.data(), "greek", 5) == 0; }

// The GD&T marks made font changes of multi-line text; "|" becomes byte 173
// and any other backslash is dropped.
std::string gdt_as_multiline(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The escape is seven characters long, as in \U+2316; six are skipped here and the loop's own
    // step takes the seventh.
    if (text[i] == '\\' && parse_unicode_escape(std::string_view(text).substr(i)) == 0x2316) {
      out += "{\\fgdt.shx;j}";
      i += 6;
    } else if (text[i] == '|') {
      out += char(173);
    } else if (text[i] != '\\') {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

void fix_text_justification() {
  StagedText& t = staged_text;
  double* insertion = staged.point;
  switch (t.horizontal) {
    case 2:
      t.horizontal = 0;
      for (int i = 0; i < 3; ++i) insertion[i] = t.alignment[i];
      break;
    case 3:
      t.horizontal = 0;
      // With a last height of 0.2, a height of 25 exceeds the limit of 20 and becomes 0.2, while
      // 15 is kept.
      if (last_text_height * 100.0 < t.height) t.height = last_text_height;
      if (t.width_factor < 0.33 || t.width_factor > 3.0) t.width_factor = last_text_width;
      break;
    case 5:
      t.horizontal = 0;
      if (t.width_factor < 0.33 || t.width_factor > 3.0) t.width_factor = 1.0;
      break;
    case 0:
      // With a vertical alignment set, the text hangs from its alignment point even when it is
      // left-justified.
      if (t.vertical != 0)
        for (int i = 0; i < 3; ++i) insertion[i] = t.alignment[i];
      break;
    default: break;
  }
}

void reset_last_text_size() {
  last_text_height = 1.0;
  last_text_width = 1.0;
}

int32_t dxfin_read_text() {
  clear_staged_text();
  std::string style = "STANDARD";
  std::string font_file = style_table.default_font;
  std::string face_spec = style_table.default_face;
  int32_t backwards = 0;

  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  std::string text(e.text(1));
  if (dxfin_settings.ignore_blank_text != 0 && blank(text)) return 2;

  // A text that names no style is in STANDARD (DXF leaves the default out).
  std::string_view style_name = e.text(7);
  if (style_name.empty()) style_name = "STANDARD";
  const dwgkit::Drawing* d = reader_drawing();
  const dwgkit::Record* s = d != nullptr ? d->find_by_name(dwgkit::TableKind::Style, style_name) : nullptr;
  // The font file is compared without its folder, which would otherwise hide the prefix.
  const bool greek_style =
      s != nullptr && (starts_greek(s->name()) || starts_greek(get_name_ext(s->text(3))));
  convert_code_page_text(text, greek_style);

  if (text_modes.greek != 0) {
    style = "GREEKS";
    font_file = "GREEKS.SHX";
    face_spec.clear();
  } else if (s != nullptr) {
    // Cut to the style table's name length, or a longer name would not match its record there.
    style = std::string(s->name()).substr(0, kStyleNameLength);
    font_file = get_name_ext(s->text(3)).substr(0, kStyleNameLength);
    face_spec.clear();
    backwards = int32_t(s->integer(71)) & 2;
  }

  StagedText& t = staged_text;
  t.height = e.real(40);
  t.width_factor = e.real(41, 1.0);
  staged_entity.ocs_angles[0] = e.real(50);
  t.oblique = e.real(51) / kTextDegreesPerRadian;
  t.generation = int32_t(e.integer(71)) | backwards;
  // A mirrored text slants the other way: 15 degrees, staged as 0.2618 radians, becomes 6.0214.
  if (t.generation != 0) t.oblique = kTwoPi - t.oblique;
  t.horizontal = int32_t(e.integer(72));
  t.vertical = int32_t(e.integer(73));
  take_text_point(e, 10, staged.point, {});
  // Read again without the base taken off, because staged.point as the fallback would lose the
  // base twice.
  const dwgkit::Point3 insertion = e.point(10);
  take_text_point(e, 11, t.alignment, insertion);
  t.alignment[2] = staged.point[2];
  text_modes.backwards = backwards;

  // The extended data is looked at for every text, so that the viewer's own
  // (a QA number's owner, a mark-up's page) reaches the text; a blank text
  // without it is skipped.
  if (check_entity_xdata() == 0 && blank(text)) return 2;

  // On a level baseline, aligned and fit texts get a span longer by a quarter of their height: 0.5
  // for a height of 2.
  if (t.vertical == 0 && (t.horizontal == 3 || t.horizontal == 5) &&
      std::fabs(staged.point[1] - t.alignment[1]) < 1e-6)
    t.alignment[0] += 0.25 * t.height;

  int32_t truetype = 0;
  if (map_text_font(style, font_file, backwards, 0, truetype, face_spec) != 0) staged_entity.lineweight = 5;

  std::string decoded;
  const int32_t gdt = decode_dwg_text(text, decoded, style, truetype);
  set_staged_text_string(decoded.c_str());

  // This needs the mode set by the font mapping, and must precede the mirroring below: a negated
  // width factor would fall under 0.33 and be replaced.
  if (text_modes.negative_font != 0) fix_text_justification();

  StagedEntity& se = staged_entity;
  if (se.ocs_active != 0) {
    // For a text already reversed by its generation flags, this second reversal restores the
    // original slant.
    if (se.extrusion[2] == -1.0) t.oblique = kTwoPi - t.oblique;
    const double rotation = se.ocs_angles[0];
    if (ocs_arc_to_wcs(se.extrusion, rotation, se.ocs_angles[1], se.ocs_angles[2], se.ocs_angles[0], se.z_angle,
                       se.x_angle) == 0)
      se.ocs_active = 0;
    ocs_to_wcs_point(se.extrusion, staged.point);
    ocs_to_wcs_point(se.extrusion, t.alignment);
    // A half turn in this angle is expressed as a negative width factor instead.
    if (std::fabs(se.ocs_angles[2] - 180.0) < 0.0001) {
      se.ocs_angles[2] = 0.0;
      t.width_factor = -t.width_factor;
    }
  }

  end_entity_reader();

  if (gdt == 0) {
    last_text_height = t.height;
    last_text_width = t.width_factor;
    return 1;
  }
  const std::string multiline = gdt_as_multiline(t.text);
  // The staged copy is limited to 255 characters, while the multi-line text receives the whole
  // string.
  t.text = multiline.substr(0, 255);
  mtext_from_text(multiline, staged.point, 0.0, 0.0, t.height, style, font_file, 0);
  return 2;
}
