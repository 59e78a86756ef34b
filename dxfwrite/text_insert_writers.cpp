// The kit writers of TEXT and INSERT entities.
#include <cmath>
#include <cstdio>
#include <string>

#include "dwgkit/writer.h"
#include "dxfwrite/entity_writers.h"
#include "dxfwrite/extended_data.h"
#include "dxfwrite/line_writers.h"
#include "dxfwrite/output_drawing.h"
#include "dxfwrite/symbol_writers.h"
#include "geometry/shared_constants.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

using dwgkit::Kind;
using dwgkit::Record;

namespace {

constexpr int32_t kTextSite = 226, kInsertSite = 228;
// TEXT generation flags.
constexpr int32_t kTextBackwards = 2, kTextUpsideDown = 4;
// Below this size a rotation, width factor or oblique angle is not written.
constexpr double kWrittenAngleSize = 1e-10;

// (horizontal, vertical) justification of the engine's alignment codes 0..8.
constexpr int32_t kTextJustification[9][2] = {{0, 0}, {2, 0}, {1, 0}, {0, 2}, {2, 2},
                                              {1, 2}, {0, 3}, {2, 3}, {1, 3}};

double text_writer_degrees(double radians) { return radians * 180.0 / kPi; }

// A rotation brought into (-2 pi, 2 pi).
double within_a_turn(double radians) { return std::fmod(radians, 2 * kPi); }

// Both writers check their numbers with this before they start a record, so one NaN or infinity
// leaves the whole entity out instead of putting it into the file.
bool text_writer_finite(const double* p, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (!std::isfinite(p[i])) return false;
  return true;
}

// The literal name is the fallback when there is no drawing or the stored handle finds no record.
std::string arial_style_name() {
  const Record* r = output.drawing ? dwgkit::record_by_handle(*output.drawing, output.arial_style_handle) : nullptr;
  return r != nullptr ? std::string(r->name()) : std::string("ARIAL");
}

// The style of a text in engine font `font`: the one that keeps the font
// where the export made one (wdxf_keep_font_style), else ARIAL.
std::string text_style_name(int32_t font) {
  // A handle of 0, or one that finds no record, counts as no kept style, so each font number ends
  // with a usable style name.
  const auto kept = output.kept_font_styles.find(font);
  const Record* r = kept != output.kept_font_styles.end() && kept->second != 0 && output.drawing
                        ? dwgkit::record_by_handle(*output.drawing, kept->second)
                        : nullptr;
  return r != nullptr ? std::string(r->name()) : arial_style_name();
}

}  // namespace

// Takes the coded parts' brackets out of an engine text. A run of two or more '[' is dropped
// whole, while a single '[' stays. Runs alternate between opening and closing, and an opening run
// also takes the character after it: "A[[1B[[C" gives "ABC", with the "1" lost to the first run
// and the "C" kept after the second.
std::string wdxf_clean_text(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  int32_t runs = 0;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '[' && i + 1 < text.size() && text[i + 1] == '[') {
      while (i < text.size() && text[i] == '[') ++i;
      // A run that opens a coded part drops its code character.
      if (runs++ % 2 == 0 && i < text.size()) ++i;
      continue;
    }
    out += text[i];
    // In DXF text a caret and the character after it stand for a control character, and caret plus
    // space stands for the caret itself.
    if (text[i] == '^') out += ' ';
    ++i;
  }
  return out;
}

