// Multi-line text delivered run by run to the text builders, and its callers:
// MTEXT and RTEXT entities, texts with GD&T marks, and the field texts that
// the display evaluates.
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "dwgkit/kit.h"
#include "dwgread/entity_coordinates.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/field_expressions.h"
#include "dwgread/kit_session.h"
#include "dwgread/multiline_text.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/staged_entities.h"
#include "dwgread/text_codes.h"
#include "dwgread/text_fonts.h"
#include "dwgread/upcalls.h"
#include "runtime/path_names.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

namespace {

// Turns a text record into styled runs and hands them out one at a time. The entry points for
// MTEXT, converted plain text and mark-up text fill the shared mtext state, then lay_out_text
// parses, lays out and places it and rewinds the cursor. dxfin_get_mtext_run then moves that
// cursor on, staging one run per call in the staged text, and frees the work buffers after the
// last run with characters. RTEXT and the field evaluator take another path: their text goes
// through diesel_eval and is passed on as one string. Among the staging functions, 2 means that
// nothing was staged and 1 that the text is ready.
constexpr double kDegreesPerRadianMtext = 57.29577951308232;
// Stands in for the "$" of a date call while diesel_eval runs, so that the call is not evaluated.
// has_visible_run does not count this character as visible.
constexpr char kFieldMark = 2;

bool blank_text(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// The delivery cursor back to the first run.
void reset_delivery() {
  mtext.line = 0;
  mtext.run = 0;
  // No run has font -1, so the first run delivered with a valid font index selects its font,
  // whatever was selected during layout.
  mtext.selected_font = -1;
}

// Parse, layout and placement of the text buffer; false when the layout gave
// no line.
bool lay_out_text(double rotation_degrees) {
  prepare_mtext(mtext.text);
  split_mtext_paragraphs();
  parse_mtext_paragraphs();
  mtext_para_heights();
  select_text_font(mtext.style, mtext.font_file, mtext.face_spec, mtext.backwards);
  set_staged_text_height(mtext.height);
  const int32_t no_limit = layout_mtext();
  if (mtext.runs->lines.empty()) return false;
  place_mtext(rotation_degrees, 1);
  // A width of 0 tells the builders that the text has no width limit, which is what a nonzero
  // result of layout_mtext means here.
  mtext.staged_width = no_limit != 0 ? 0.0 : mtext.width;
  // The argument is in degrees, the stored rotation in radians: 90 becomes about 1.5708.
  mtext.rotation = rotation_degrees / kDegreesPerRadianMtext;
  reset_delivery();
  return true;
}

// 1 when some run shows a character.
bool has_visible_run() {
  for (const MtextLine& l : mtext.runs->lines)
    for (const MtextRun& r : l.runs)
      for (size_t i = 0; i < r.text.size(); ++i) {
        const char c = r.text[i];
        // A "%%" and the character after it are stepped over as one code, so in "%%u A" it is the
        // A that counts. The loop's own increment adds the third step.
        if (c == '%' && i + 2 < r.text.size() && r.text[i + 1] == '%') {
          i += 2;
          continue;
        }
        if (c != ' ' && c != 1 && c != 2) return true;
      }
  return false;
}

// The contents of an MTEXT record: the chunks (3) and the rest (1) before
// the embedded object's groups (101).
std::string mtext_contents(const dwgkit::Record& e, size_t end) {
  std::string chunks, rest;
  for (size_t i = 0; i < end; ++i) {
    const dwgkit::Group& g = e.groups[i];
    if (g.code == 3) chunks += e.text_of(g);
    if (g.code == 1) rest += e.text_of(g);
    if (chunks.size() + rest.size() >= kMtextBufferSize) break;
  }
  std::string text = chunks + rest;
  if (text.size() >= kMtextBufferSize) text.resize(kMtextBufferSize - 1);
  return text;
}

// Line breaks of the file ("^J", a line feed) are paragraph ends; "^I" is a
// tab and "^ " a caret.
std::string file_line_breaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '^' && i + 1 < text.size() && (text[i + 1] == 'J' || text[i + 1] == 'I' || text[i + 1] == ' ')) {
      out += text[i + 1] == 'J' ? "\\P" : text[i + 1] == 'I' ? "\t" : "^";
      ++i;
    } else if (text[i] == '\n') {
      out += "\\P";
    } else if (text[i] != '\r') {
      out += text[i];
    }
  }
  // A line feed grows from one character to two, so a text that fitted before can be too long now
  // and is cut again.
  if (out.size() >= kMtextBufferSize) out.resize(kMtextBufferSize - 1);
  return out;
}

