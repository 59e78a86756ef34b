// The TOLERANCE reader: a feature control frame laid out as up to four rows
// of framed cells, each cell filled with text runs and GD&T symbols; its
// frame lines and texts are built directly, under the dimension style's text
// height, scale, colours and text style and the overrides of the entity's
// extended data.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "dwgread/dimensions.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/entity_walk.h"
#include "dwgread/kit_session.h"
#include "dwgread/shx_metrics.h"
#include "dwgread/staged_entities.h"
#include "dwgread/text_codes.h"
#include "dwgread/text_fonts.h"
#include "dwgread/upcalls.h"
#include "runtime/plane_angles.h"
#include "runtime/string_slots.h"

namespace {

constexpr double kTolerancesDegreesPerRadian = 57.29577951308232;
constexpr size_t kRowLength = 511;
constexpr size_t kMaxRows = 4;
constexpr int32_t kGdtFont = 12;  // the "GDT" records of the metrics table

// One piece of a cell: a text run in the current font, or a symbol character
// in the font its switch names.
struct Piece {
  std::string text;
  std::string font;  // a symbol's font; empty for a run
  bool symbol() const { return !font.empty(); }
};

// How a cell takes part in the first cell that two rows share.
enum class Shared { no, first_row, second_row };

struct Layout {
  double h = 0, m = 0;               // text height (unsigned) and half of it
  double rotation = 0;               // degrees
  double dir[2] = {1, 0};            // along the rows
  double down[2] = {0, -1};          // from a row to the next
  bool mirrored = false;
  double shared_width = 0;           // the running width of the shared first cell
  int32_t frame_pen = 7, text_pen = 7;
  std::string style, font_file, face_spec;
  int32_t backwards = 0;
  bool style_font_current = false;
  int32_t font_index = -1;           // the current run font's metrics index, -1 measured by the engine
};

// Splits the text into at most four rows at line feeds ("^J", as the kit
// delivers them from either kind of file), each at most 511 characters.
std::vector<std::string> split_rows(std::string_view text) {
  std::vector<std::string> rows(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '^' && i + 1 < text.size() && text[i + 1] == 'J') {
      if (rows.size() == kMaxRows) break;
      rows.emplace_back();
      ++i;
    } else if (rows.back().size() < kRowLength) {
      rows.back() += text[i];
    }
  }
  return rows;
}

size_t find_separator(std::string_view row, size_t from) {
  for (size_t i = from; i + 2 < row.size(); ++i)
    if (row[i] == '%' && row[i + 1] == '%' && (row[i + 2] == 'v' || row[i + 2] == 'V')) return i;
  return std::string_view::npos;
}

// The cells of a row, cut at "%%v" (a row ending in "%%v" has no empty cell
// after it; empty cells are kept, as they still count for the shared cell).
std::vector<std::string> split_cells(std::string_view row) {
  std::vector<std::string> cells;
  size_t from = 0;
  while (from < row.size()) {
    const size_t at = find_separator(row, from);
    if (at == std::string_view::npos) {
      cells.emplace_back(row.substr(from));
      break;
    }
    cells.emplace_back(row.substr(from, at - from));
    from = at + 3;
  }
  return cells;
}

// The runs and symbols of a cell: "{\Ffont;c}" is the symbol c in that
// font, everything else collects into runs.
std::vector<Piece> split_pieces(std::string_view cell) {
  std::vector<Piece> pieces;
  std::string run;
  size_t i = 0;
  while (i < cell.size()) {
    const size_t semicolon = i + 3 <= cell.size() ? cell.find(';', i + 3) : std::string_view::npos;
    const bool font_switch = cell[i] == '{' && i + 2 < cell.size() && cell[i + 1] == '\\' &&
                             (cell[i + 2] == 'F' || cell[i + 2] == 'f') && semicolon != std::string_view::npos;
    if (!font_switch) {
      run += cell[i++];
      continue;
    }
    if (!run.empty()) pieces.push_back({run, ""});
    run.clear();
    std::string font(cell.substr(i + 3, semicolon - (i + 3)));
    i = semicolon + 1;
    if (font.empty()) font = "gdt";
    if (i < cell.size() && cell[i] != '}') pieces.push_back({std::string(1, cell[i++]), font});
    if (i < cell.size() && cell[i] == '}') ++i;
  }
  if (!run.empty()) pieces.push_back({run, ""});
  return pieces;
}

// A DIMCLRD or DIMCLRT as a pen: by layer for colour 256; 0 (by block) is
// the tolerance's own colour, by layer when the tolerance itself is by block
// or by layer.
int32_t pen_of(int32_t colour) {
  const int32_t staged_colour = get_staged_colour();
  if (colour == 0 && staged_colour > 0) colour = staged_colour;
  if (colour == 256 || (colour == 0 && (staged_colour == 0 || staged_colour == -1))) {
    set_bylayer_colour(-1);
    set_entity_pen_from_colour(-1, inside_block_flag());
    set_bylayer_colour(staged_colour);
  } else {
    set_entity_pen_from_colour(colour, inside_block_flag());
  }
  return current_props.pen;
}