// Writes one TEXT whose string the caller has left in string slot 1. The point is the
// justification point, the rotation is in radians and obliquing is the tangent of the slant. Signs
// of height and width factor mean mirroring and are turned into generation flags.
void wdxf_text(double* point, double& length, double&, int32_t& underline, int32_t& alignment, double* angles,
               double& rotation, double& obliquing, double& height, double& width_factor, int32_t& font, int32_t& ltype,
               int32_t& lw, int32_t& pen, int32_t& layer, int32_t& slot, int32_t& ps) {
  if (!output.drawing) return;
  const double values[4] = {rotation, obliquing, height, width_factor};
  // The check comes before any record is begun. Extended data queued for this text is cleared with
  // it, as it belongs to no other entity.
  if (!text_writer_finite(point, 3) || !text_writer_finite(angles, 3) || !text_writer_finite(values, 4) ||
      !std::isfinite(length)) {
    ctrace_printf("wdxf_text: a value is not a finite number; left out\n");
    clear_xdata_queue();
    return;
  }
  std::string text = wdxf_clean_text(get_cstring(1));
  // In DXF text %%u switches underlining on and off, so the pair encloses the whole string.
  if (underline != 0) text = "%%u" + text + "%%u";
  // A code outside 0..8 is taken as 0, left on the baseline, which also keeps the table index in
  // range.
  const int32_t code = alignment >= 0 && alignment <= 8 ? alignment : 0;
  const int32_t horizontal = kTextJustification[code][0], vertical = kTextJustification[code][1];

  double first[3] = {point[0], point[1], point[2]}, second[3] = {point[0], point[1], point[2]};
  // Group 10 takes the left end of the text and group 11 the justification point, so the first
  // point is moved back along the text direction. With length 10, rotation 0 and a point at x =
  // 50, code 2 (centred) gives x = 45 and code 1 (right) gives x = 40. Vertical justification
  // moves neither point.
  const double back = horizontal == 1 ? 0.5 * length : horizontal == 2 ? length : 0.0;
  first[0] -= back * std::cos(rotation);
  first[1] -= back * std::sin(rotation);
  const EntityPlane plane = entity_plane(angles);
  into_entity_plane(plane, first);
  into_entity_plane(plane, second);
  const double turn = within_a_turn(plane.rotation + rotation);

  // Groups 40 and 41 take sizes without sign, so the signs go here: a height of -2.5 is written as
  // 2.5 with flag 4, and a negative width factor as well makes the flags 6.
  int32_t generation = 0;
  if (height < 0) generation |= kTextUpsideDown;
  if (width_factor < 0) generation |= kTextBackwards;
  // The reader takes the oblique angle the other way round on a mirrored text.
  double oblique = text_writer_degrees(std::atan(obliquing));
  // A tangent of 1 is 45 degrees, and is written as -45 when either flag is set.
  if (generation != 0) oblique = -oblique;

  Record r = wdxf_begin_entity(Kind::Text, layer < 2 ? 1 : layer, pen, ltype, slot);
  dwgkit::set_point(r, 10, first[0], first[1], first[2]);
  dwgkit::set_real(r, 40, std::fabs(height));
  dwgkit::set_text(r, 1, text);
  if (std::fabs(turn) > kWrittenAngleSize) dwgkit::set_real(r, 50, text_writer_degrees(turn));
  // A factor of 0 is left out as well, and a DXF reader then takes its default of 1.
  if (std::fabs(width_factor) > kWrittenAngleSize) dwgkit::set_real(r, 41, std::fabs(width_factor));
  if (std::fabs(oblique) > kWrittenAngleSize) dwgkit::set_real(r, 51, oblique);
  dwgkit::set_text(r, 7, text_style_name(font));
  dwgkit::set_integer(r, 71, generation);
  dwgkit::set_integer(r, 72, horizontal);
  // DXF uses the second point only when group 72 or 73 is not 0, so plain left-aligned text goes
  // without it.
  if (horizontal != 0 || vertical != 0) dwgkit::set_point(r, 11, second[0], second[1], second[2]);
  dwgkit::set_integer(r, 73, vertical);
  set_plane_extrusion(r, plane);
  r.entity.lineweight = int16_t(lw);
  r.entity.paper_space = ps != 0;
  wdxf_add_entity(slot, std::move(r), kTextSite);
}

namespace {
int32_t next_insert_kind = 0;  // the kind word of the next INSERT, 0 none
}  // namespace