// Finds the first group with the code among the first end groups, or null. The end must not exceed
// the number of groups; callers take the smaller of the index of group 101 and the group count.
// The pointer refers into the record and is good only as long as the record's groups stay put.
const dwgkit::Group* group_before(const dwgkit::Record& e, int32_t code, size_t end) {
  for (size_t i = 0; i < end; ++i)
    if (e.groups[i].code == code) return &e.groups[i];
  return nullptr;
}

double real_before(const dwgkit::Record& e, int32_t code, size_t end, double fallback) {
  const dwgkit::Group* g = group_before(e, code, end);
  return g == nullptr ? fallback : dwgkit::group_real(*g);
}

// A point group (x; y and z in the groups code + 10 and code + 20 in DXF,
// one point group in the kit's records).
bool point_before(const dwgkit::Record& e, int32_t code, size_t end, double out[3]) {
  for (size_t i = 0; i < end; ++i)
    if (e.groups[i].code == code) {
      const dwgkit::Point3 p = e.point(code);
      out[0] = p.x, out[1] = p.y, out[2] = p.z;
      return true;
    }
  return false;
}

// Height of the latest mark-up text, kept outside mtext so that it outlives the work buffers.
double last_markup_height = 0;

}  // namespace

// Delivers the next run with characters and sets more to 1 while another one follows. A length of
// 0 means that nothing was staged. A nonzero keep_font leaves the selected font alone; otherwise
// the font changes only when the run's font differs from the one selected last.
void dxfin_get_mtext_run(int32_t& more, int32_t& reserved, int32_t& length, int32_t& keep_font) {
  reserved = 0;
  length = 0;
  more = 0;
  if (mtext.runs == nullptr) return;
  const std::vector<MtextLine>& lines = mtext.runs->lines;
  while (size_t(mtext.line) < lines.size()) {
    const MtextLine& l = lines[size_t(mtext.line)];
    if (size_t(mtext.run) >= l.runs.size()) {
      ++mtext.line;
      mtext.run = 0;
      continue;
    }
    const MtextRun& r = l.runs[size_t(mtext.run)];
    // The cursor moves on before the run is used, so an empty run can be skipped with a plain
    // continue and the next call starts at the following run. The references l and r still point
    // at the current run.
    if (++mtext.run >= int32_t(l.runs.size())) {
      ++mtext.line;
      mtext.run = 0;
    }
    if (r.text.empty()) continue;

    if (keep_font == 0 && r.font != mtext.selected_font && r.font >= 0 && size_t(r.font) < mtext.fonts.size()) {
      const RunFont& f = mtext.fonts[size_t(r.font)];
      select_text_font(f.style, f.base_name, f.face_spec, f.backwards);
      mtext.selected_font = r.font;
    }
    double height = r.height, factor = staged_text.width_factor;
    set_staged_text_height(height);
    SET_SYM_SIZE(height, factor);
    set_bylayer_colour(r.colour);
    set_entity_pen_from_colour(-1, inside_block_flag());

    // Along the baseline (backwards for a mirrored text) and up.
    const double* u = mtext.along;
    const double* v = mtext.up;
    double h = l.y;
    // A run lower than the tallest one on such a line is raised by half the difference, which
    // centres it: height 2 beside 4 goes up by 1.
    if (l.fraction_code == 2 && r.height < l.tallest) h += (l.tallest - r.height) / 2;
    const double* b = mtext.base;
    const double x = r.x + r.x_offset, y = h + r.y_offset;
    double at[3], reference[3];
    for (int k = 0; k < 3; ++k) {
      // The insertion point includes the run's own offsets, while the reference point leaves them
      // out and stays on the line's height h.
      at[k] = b[k] + x * u[k] + y * v[k];
      reference[k] = b[k] + r.x * u[k] + h * v[k];
    }
    set_staged_text_points(at[0], at[1], at[2], reference[0], reference[1], reference[2]);
    set_staged_text_justify(mtext.horizontal, mtext.vertical);
    set_staged_text_string(r.text.c_str());
    // The whole string is staged; it is the reported length that stops at 255.
    length = int32_t(std::min<size_t>(r.text.size(), 255));
    break;
  }
  // More while a run with characters remains.
  for (size_t li = size_t(mtext.line); li < lines.size() && more == 0; ++li)
    for (size_t ri = li == size_t(mtext.line) ? size_t(mtext.run) : 0; ri < lines[li].runs.size(); ++ri)
      if (!lines[li].runs[ri].text.empty()) {
        more = 1;
        break;
      }
  // The runs are used up: the work buffers go.
  if (more == 0) free_mtext_buffers();
}