void point_at(const double origin[3], const double dir[2], double length, double out[3]) {
  out[0] = origin[0] + dir[0] * length;
  out[1] = origin[1] + dir[1] * length;
  out[2] = origin[2];
}

void frame_line(const Layout& l, const double from[3], const double dir[2], double length) {
  point_at(from, dir, length, staged.line_end);
  for (int k = 0; k < 3; ++k) staged.line_start[k] = from[k];
  current_props.pen = l.frame_pen;
  current_props.linetype = 0;
  int32_t status = 0;
  DXFIN_LINE(status);
}

// The style's font made current again after a symbol's font switch.
void select_style_font(Layout& l) {
  if (l.style_font_current) return;
  select_text_font(l.style, l.font_file, l.face_spec, l.backwards);
  l.font_index = staged_text.font_flags == kFontKindStroke ? shx_metrics_index(staged_text.font_name) : -1;
  l.style_font_current = true;
}

double run_width(const Layout& l, const std::string& run) {
  if (l.font_index >= 0) return shx_text_width(run, l.font_index, l.h);
  put_cstring(1, run.c_str());
  DXFIN_GET_POTENTIAL_TEXT();
  int32_t n = int32_t(run.size()), code = 0;
  double width = 0, height = l.h, factor = 1.0;
  GET_STR_WIDTH(n, width, height, factor, code);
  return width;
}

// Builds a piece's text with its baseline at origin + dir × position +
// down × drop.
void build_piece(const Layout& l, const std::string& text, const double origin[3], double position, double drop) {
  double point[3];
  point_at(origin, l.dir, position, point);
  point_at(point, l.down, drop, point);
  if (text.find_first_not_of(' ') == std::string::npos) return;  // blanks draw nothing
  StagedText& t = staged_text;
  set_staged_text_string(text.c_str());
  for (int k = 0; k < 3; ++k) staged.point[k] = t.alignment[k] = point[k];
  t.horizontal = t.vertical = t.generation = 0;
  t.oblique = 0;
  // Seen from below the text is turned half round with its height negated:
  // it then reads backwards from its point towards the cell's far side, the
  // mirror image of the text seen from above.
  t.height = l.mirrored ? -l.h : l.h;
  t.width_factor = 1.0;
  staged_entity.ocs_angles[0] = l.rotation;
  staged_entity.ocs_angles[1] = staged_entity.ocs_angles[2] = 0;
  current_props.pen = l.text_pen;
  current_props.linetype = 0;
  int32_t status = 0;
  DXFIN_TOLERANCE_TEXT(status);
}

// Lays out one cell with its middle-line reference point P (moved on past
// the cell).
void lay_out_cell(Layout& l, const std::string& cell, double P[3], Shared shared) {
  const double up[2] = {-l.down[0], -l.down[1]};
  double top[3], bottom[3];
  point_at(P, up, l.h, top);
  point_at(P, l.down, l.h, bottom);
  frame_line(l, top, l.down, 2 * l.h);

  double width = l.m;
  if (shared == Shared::second_row) {
    width = l.shared_width;
  } else {
    int32_t count = 0, last_char = 0, last_font = -1;
    for (const Piece& p : split_pieces(cell)) {
      std::string text = p.text;
      int32_t font = kGdtFont;
      if (p.symbol()) {
        select_text_font("", p.font, "", 0);
        l.style_font_current = false;
      } else {
        select_style_font(l);
        font = l.font_index;
        std::string decoded;
        decode_dwg_text(text, decoded, l.style, staged_text.font_flags == kFontKindStroke ? 0 : 1);
        text = decoded;
      }
      if (text.empty()) continue;
      const int32_t first_char = int32_t(static_cast<signed char>(text.front()));
      if (count > 0) width += shx_right_gap(last_char, last_font, l.h);
      const double bearing = shx_left_bearing(first_char, font, l.h);
      const double drop = p.symbol() && shared == Shared::first_row ? l.h + l.m : l.m;
      build_piece(l, text, P, count == 0 ? width - bearing : width, drop);
      width += p.symbol() ? shx_text_width(text, kGdtFont, l.h) : run_width(l, text);
      if (count > 0) width += bearing;
      last_char = static_cast<unsigned char>(text.back());
      last_font = font;
      ++count;
    }
    // The second row's shared cell takes the width the first row's reached.
    if (shared == Shared::first_row) l.shared_width = width;
  }
  width += l.m;

  double right[3];
  point_at(top, l.dir, width, right);
  frame_line(l, right, l.down, 2 * l.h);
  if (shared != Shared::second_row) frame_line(l, top, l.dir, width);
  if (shared != Shared::first_row) frame_line(l, bottom, l.dir, width);
  point_at(P, l.dir, width, P);
}