// The word holds for the next wdxf_insert only, so it has to be set again before each INSERT that
// needs one.
void wdxf_set_insert_kind(int32_t kind_word) { next_insert_kind = kind_word; }

// Writes one INSERT of the block named in string slot 1. The status is -3 when no block can be had
// for the name. It stays 0 when the INSERT is left out for a non-finite value or for want of a
// drawing.
void wdxf_insert(double* point, double& rotation, double* angles, double& sx, double& sy, double& sz, int32_t& ltype,
                 int32_t& lw, int32_t& pen, int32_t& layer, int32_t& slot, int32_t& ps, int16_t& attributes_follow,
                 int32_t& entity, int32_t& flags, int32_t& with_id, int32_t& status) {
  status = 0;
  // Taken and cleared ahead of the early returns, so that an INSERT left out does not pass its
  // kind word on to the next one.
  const int32_t kind_word = next_insert_kind;
  next_insert_kind = 0;
  if (!output.drawing) return;
  // The scales are references: the caller's own variables lose their sign too, and -2 comes back
  // as 2.
  sx = std::fabs(sx);
  sy = std::fabs(sy);
  sz = std::fabs(sz);
  const double values[4] = {rotation, sx, sy, sz};
  if (!text_writer_finite(point, 3) || !text_writer_finite(angles, 3) || !text_writer_finite(values, 4)) {
    ctrace_printf("wdxf_insert: a value is not a finite number; left out\n");
    clear_xdata_queue();
    return;
  }
  const EntityPlane plane = entity_plane(angles);
  double at[3] = {point[0], point[1], point[2]};
  into_entity_plane(plane, at);
  const double turn = within_a_turn(plane.rotation + rotation);

  // The name has to be read from slot 1 here, because the FLAGS and KIND strings further down
  // overwrite that slot.
  const dwgkit::Handle block = wdxf_placeholder_block(get_cstring(1), {at[0], at[1], at[2]});
  if (block == 0) {
    ctrace_printf("wdxf_insert: no block for \"%s\"; no INSERT\n", get_cstring(1).c_str());
    clear_xdata_queue();
    status = -3;
    return;
  }
  // The INSERT takes the name held by the block's record, not the string the caller passed.
  const Record* header = dwgkit::record_by_handle(*output.drawing, block);

  Record r = wdxf_begin_entity(Kind::Insert, layer < 2 ? 1 : layer, pen, ltype, slot);
  dwgkit::set_text(r, 2, header != nullptr ? header->name() : std::string_view());
  dwgkit::set_point(r, 10, at[0], at[1], at[2]);
  dwgkit::set_real(r, 41, sx);
  dwgkit::set_real(r, 42, sy);
  dwgkit::set_real(r, 43, sz);
  dwgkit::set_real(r, 50, text_writer_degrees(turn));
  // Group 66 tells a DXF reader to expect ATTRIBs up to a SEQEND, so it is written only when the
  // caller says they follow.
  if (attributes_follow != 0) r.add_integer(66, attributes_follow);
  set_plane_extrusion(r, plane);
  r.entity.lineweight = int16_t(lw);
  r.entity.paper_space = ps != 0;

  // The position left by this call is where the next extended data goes. FLAGS takes it when there
  // are flags, and KIND then goes one further: from position 4 they get 4 and 5, while KIND alone
  // gets 4.
  int32_t kind = 5, position = 0, owner = with_id != 0 ? entity : 0;
  DXFOUT_NGAS(kind, entity, position, owner);
  if (flags != 0) {
    put_cstring(1, ("FLAGS=" + std::to_string(flags)).c_str());
    int32_t plain = kXdataString;
    wdxf_add_xdata(position, plain);
  }
  if (kind_word != 0) {
    put_cstring(1, ("KIND=" + std::to_string(kind_word)).c_str());
    int32_t plain = kXdataString, after = flags != 0 ? position + 1 : position;
    wdxf_add_xdata(after, plain);
  }
  wdxf_add_entity(slot, std::move(r), kInsertSite);
}