void dxfin_mtext_set_height() { set_staged_text_height(staged_text.height); }

namespace {

// Readies a text for the text style it names: the style's record is looked up
// (the name as the table spells it, cut to the table's length), a Greek
// style's code page converts the text, the style's font file and TrueType
// face are chosen and the text's codes made plain for that font. The text
// modes start afresh, so a symbol or Greek font of the text before does not
// carry over.
void text_in_style_font(std::string& text, std::string& style, std::string& font_file, std::string& face_spec) {
  const dwgkit::Drawing* d = reader_drawing();
  const dwgkit::Record* s = d != nullptr ? d->find_by_name(dwgkit::TableKind::Style, style) : nullptr;
  clear_text_modes();
  // The test compares the first five letters, ignoring case, of the style name and of the font
  // file in group 3: "GREEKS" matches, "isogreek" does not.
  const bool greek_style = s != nullptr && [&] {
    std::string a(s->name()), f = get_name_ext(s->text(3));
    return strncasecmp(a.c_str(), "greek", 5) == 0 || strncasecmp(f.c_str(), "greek", 5) == 0;
  }();
  convert_code_page_text(text, greek_style);
  font_file = style_table.default_font;
  face_spec.clear();
  if (s != nullptr) style = std::string(s->name()).substr(0, kStyleNameLength);
  style_font_by_name(style, font_file, face_spec);
  // This comes last because it depends on whether a TrueType face was found for the style.
  normalise_text_codes(text, face_spec.empty() ? 0 : 1);
}

// A text in a plane of its own (its extrusion neither up nor down): its
// lines run along its direction in that plane, up is the extrusion crossed
// with it, and the runs take the plane's angles.
void tilt_text(const MtextEntity& m) {
  const double* n = m.extrusion;
  double ax[3], ay[3];
  arbitrary_x_axis(n[0], n[1], n[2], ax);
  ay[0] = n[1] * ax[2] - n[2] * ax[1], ay[1] = n[2] * ax[0] - n[0] * ax[2], ay[2] = n[0] * ax[1] - n[1] * ax[0];
  double u[3];
  const double length = std::sqrt(m.direction[0] * m.direction[0] + m.direction[1] * m.direction[1] +
                                  m.direction[2] * m.direction[2]);
  if (m.has_direction && length > 1e-10) {
    for (int k = 0; k < 3; ++k) u[k] = m.direction[k] / length;
  } else {
    // Without a usable direction the rotation, in radians here, is measured from the plane's own x
    // axis.
    for (int k = 0; k < 3; ++k) u[k] = std::cos(m.rotation) * ax[k] + std::sin(m.rotation) * ay[k];
  }
  double* along = mtext.along;
  double* up = mtext.up;
  for (int k = 0; k < 3; ++k) along[k] = u[k];
  up[0] = n[1] * u[2] - n[2] * u[1], up[1] = n[2] * u[0] - n[0] * u[2], up[2] = n[0] * u[1] - n[1] * u[0];
  mtext.tilted = true;
  const double in_plane = std::atan2(u[0] * ay[0] + u[1] * ay[1] + u[2] * ay[2],
                                     u[0] * ax[0] + u[1] * ax[1] + u[2] * ax[2]) *
                          kDegreesPerRadianMtext;
  StagedEntity& se = staged_entity;
  for (int k = 0; k < 3; ++k) se.extrusion[k] = n[k];
  // The result says whether the staged angles still need the plane, and the call writes all three
  // angles. stage_mtext therefore clears them before tilt_text, not after it.
  se.ocs_active = ocs_arc_to_wcs(se.extrusion, in_plane, se.ocs_angles[1], se.ocs_angles[2], se.ocs_angles[0],
                                 se.z_angle, se.x_angle);
}

}  // namespace

