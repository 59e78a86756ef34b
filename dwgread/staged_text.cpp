// The staged text item: the text, points, size, justification and angles
// that every text builder of the program takes, filled by the drawing's text
// readers or through the setters by the mark-up, measurement and plot code.
#include <cmath>
#include <cstring>

#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/reader_tables.h"
#include "dwgread/staged_entities.h"
#include "dwgread/text_fonts.h"
#include "dwgread/upcalls.h"
#include "runtime/string_slots.h"

// Holds one text item between the code that stages it and the builder that draws it.
// clear_staged_text comes first, the setters or the drawing's readers fill in values, and the
// getters turn them into engine terms. The insertion point, angles and flags live in the shared
// staged entity rather than here. dxfin_get_text alters that shared state, so its results should
// be taken once per item. Strings travel through string slot 1, so each must be collected before
// the next is put there.
StagedText staged_text;
int32_t font_slots_handed = 0;

namespace {
int32_t reading_drawing = 0;
}  // namespace

// The width factor starts at 1, the neutral scale, not 0. font_slots_handed is left alone because
// it counts across texts.
void clear_staged_text() {
  clear_staged_entity();
  clear_text_modes();
  StagedText& t = staged_text;
  t.text.clear();
  for (int i = 0; i < 3; ++i) {
    staged.point[i] = 0.0;
    t.alignment[i] = 0.0;
  }
  t.horizontal = t.vertical = 0;
  t.oblique = 0.0;
  t.height = 0.0;
  t.width_factor = 1.0;
  t.generation = 0;
  t.font_slot = 0;
  t.font_name.clear();
  t.font_flags = 0;
  t.aligned_or_fit = 0;
}

// Returns the stored length plus one, counted after the cut, so a null or empty text gives 1 and
// the largest result is 256.
int32_t set_staged_text_string(const char* text) {
  staged_text.text = text != nullptr ? text : "";
  if (staged_text.text.size() > 255) staged_text.text.resize(255);
  return int32_t(staged_text.text.size()) + 1;
}

void set_staged_text_points(double ix, double iy, double iz, double ax, double ay, double az) {
  staged.point[0] = ix;
  staged.point[1] = iy;
  staged.point[2] = iz;
  staged_text.alignment[0] = ax;
  staged_text.alignment[1] = ay;
  staged_text.alignment[2] = az;
}

void set_staged_text_size(double height, double width_factor) {
  staged_text.height = height;
  staged_text.width_factor = width_factor;
}

void set_staged_text_height(double height) { staged_text.height = height; }

void set_staged_text_justify(int32_t horizontal, int32_t vertical) {
  staged_text.horizontal = horizontal;
  staged_text.vertical = vertical;
}