void lay_out(Layout& l, std::string_view text, const double insertion[3]) {
  const std::vector<std::string> rows = split_rows(text);
  std::vector<std::vector<std::string>> cells;
  for (const std::string& row : rows) cells.push_back(split_cells(row));
  // Two rows whose parts before the first "%%v" are equal share that cell.
  const bool composite = rows.size() >= 2 && find_separator(rows[0], 0) != std::string::npos &&
                         find_separator(rows[1], 0) != std::string::npos && !cells[0][0].empty() &&
                         cells[0][0] == cells[1][0];
  l.shared_width = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    double P[3];
    point_at(insertion, l.down, 2 * l.h * double(r), P);
    for (size_t c = 0; c < cells[r].size(); ++c) {
      if (cells[r][c].empty()) continue;  // an empty cell draws nothing and takes no room
      Shared shared = Shared::no;
      if (composite && c == 0 && r < 2) shared = r == 0 ? Shared::first_row : Shared::second_row;
      lay_out_cell(l, cells[r][c], P, shared);
    }
  }
}

// The text height when the style gives none: the entity's own, else the
// drawing header's, else the default 0.18.
double fallback_text_height(const dwgkit::Record& e) {
  double h = e.real(40, 0.0);
  if (std::fabs(h) > 1e-6 && std::isfinite(h)) return h;
  const dwgkit::Drawing* d = reader_drawing();
  h = d != nullptr ? d->header.real("$DIMTXT", 0.18) : 0.18;
  return std::fabs(h) > 1e-6 && std::isfinite(h) ? h : 0.18;
}

}  // namespace

int32_t read_tolerance() {
  clear_staged_text();
  if (begin_entity_reader() == 2) return 2;
  const dwgkit::Record& e = *current_entity();
  double insertion[3];
  const dwgkit::Point3 at = e.point(10);
  insertion[0] = at.x - entity_walk.block_base[0];
  insertion[1] = at.y - entity_walk.block_base[1];
  insertion[2] = at.z - entity_walk.block_base[2];
  const dwgkit::Point3 x_axis = e.point(11, {1, 0, 0});
  const std::string text(e.text(1).substr(0, kToleranceTextLength));

  DimStyleValues style = dimension_style_values(e);
  if (!(std::fabs(style.dimtxt) >= 1e-6)) style.dimtxt = fallback_text_height(e);
  DstyleOverrides o;
  read_dstyle_overrides(e, style, o);
  const DimStyleValues& v = o.values;

  Layout l;
  double dx = x_axis.x, dy = x_axis.y, angle = 0;
  if (std::fabs(dx) > 1e-12 || std::fabs(dy) > 1e-12) GET_ANGLE_WITH_X_AXIS(dx, dy, angle);
  l.rotation = angle * kTolerancesDegreesPerRadian;
  const double* n = staged_entity.extrusion;
  l.mirrored = n[2] < -0.9999999999 && std::fabs(n[0]) < 1e-10 && std::fabs(n[1]) < 1e-10;
  if (l.mirrored) l.rotation += 180.0;
  if (!std::isfinite(l.rotation)) l.rotation = 0;
  norm_angle_360(l.rotation, 1);
  const double radians = l.rotation / kTolerancesDegreesPerRadian;
  l.dir[0] = std::cos(radians);
  l.dir[1] = std::sin(radians);
  // The next row lies along the rotated -Y; seen from below along the
  // rotated +Y, which keeps it below in the drawing.
  const double sign = l.mirrored ? -1.0 : 1.0;
  l.down[0] = sign * l.dir[1];
  l.down[1] = -sign * l.dir[0];

  const double scale = std::fabs(v.dimscale) < 1e-10 || !std::isfinite(v.dimscale) ? 1.0 : v.dimscale;
  l.h = std::fabs(v.dimtxt * scale);
  if (!std::isfinite(l.h)) l.h = 0;
  l.m = l.h / 2;
  l.frame_pen = pen_of(v.dimclrd);
  l.text_pen = pen_of(v.dimclrt);

  if (v.dimtxsty != 0 || v.dimtxsty_name.empty()) {
    style_by_handle(v.dimtxsty, l.style, l.font_file, l.face_spec, l.backwards);
  } else {
    const int32_t i = style_index_by_name(v.dimtxsty_name);
    const dwgkit::Handle handle = i >= 0 ? style_table.records[size_t(i)].handle : 0;
    style_by_handle(handle, l.style, l.font_file, l.face_spec, l.backwards);
  }
  staged_text.width_factor = 1.0;
  select_style_font(l);

  check_entity_xdata();
  lay_out(l, text, insertion);
  return 0;
}