// Returns 1 with the runs waiting for dxfin_get_mtext_run, or 2 when the text is skipped or the
// buffers cannot be had. The rotation in m is in radians.
int32_t stage_mtext(MtextEntity& m) {
  std::string text = file_line_breaks(m.contents);
  // This first blank test looks at the raw contents before any buffer is allocated, so there is
  // nothing to free on return.
  if (dxfin_settings.ignore_blank_text != 0 && blank_text(text)) return 2;

  std::string style = m.style.empty() ? "STANDARD" : m.style;
  std::string font_file, face_spec;
  text_in_style_font(text, style, font_file, face_spec);

  if (alloc_mtext_buffers() != 0) return 2;
  mtext.text = std::move(text);
  mtext.tilted = false;
  double height = m.height;
  // Written as a negated comparison so that a NaN height also falls back to the drawing's text
  // size.
  if (!(height > 1e-10) || !std::isfinite(height)) height = drawing_marks.textsize;
  double rotation = m.rotation * kDegreesPerRadianMtext;
  // A direction vector takes precedence over the rotation: (0, 5) gives 90 degrees whatever
  // m.rotation holds. One with almost no length in x and y is ignored, as it has no angle there.
  if (m.has_direction && std::hypot(m.direction[0], m.direction[1]) > 1e-10)
    rotation = std::atan2(m.direction[1], m.direction[0]) * kDegreesPerRadianMtext;
  if (!std::isfinite(rotation)) rotation = 0;
  // The style puts its width factor into staged_text, so the factor must be read after this call.
  // One close to zero would flatten the text and is replaced by 1.
  style_set_width_global(style);
  double factor = staged_text.width_factor;
  if (std::fabs(factor) < 0.0001) factor = 1.0;
  // Seen from below, the text is mirrored: written backwards and turned
  // half round, it reads as in the drawing.
  if (m.from_below) {
    // A text at 30 degrees with factor 0.8 becomes one at 210 degrees with factor -0.8.
    factor = -std::fabs(factor);
    rotation += 180.0;
  }
  staged_text.width_factor = factor;

  // Coordinates are kept relative to the base of the block being walked.
  for (int i = 0; i < 3; ++i) mtext.base[i] = mtext.run_base[i] = m.point[i] - entity_walk.block_base[i];
  mtext.width = std::isfinite(m.width) ? std::max(0.0, m.width) : 0.0;
  mtext.attachment = std::clamp(m.attachment, 1, 9);
  mtext.line_spacing = std::isfinite(m.line_spacing) ? std::clamp(m.line_spacing, 0.25, 4.0) : 1.0;
  mtext.height = mtext.first_height = height;
  mtext.colour = get_staged_colour();
  mtext.style = style;
  mtext.font_file = font_file;
  mtext.face_spec = face_spec;
  mtext.backwards = 0;
  mtext.width_factor = factor;
  staged_entity.ocs_active = 0;
  staged_entity.ocs_angles[0] = rotation;
  staged_entity.ocs_angles[1] = staged_entity.ocs_angles[2] = 0;
  if (m.tilted) tilt_text(m);
  check_entity_xdata();
  end_entity_reader();

  // The second blank test runs on the parsed runs. It catches contents made of formatting codes
  // around spaces, which the raw test lets through because the codes themselves are characters.
  if (!lay_out_text(rotation) || (dxfin_settings.ignore_blank_text != 0 && !has_visible_run())) {
    free_mtext_buffers();
    return 2;
  }
  return 1;
}