// Codes run left 0, right 1, centre 2, with 3 added for middle and 6 for top; top right is thus 7.
// The point starts as the alignment point, and cases that hang on the insertion point switch the
// reference.
void dxfin_get_text(double* point, int32_t& justify, double* angles, double& tan_oblique, double& height,
                    double& width_factor, int32_t& layer, int32_t& linetype, int32_t& lineweight, int32_t& pen,
                    int32_t& status, int32_t& flags, int32_t& first_point, int32_t& second_point) {
  StagedText& t = staged_text;
  const double* reference = t.alignment;
  const double rotation = staged_entity.ocs_angles[0] * 3.14159265358979323846 / 180.0;
  bool raise = false;
  t.aligned_or_fit = 0;
  justify = 0;
  switch (t.vertical) {
    case 1:  // bottom: a third of the height above the baseline
      justify = t.horizontal == 1 ? 2 : t.horizontal == 2 ? 1 : 0;
      if (justify == 0) reference = staged.point;
      raise = true;
      break;
    case 2: justify = t.horizontal == 1 ? 5 : t.horizontal == 2 ? 4 : 3; break;
    case 3: justify = t.horizontal == 1 ? 8 : t.horizontal == 2 ? 7 : 6; break;
    default:
      if (t.horizontal == 1) {
        justify = 2;
      } else if (t.horizontal == 2) {
        justify = 1;
      } else if (t.horizontal == 4) {
        // Horizontal 4 centres the text both ways, so it shares code 5 with vertical 2, horizontal
        // 1.
        justify = 5;
      } else if (t.horizontal == 3 || t.horizontal == 5) {
        reference = staged.point;
        t.aligned_or_fit = 1;
      } else {
        reference = staged.point;
      }
      break;
  }
  for (int i = 0; i < 3; ++i) point[i] = reference[i];
  // The shift is at right angles to the baseline: height 3 at 0 degrees moves y by 1, at 90
  // degrees x by -1.
  if (raise) {
    point[0] -= t.height * std::sin(rotation) / 3.0;
    point[1] += t.height * std::cos(rotation) / 3.0;
  }
  first_point = second_point = 0;
  if (t.aligned_or_fit != 0) {
    // Aligned and fit texts are placed between two engine points.
    int32_t st = 0;
    const double alignment[3] = {t.alignment[0], t.alignment[1], t.alignment[2]};
    DXFIN_POINT0(first_point, st);
    // DXFIN_POINT0 is handed no coordinates, so the second point goes in through staged.point,
    // which keeps it afterwards. The insertion point was copied to the output above.
    for (int i = 0; i < 3; ++i) staged.point[i] = alignment[i];
    DXFIN_POINT0(second_point, st);
  }
  for (int i = 0; i < 3; ++i) angles[i] = staged_entity.ocs_angles[i];
  tan_oblique = std::tan(t.oblique);
  height = t.height;
  width_factor = t.width_factor;
  // Mirroring is carried by sign: generation 6 turns height 2.5 and factor 0.8 into -2.5 and -0.8.
  // The zero tests below compare magnitudes so that these negatives survive.
  if ((t.generation & 2) != 0) width_factor = -width_factor;
  if ((t.generation & 4) != 0) height = -height;
  if (std::fabs(height) < 1e-10) height = drawing_marks.textsize;
  if (std::fabs(width_factor) < 0.0001) width_factor = 1.0;
  int32_t ignored = 0;
  get_entity_props(layer, pen, ignored, lineweight);
  linetype = 0;
  status = 0;
  // Aligned or fit adds 2 to the extended-data flags: 1 becomes 3.
  flags = staged_entity.xdata_flags + 2 * t.aligned_or_fit;
  clear_entity_xdata_flags();
}

// Unlike dxfin_get_text, this writes the replaced width factor back to the staged text and applies
// no mirroring or default height.
void dxfin_get_text_size(double& height, double& width_factor, double& tan_oblique) {
  height = staged_text.height;
  if (std::fabs(staged_text.width_factor) < 0.0001) staged_text.width_factor = 1.0;
  width_factor = staged_text.width_factor;
  tan_oblique = std::tan(staged_text.oblique);
}

// A length of -1 on entry asks for a blank or empty text to be reduced to one space or nothing.
// Otherwise marks gets 1 for an over, under or strike code and 2 for a backslash U+ or M+ escape,
// 3 for both. The staged text itself is unchanged.
void dxfin_get_text_string(int32_t& length, int32_t& marks) {
  std::string text = staged_text.text;
  marks = 0;
  if (length == -1 && text.find_first_not_of(' ') == std::string::npos) {
    text = (staged_entity.xdata_flags & 1) != 0 ? " " : "";
  } else {
    if (text.size() > 255) text.resize(255);
    // Written as i + 2 < size because size is unsigned and size - 2 would wrap for shorter texts.
    for (size_t i = 0; i + 2 < text.size(); ++i)
      if (text[i] == '%' && text[i + 1] == '%' && std::strchr("OUKouk", text[i + 2]) != nullptr) marks |= 1;
    for (size_t i = 0; i + 2 < text.size(); ++i)
      if (text[i] == '\\' && (text[i + 1] == 'U' || text[i + 1] == 'M') && text[i + 2] == '+') marks |= 2;
  }
  length = int32_t(text.size());
  put_cstring(1, text.c_str());
}

void dxfin_put_text_corner(double* corner) {
  for (int i = 0; i < 3; ++i) staged_text.corner[i] = corner[i];
}

// The name is sent only when the slot number passes the count already handed over: with 2 handed,
// slot 3 sends its name once, and later calls give just number and flags.
void dxfin_get_font_slot(int32_t& slot, int32_t& flags) {
  slot = staged_text.font_slot;
  if (slot > font_slots_handed) {
    ++font_slots_handed;
    put_cstring(1, staged_text.font_name.c_str());
  }
  flags = staged_text.font_flags;
}

void set_reading_flag_c(int32_t& flag) { reading_drawing = flag; }
int32_t reading_flag() { return reading_drawing; }

// Shifts upper-half bytes down by 16, 0xC0 to 0xB0. A second pass would shift them again, so run
// it once per string.
void lower_code_page_29(std::string& text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) >= 0x80) c = static_cast<char>(static_cast<unsigned char>(c) - 16);
}