int32_t read_mtext() {
  clear_staged_text();
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  // Groups from 101 on belong to the embedded object and may repeat the codes read below, so each
  // lookup stops at end.
  const size_t end = std::min(e.index_of(101), e.groups.size());
  MtextEntity m;
  m.contents = mtext_contents(e, end);
  if (const dwgkit::Group* g = group_before(e, 7, end); g != nullptr) m.style = std::string(e.text_of(*g));
  m.height = real_before(e, 40, end, 0);
  point_before(e, 10, end, m.point);
  m.has_direction = point_before(e, 11, end, m.direction);
  m.rotation = real_before(e, 50, end, 0);
  const dwgkit::Point3 n = e.entity.rare().extrusion;
  m.extrusion[0] = n.x, m.extrusion[1] = n.y, m.extrusion[2] = n.z;
  unit_normal(m.extrusion);
  // Tested on the extrusion as read, before normalising. A vector of (0, 0, 0) counts as up or
  // down with z not below zero, so the text is treated as lying flat and seen from above.
  const bool up_or_down = std::fabs(n.x) < 1e-10 && std::fabs(n.y) < 1e-10;
  m.from_below = up_or_down && n.z < 0;
  m.tilted = !up_or_down && std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z);
  m.width = real_before(e, 41, end, 0);
  if (const dwgkit::Group* g = group_before(e, 71, end); g != nullptr)
    m.attachment = int32_t(std::clamp<int64_t>(dwgkit::group_integer(*g), 1, 9));
  m.line_spacing = real_before(e, 44, end, 1.0);
  return stage_mtext(m);
}

// Measures the widest line of an MTEXT record without delivering it: it goes through the same
// parse and layout steps as lay_out_text but places nothing. Returns 0 when the buffers cannot be
// had or the width is not finite. It uses the shared mtext state, so it must not run while another
// text's runs are still being delivered.
double mtext_drawn_width(const dwgkit::Record& e) {
  const size_t end = std::min(e.index_of(101), e.groups.size());
  std::string text = file_line_breaks(mtext_contents(e, end));
  std::string style = "STANDARD";
  if (const dwgkit::Group* g = group_before(e, 7, end); g != nullptr && !e.text_of(*g).empty())
    style = std::string(e.text_of(*g));
  std::string font_file, face_spec;
  text_in_style_font(text, style, font_file, face_spec);

  // Saved because style_set_width_global and the layout overwrite them; both are put back before
  // returning.
  const double staged_factor = staged_text.width_factor, staged_height = staged_text.height;
  if (alloc_mtext_buffers() != 0) return 0;
  mtext.text = std::move(text);
  double height = real_before(e, 40, end, 0);
  if (!(height > 1e-10) || !std::isfinite(height)) height = drawing_marks.textsize;
  style_set_width_global(style);
  // The sign only tells a mirrored text, so the size of the factor is used for measuring.
  double factor = std::fabs(staged_text.width_factor);
  if (factor < 0.0001) factor = 1.0;
  const double width = real_before(e, 41, end, 0);
  mtext.width = std::isfinite(width) ? std::max(0.0, width) : 0.0;
  // Attachment and line spacing are fixed values, since the result is summed from run widths
  // alone.
  mtext.attachment = 1;
  mtext.line_spacing = 1.0;
  mtext.height = mtext.first_height = height;
  mtext.style = style;
  mtext.font_file = font_file;
  mtext.face_spec = face_spec;
  mtext.backwards = 0;
  mtext.width_factor = factor;
  prepare_mtext(mtext.text);
  split_mtext_paragraphs();
  parse_mtext_paragraphs();
  mtext_para_heights();
  select_text_font(mtext.style, mtext.font_file, mtext.face_spec, mtext.backwards);
  set_staged_text_height(mtext.height);
  layout_mtext();
  double widest = 0;
  for (const MtextLine& l : mtext.runs->lines) {
    double w = 0;
    // Lines with runs of 3 and 4 and a single run of 5 give a width of 7.
    for (const MtextRun& r : l.runs) w += r.width;
    widest = std::max(widest, w);
  }
  free_mtext_buffers();
  staged_text.width_factor = staged_factor;
  set_staged_text_height(staged_height);
  return std::isfinite(widest) ? widest : 0.0;
}

// Lays out a text that its caller has already read and builds it at once through DXFIN_MTEXT,
// instead of leaving the runs for later. The rotation comes from staged_entity, which the caller
// must have set, in degrees. The unnamed argument is not used.
int32_t mtext_from_text(const std::string& text, const double point[3], double width, double, double height,
                        const std::string& style, const std::string& font_file, int32_t backwards) {
  if (alloc_mtext_buffers() != 0) return 2;
  mtext.text = text.substr(0, kMtextBufferSize - 1);
  // The text hangs from its top, along its own up direction.
  const double rotation = staged_entity.ocs_angles[0];
  const double th = rotation / kDegreesPerRadianMtext;
  // The base moves up by one text height. With height 2 and point (10, 5) it is (10, 7) at 0
  // degrees and (8, 5) at 90 degrees.
  mtext.base[0] = point[0] - height * std::sin(th);
  mtext.base[1] = point[1] + height * std::cos(th);
  mtext.base[2] = point[2];
  std::copy(mtext.base, mtext.base + 3, mtext.run_base);
  mtext.width = width;
  mtext.height = mtext.first_height = height;
  mtext.attachment = 1;
  mtext.offset = 0;
  mtext.line_spacing = 1.0;
  mtext.colour = get_staged_colour();
  mtext.style = style;
  mtext.font_file = font_file;
  mtext.face_spec.clear();
  mtext.backwards = backwards;
  mtext.width_factor = std::fabs(staged_text.width_factor) < 0.0001 ? 1.0 : staged_text.width_factor;
  set_greek_mode_from(style, font_file);
  if (!lay_out_text(rotation)) {
    free_mtext_buffers();
    return 2;
  }
  int32_t status = 0;
  DXFIN_MTEXT(status);
  // Called whatever the status is, and also when dxfin_get_mtext_run has already freed the buffers
  // with the last run.
  free_mtext_buffers();
  return 1;
}

// Lays out the mark-up text in a fixed style and font, without rotation, and inserts it at once.
// The point is used as given, with no block base taken off. The unnamed argument is not used.
int32_t place_markup_text(int32_t& markup, const double point[3], double width, double, double height,
                          int32_t attachment, int32_t& flag) {
  // Stored before anything can fail, so last_markup_text_height reports this height even when the
  // function returns 2.
  last_markup_height = height;
  clear_staged_text();
  if (alloc_mtext_buffers() != 0) return 2;
  // The dialog wrote the text into the text buffer before the buffers were
  // made fresh: it is kept.
  select_markup_text_pen();
  // Read after select_markup_text_pen, so that the runs take the mark-up text pen as their colour.
  const int32_t pen = get_entity_pen();
  int32_t weight = 3;
  set_entity_lineweight(weight);
  mtext.rotation = 0;
  mtext.width = width;
  mtext.height = mtext.first_height = height;
  // Two attachments are supported: 5 is kept, and any other value becomes 1.
  mtext.attachment = attachment == 5 ? 5 : 1;
  mtext.offset = 0;
  mtext.line_spacing = 0.8;
  std::copy(point, point + 3, mtext.base);
  std::copy(point, point + 3, mtext.run_base);
  mtext.colour = pen;
  mtext.style = "TEXT_MARKUP";
  mtext.font_file = "arial.ttf";
  mtext.face_spec = "Arial";
  mtext.backwards = 0;
  mtext.width_factor = 1.0;
  staged_text.width_factor = 1.0;
  staged_entity.ocs_angles[0] = staged_entity.ocs_angles[1] = staged_entity.ocs_angles[2] = 0;
  if (!lay_out_text(0.0)) {
    free_mtext_buffers();
    return 2;
  }
  INSERT_MARKUP_TEXT(markup, flag);
  free_mtext_buffers();
  return 1;
}

double last_markup_text_height() { return last_markup_height; }

// Evaluates the field's expressions now but keeps its date calls for later. In
// "$(edtime,$(getvar,date),H:MM)" both dollar signs are masked before the evaluation. They are put
// back in the result, which then starts with "$$:". Without a masked call the text is replaced by
// the plain result.
void rtext_field_prepass(std::string& text) {
  std::string copy = text;
  bool marked = false;
  // Tells whether the named function follows the "$(" at i, ignoring case and leading spaces, and
  // sets after to the position behind the name. Since i + 1 is inside the text, k cannot pass its
  // end and the subtraction of sizes cannot wrap.
  auto call_name_at = [&](size_t i, std::string_view name, size_t& after) {
    size_t k = i + 2;
    while (k < copy.size() && copy[k] == ' ') ++k;
    if (copy.size() - k < name.size() || strncasecmp(copy.c_str() + k, name.data(), name.size()) != 0)
      return false;
    after = k + name.size();
    return true;
  };
  for (size_t i = 0; i + 1 < copy.size(); ++i) {
    size_t after = 0;
    if (copy[i] == '$' && copy[i + 1] == '(' && call_name_at(i, "edtime", after)) {
      copy[i] = kFieldMark;
      marked = true;
    }
  }
  for (size_t i = 0; i + 1 < copy.size(); ++i) {
    size_t after = 0;
    if (copy[i] != '$' || copy[i + 1] != '(' || !call_name_at(i, "getvar", after)) continue;
    while (after < copy.size() && (copy[after] == ' ' || copy[after] == '"' || copy[after] == ',')) ++after;
    if (copy.size() - after >= 4 && strncasecmp(copy.c_str() + after, "date", 4) == 0 &&
        (after + 4 == copy.size() || copy[after + 4] == ' ' || copy[after + 4] == '"' || copy[after + 4] == ')')) {
      copy[i] = kFieldMark;
      marked = true;
    }
    // The search ends at the first getvar call, whether or not it asks for the date.
    break;
  }
  char result[kFieldArea];
  // The evaluator reads its input from a field area: longer contents are cut.
  if (copy.size() >= size_t(kFieldArea)) copy.resize(kFieldArea - 1);
  // A nonzero result is an error; the caller's text then stays as it was, since the masking was
  // done on a copy.
  if (diesel_eval(copy.c_str(), result) != 0) return;
  std::string value(result);
  if (marked) {
    std::replace(value.begin(), value.end(), kFieldMark, '$');
    text = "$$:" + value;
  } else {
    text = value;
  }
}

// Stages an RTEXT as a single string at one point, not as runs. Each return path frees the work
// buffers, so no later call finds runs of this text.
int32_t dxfin_read_rtext() {
  clear_staged_text();
  free_mtext_buffers();
  if (alloc_mtext_buffers() != 0) return 2;
  mtext.height = 1.0;
  mtext.attachment = 1;
  std::string style = "STANDARD", font_file = style_table.default_font, face_spec = style_table.default_face;
  int32_t backwards = 0;
  if (begin_entity_reader() == 2) {
    free_mtext_buffers();
    return 2;
  }
  const dwgkit::Record& e = *current_entity();
  mtext.colour = get_staged_colour();
  mtext.offset = mtext.width = 0;
  mtext.first_height = 1.0;
  std::string contents(e.text(1));
  if (contents.size() >= kMtextBufferSize) contents.resize(kMtextBufferSize - 1);
  convert_code_page_text(contents, false);
  // A style handle wins over a style name; with neither, STANDARD and the table's default font
  // remain.
  if (const dwgkit::Handle h = e.handle_at(7); h != 0) {
    style_by_handle(h, style, font_file, face_spec, backwards);
  } else if (std::string_view name = e.text(7); !name.empty()) {
    style = std::string(name).substr(0, kStyleNameLength);
    style_font_by_name(style, font_file, face_spec);
  }
  face_spec.clear();
  const double height = e.real(40, 1.0);
  mtext.height = mtext.first_height = height;
  // The kit's records keep the DXF angle: degrees.
  double rotation = e.real(50);
  const dwgkit::Point3 p = e.point(10);
  double base[3] = {p.x - entity_walk.block_base[0], p.y - entity_walk.block_base[1],
                    p.z - entity_walk.block_base[2]};
  // Narrower than the MTEXT test: just an empty text or a single space counts as blank. It looks
  // at the contents before the field is evaluated.
  if (dxfin_settings.ignore_blank_text != 0 && (contents.empty() || contents == " ")) {
    free_mtext_buffers();
    return 2;
  }
  mtext.style = style;
  // The evaluation comes before the text is decoded and staged, so the string shown is the field's
  // value and not its expression.
  rtext_field_prepass(contents);
  mtext.text = contents;
  if (e.integer(70) == 1) {
    mtext.font_file = font_file;
    mtext.face_spec = face_spec;
    mtext.backwards = backwards;
    prepare_mtext(mtext.text);
    split_mtext_paragraphs();
    parse_mtext_paragraphs();
  }
  select_text_font(style, font_file, face_spec, backwards);
  set_staged_text_height(height);
  std::string decoded;
  decode_dwg_text(contents, decoded, style, face_spec.empty() ? 0 : 1);
  set_staged_text_string(decoded.c_str());

  StagedEntity& se = staged_entity;
  se.ocs_angles[0] = rotation;
  // For a text in its own plane, both the angle and the base point are converted. A result of 0
  // from the angle conversion means that the plane is no longer needed, so the flag is cleared,
  // but the point is still converted with the same extrusion.
  if (se.ocs_active != 0) {
    if (ocs_arc_to_wcs(se.extrusion, rotation, se.ocs_angles[1], se.ocs_angles[2], se.ocs_angles[0], se.z_angle,
                       se.x_angle) == 0)
      se.ocs_active = 0;
    ocs_to_wcs_point(se.extrusion, base);
  }
  mtext.rotation = se.ocs_angles[0] / kDegreesPerRadianMtext;
  set_staged_text_points(base[0], base[1], base[2], base[0], base[1], base[2]);
  set_staged_text_justify(0, 3);
  end_entity_reader();
  free_mtext_buffers();
  return 1;
}

// Evaluates the expression in string slot 1 and writes the result back to the slots. The status
// stays 0 in all cases; an error shows up as a trace line, and slot 1 gets its own text back.
void diesel_eval_slot(int32_t& status) {
  status = 0;
  if (!mtext.allocated && alloc_mtext_buffers() != 0) return;
  // Set before the evaluation, so that date calls in the expression use the current time.
  set_diesel_date_now();
  std::string text = get_cstring(1);
  char result[kFieldArea];
  const int32_t error = diesel_eval(text.c_str(), result);
  if (error != 0)
    ctrace_printf("1: Diesel error at column %d\n", error);
  else
    text = result;
  free_mtext_buffers();
  // Slot 1 takes the text (blank-padded); its part beyond 128 characters
  // goes into slot 2 as well.
  put_cstring(1, text.c_str());
  // With 200 characters, slot 2 receives the last 72. With 128 or fewer it is emptied, so no tail
  // of an earlier text remains.
  put_cstring(2, text.size() > 128 ? text.c_str() + 128 : "");
}
