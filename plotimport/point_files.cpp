// The point-file reader. A coordinate list is read line by line in one of
// seven layouts, chosen by its header of column names or, without one, by
// its first data line and the runs of its first fields:
//   0 x, y[, z] points        3 x, y points
//   1 draw flag, x, y, z      4 draw flag, x, y   (flag 1 draws from the last point)
//   2 identifier, x, y, z     5 identifier, x, y  (equal identifiers form a line string)
//   6 text records, the columns named by the header.
// Fields are separated by commas, semicolons, or blanks and tabs, the same
// throughout a file; coordinates by any of them. A record line that gives
// no point is counted and the count told once at the end.
// A blanking file is read in blocks: a count, then that many coordinate
// lines (one: a point; more: an open polyline). A new drawing gets its
// extents and a box of construction lines around what was read.
#include "plotimport/point_files.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "documents/editions.h"
#include "documents/open_document.h"
#include "dwgread/entity_props.h"
#include "dwgread/entity_readers.h"
#include "dwgread/reader_progress.h"
#include "dwgread/reader_tables.h"
#include "dwgread/staged_entities.h"
#include "dwgread/upcalls.h"
#include "dwgread/vertex_buffer.h"
#include "graphics/upcalls.h"
#include "import/builders.h"
#include "import/polylines.h"
#include "import/reader_builders.h"
#include "markup/markup_blocks.h"
#include "markup/markup_texts.h"
#include "plotimport/plot_import.h"
#include "runtime/message_box.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

namespace {

constexpr int32_t kMaxColumns = 256;
constexpr int32_t kCodes = 23;
constexpr size_t kTextFieldMax = 255;
enum Code { kX = 0, kY = 1, kZ = 2, kUnderscoreId = 3, kDraw = 4, kId = 5, kPen = 7, kText = 16, kSize = 17,
            kJustify = 20 };

struct ColumnName {
  const char* name;
  int32_t code;
};
constexpr ColumnName kColumnNames[] = {
    {"_X", 0},          {"X", 0},           {"_Y", 1},          {"Y", 1},           {"_Z", 2},
    {"Z", 2},           {"_ID", 3},         {"ID", 5},          {"_DRAW", 4},       {"DRAW", 4},
    {"LAYER", 7},       {"COLOUR", 7},      {"COLOR", 7},       {"PEN", 7},         {"LINEWIDTH", 8},
    {"WIDTH", 8},       {"LINETYPE", 9},    {"LINESTYLE", 9},   {"ELEV", 2},        {"ELEVATION", 2},
    {"NAME", 13},       {"BLOCKNAME", 13},  {"ROT", 14},        {"ROTATION", 14},   {"SCALE", 15},
    {"TEXT", 16},       {"TEXTSTRING", 16}, {"LABEL", 16},      {"SIZE", 17},       {"TEXTSIZE", 17},
    {"STYLE", 18},      {"TEXTSTYLE", 18},  {"ANGLE", 19},      {"TEXTANGLE", 19},  {"JUST", 20},
    {"JUSTIFY", 20},    {"JUSTIFICATION", 20}, {"ALIGN", 20},   {"FONT", 21},       {"_TEXT", 16},
    {"_ALIGN", 22}};

struct PointFile {
  std::FILE* file = nullptr;
  int64_t bytes = 0;
  // Columns of the header.
  std::array<int32_t, kMaxColumns> column_code{};
  std::array<int32_t, kCodes> code_column{};
  int32_t recognised = 0, underscores = 0;
  int32_t layout = 0, columns = 0;
  char separator = ',';  // between the fields of the header and records
  // Records.
  int32_t bln = 0, edition = 0;
  int32_t last_point = 0, last_id = -1, last_flag = -1;
  int32_t eof = 0, header_skipped = 0;
  int32_t not_points = 0;  // record lines that gave no point
  double xmin = 1e20, ymin = 1e20, xmax = -1e20, ymax = -1e20;
};
PointFile pf;
PointFileSummary summary;
std::string point_file_name;  // as opened, for the count of lines that were not points

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

bool is_number_start(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-'; }

// "%d": a leading integer (after blanks) within the 32-bit range.
bool scan_int(const std::string& text, int32_t& value) {
  const char* s = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s, &end, 10);
  if (end == s || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  value = int32_t(v);
  return true;
}

// "%lf": a leading number (after blanks); the position after it.
bool scan_double(const char* s, double& value, const char** end) {
  char* stop = nullptr;
  value = std::strtod(s, &stop);
  if (stop == s) return false;
  if (end != nullptr) *end = stop;
  return true;
}

// Up to n numbers separated by a comma, a semicolon, blanks or tabs (or
// blanks around a comma or semicolon): how many were read, or -1 when one of
// them is not a finite number.
int32_t scan_coordinates(const std::string& line, int32_t n, double* out) {
  const char* s = line.c_str();
  int32_t count = 0;
  for (; count < n; ++count) {
    if (count > 0) {
      const char* t = s;
      while (*t == ' ' || *t == '\t') ++t;
      if (*t == ',' || *t == ';') ++t;
      else if (t == s) break;
      s = t;
    }
    const char* end = nullptr;
    if (!scan_double(s, out[count], &end)) break;
    if (!std::isfinite(out[count])) return -1;
    s = end;
  }
  return count;
}

void grow_extents(double x, double y) {
  pf.xmin = std::min(pf.xmin, x);
  pf.xmax = std::max(pf.xmax, x);
  pf.ymin = std::min(pf.ymin, y);
  pf.ymax = std::max(pf.ymax, y);
}

// The staged point added (or found): its number.
int32_t add_point(double x, double y, double z) {
  grow_extents(x, y);
  staged.point[0] = x;
  staged.point[1] = y;
  staged.point[2] = z;
  int32_t point = 0, status = 0, lookback = 0;
  DXFIN_POINT(point, status, lookback);
  ++summary.points;
  return status == 0 ? point : 0;
}

void add_line(int32_t from, int32_t to) {
  if (from <= 0 || to <= 0) return;
  int32_t line = 0;
  DXFIN_LINE2(from, to, line);
  if (line > 0) ++summary.strings;
}

void set_pen(int32_t pen) {
  set_entity_pen_from_colour(pen, 1);
  set_entity_linetype_from_entity(0);
}

int32_t code_of(const std::string& name) {
  for (const ColumnName& c : kColumnNames)
    if (strcasecmp(name.c_str(), c.name) == 0) return c.code;
  return -1;
}

// ---- Lines ----

int32_t next_line(std::string& line) {
  if (pf.file == nullptr) {
    line.clear();
    return -1;
  }
  const int32_t r = read_text_line(pf.file, line, pf.bytes);
  reader_progress.bytes_read = pf.bytes;
  return r;
}

void rewind_file() {
  std::rewind(pf.file);
  pf.bytes = 0;
}

// ---- Header and layout ----

void clear_columns() {
  pf.column_code.fill(-1);
  pf.code_column.fill(-1);
  pf.recognised = pf.underscores = 0;
}

// The layout a header line gives, or -1 when the line is no header.
int32_t parse_header(const std::string& line) {
  if (line.empty() || line[0] != '_') return -1;
  clear_columns();
  const std::vector<std::string> fields = split_fields(line, field_separator(line), kMaxColumns);
  bool leading = true;
  for (size_t i = 0; i < fields.size() && i < size_t(kMaxColumns); ++i) {
    const int32_t code = code_of(fields[i]);
    if (code < 0) {
      leading = false;
      continue;
    }
    pf.column_code[i] = code;
    pf.code_column[size_t(code)] = int32_t(i);
    ++pf.recognised;
    if (leading && fields[i][0] == '_')
      ++pf.underscores;
    else
      leading = false;
  }
  if (pf.recognised < 2) {
    clear_columns();
    return -1;
  }
  const auto& at = pf.code_column;
  if (at[kText] >= 0) return 6;
  int32_t layout = -1;
  const int32_t first = pf.column_code[0];
  if (first == kUnderscoreId) layout = 2;
  else if (first == kDraw) layout = 1;
  else if (first == kX) layout = 0;
  if (layout < 0 && at[kX] >= 0 && at[kY] >= 0) layout = 0;
  if (layout < 0) return 0;
  if (at[kZ] < 0) layout = layout == 1 ? 4 : layout == 2 ? 5 : 3;
  if ((layout == 0 || layout == 3) && at[kId] >= 0 && at[kUnderscoreId] < 0 && at[kDraw] < 0)
    layout = layout == 0 ? 2 : 5;
  return layout;
}

// The layout of a list without header from the runs of its first fields.
int32_t layout_from_runs(int32_t numeric) {
  bool id_candidate = true, draw_candidate = false, first_data = true, in_run = false;
  bool have_previous = false;
  int32_t run_value = 0, previous_run = 0, runs = 0;
  std::string line;
  bool more = true;
  while (more && runs < 8) {
    more = next_line(line) == 0;
    const std::string t = trim(line);
    const bool data = !t.empty() && is_number_start(t[0]);
    if (!data) {
      if (in_run) {
        ++runs;
        previous_run = run_value;
        have_previous = true;
        in_run = false;
      }
      continue;
    }
    if (first_data) {
      draw_candidate = t.size() > 1 && t[0] == '0' && std::strchr(",; \t", t[1]) != nullptr;
      first_data = false;
    }
    const std::vector<std::string> fields = split_fields(t, pf.separator, 2);
    const std::string first = fields.empty() ? std::string() : fields[0];
    int32_t v = 0;
    if (!is_integer_field(first) || !scan_int(first, v)) return 0;
    if (!in_run) {
      in_run = true;
      run_value = v;
      if (have_previous && run_value == previous_run) id_candidate = false;
    } else if (v != run_value) {
      id_candidate = false;
    }
    if (draw_candidate && v > 1) draw_candidate = false;
  }
  if (numeric == 3) return draw_candidate ? 4 : id_candidate ? 5 : 0;
  if (numeric > 3) return draw_candidate ? 1 : id_candidate ? 2 : 0;
  return 0;
}

// The layout of the file; the number of its columns.
int32_t detect_layout() {
  clear_columns();
  pf.layout = 0;
  if (pf.bln != 0) return 0;
  std::string line;
  int32_t columns = 0, numeric = 0;
  bool first = true, more = true;
  while (more) {
    more = next_line(line) == 0;
    const std::string t = trim(line);
    if (t.empty()) continue;
    if (first) {
      first = false;
      const int32_t layout = parse_header(t);
      if (layout >= 0) {
        pf.layout = layout;
        pf.separator = field_separator(t);
        rewind_file();
        return pf.recognised;
      }
    }
    if (!is_number_start(t[0])) continue;
    pf.separator = field_separator(t);
    const std::vector<std::string> fields = split_fields(t, pf.separator);
    columns = int32_t(fields.size());
    while (numeric < columns && is_numeric_field(fields[size_t(numeric)])) ++numeric;
    break;
  }
  if (numeric > 2) {
    rewind_file();
    pf.layout = layout_from_runs(numeric);
  }
  rewind_file();
  return columns;
}

// ---- Records ----

void read_point(const std::string& record) {
  std::string line = record;
  if (pf.bln != 0 && next_line(line) != 0 && line.empty()) return;
  double xyz[3] = {0, 0, 0};
  const int32_t n = scan_coordinates(trim(line), pf.layout == 3 ? 2 : 3, xyz);
  if (n < 2) {
    // Without both x and y the line is no point (never one at 0).
    ++pf.not_points;
    return;
  }
  pf.last_point = add_point(xyz[0], xyz[1], xyz[2]);
}

// A BLN block of count coordinate lines: an open polyline. The buffer grows
// with the lines read; the end of the file ends the block.
void read_bln_polyline(int32_t count) {
  vertex_buffer_free();
  vertex_buffer_cursor() = 0;
  int32_t& n = vertex_buffer_count();
  n = 0;
  bool room = true;
  std::string line;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t r = next_line(line);
    if (r != 0 && line.empty()) break;
    double xyz[3] = {0, 0, 0};
    const bool point = scan_coordinates(trim(line), 3, xyz) >= 2;
    if (!point) ++pf.not_points;
    if (room && point) {
      if (vertex_buffer_reserve() == 0) {
        room = false;
      } else {
        grow_extents(xyz[0], xyz[1]);
        BufferVertex* v = vertex_buffer_data();
        v[n] = BufferVertex{};
        v[n].x = xyz[0];
        v[n].y = xyz[1];
        v[n].z = xyz[2];
        ++n;
        ++summary.points;
      }
    }
    if (r != 0) break;
  }
  if (room && n >= 2) {
    clear_staged_entity();
    polyline_state.closed = 0;
    polyline_state.constant_width = 0;
    polyline_state.constant_width_mark = polyline_state.varying_width_mark = 0;
    int32_t kind = 6, closed = 0, status = 0;
    PROCESS_LWPOLYLINE(kind, closed, status);
    ++summary.strings;
  }
  vertex_buffer_free();
}

void read_string_point(const std::string& line) {
  // A line that does not begin like a number only ends a run.
  if (!is_number_start(line[0])) return;
  const std::vector<std::string> fields = split_fields(line, pf.separator);
  // A field that reads as a finite number (a missing z is 0).
  auto real = [&](size_t i, double& v, bool optional) {
    v = 0;
    if (i >= fields.size() || fields[i].empty()) return optional;
    return scan_double(fields[i].c_str(), v, nullptr) && std::isfinite(v);
  };
  int32_t key = 0;
  double x = 0, y = 0, z = 0;
  const bool with_z = pf.layout == 1 || pf.layout == 2;
  if (fields.empty() || !scan_int(fields[0], key) || !real(1, x, false) || !real(2, y, false) ||
      (with_z && !real(3, z, true))) {
    ++pf.not_points;
    return;
  }
  int32_t pen = -1;
  const int32_t pen_column = pf.code_column[kPen];
  if (pen_column >= 0 && size_t(pen_column) < fields.size()) {
    int32_t p = 0;
    if (scan_int(fields[size_t(pen_column)], p)) pen = p;
  }
  const int32_t point = add_point(x, y, z);
  const bool identifiers = pf.layout == 2 || pf.layout == 5;
  const bool joins = identifiers ? key == pf.last_id : key == 1;
  if (joins && pf.last_point > 0) {
    if (pen >= 0) set_pen(pen);
    add_line(pf.last_point, point);
  }
  if (identifiers) pf.last_id = key;
  else pf.last_flag = key;
  pf.last_point = point;
}

void read_pen_line(const std::string& line) {
  const std::vector<std::string> fields = split_fields(line.substr(1), pf.separator);
  const int32_t index = pf.code_column[kPen] - pf.underscores;
  if (pf.code_column[kPen] < 0 || index < 0 || size_t(index) >= fields.size()) return;
  int32_t pen = 0;
  if (is_integer_field(fields[size_t(index)]) && scan_int(fields[size_t(index)], pen)) set_pen(pen);
}

void read_text(const std::string& line) {
  std::vector<std::string> fields = split_fields(line, pf.separator, size_t(std::max(pf.recognised, 1)));
  for (std::string& f : fields)
    if (f.size() > kTextFieldMax) f.resize(kTextFieldMax);
  auto field = [&](int32_t code) -> const std::string* {
    const int32_t c = pf.code_column[size_t(code)];
    return c >= 0 && size_t(c) < fields.size() ? &fields[size_t(c)] : nullptr;
  };
  double xyz[3] = {0, 0, 0};
  for (int32_t k = 0; k < 3; ++k)
    if (const std::string* f = field(k)) {
      if (scan_double(f->c_str(), xyz[k], nullptr) && !std::isfinite(xyz[k])) {
        ++pf.not_points;
        return;
      }
    }
  double height = get_markup_text_height();
  if (const std::string* f = field(kSize)) {
    double h = 0;
    if (scan_double(f->c_str(), h, nullptr) && std::isfinite(h)) height = h;
  }
  int32_t justify = 0;
  if (const std::string* f = field(kJustify)) scan_int(*f, justify);
  const std::string* text = field(kText);
  if (text == nullptr || text->empty()) return;
  grow_extents(xyz[0], xyz[1]);
  ++summary.points;
  clear_staged_text();
  staged.point[0] = xyz[0];
  staged.point[1] = xyz[1];
  staged.point[2] = xyz[2];
  set_staged_text_points(xyz[0], xyz[1], xyz[2], xyz[0], xyz[1], xyz[2]);
  set_staged_text_size(height, 1.0);
  set_staged_text_justify(justify, 0);
  set_staged_text_string(text->c_str());
  LOAD_MARKUP_FONT();
  int32_t status = 0, symbol = 0;
  ADD_MARKUP_TEXT(status, symbol);
  if (symbol > 0) {
    int32_t spare = 0;
    INSERT_SYM(symbol, xyz[0], xyz[1], xyz[2], spare);
    ++summary.strings;
  }
}

// The next record: read and handled. 0 when the file has ended.
bool next_record() {
  std::string line, t;
  for (;;) {
    const int32_t r = next_line(line);
    if (r != 0) pf.eof = 1;
    t = trim(line);
    if (t.empty()) {
      if (pf.eof != 0) return false;
      continue;
    }
    // Only a word line before the first record can be the header; a word line
    // among the records is a line that gave no point.
    if (pf.header_skipped == 0 && !is_number_start(t[0]) && t[0] != '*') {
      pf.header_skipped = 1;
      if (pf.eof != 0) return false;
      continue;
    }
    break;
  }
  pf.header_skipped = 1;
  if (pf.bln != 0) {
    int32_t count = 0;
    if (!scan_int(t, count)) {
      ++pf.not_points;
      return pf.eof == 0;
    }
    if (count == 1) read_point(t);
    else if (count >= 2) read_bln_polyline(count);
  } else if (t[0] == '*') {
    read_pen_line(t);
  } else if (pf.layout == 6) {
    read_text(t);
  } else if (pf.layout == 0 || pf.layout == 3) {
    read_point(t);
  } else {
    read_string_point(t);
  }
  return pf.eof == 0;
}

// ---- The start and end of a new drawing ----

void prepare_layers() {
  ZERO_LAYERS_LIST();
  find_or_add_layer("CONSTRUCTION", "XJ_CONSTRUCTION", 7, 0);
  ensure_layer_zero(1);
}

// The extents (at least 2 units wide and high) and limits 10 units wider.
void set_extents() {
  if (pf.xmax - pf.xmin < 1e-6) {
    pf.xmin -= 1;
    pf.xmax += 1;
  }
  if (pf.ymax - pf.ymin < 1e-6) {
    pf.ymin -= 1;
    pf.ymax += 1;
  }
  double ext[6] = {pf.xmin, pf.ymin, 0, pf.xmax, pf.ymax, 0};
  double rlim[4] = {pf.xmin - 10, pf.ymin - 10, pf.xmax + 10, pf.ymax + 10};
  SET_EXTENTS(ext, rlim);
}

// Four points and four lines around the extents on the construction layer,
// in the layer's line type.
void add_extents_box() {
  select_layer_by_name("CONSTRUCTION", int32_t(reader_layers().size()));
  set_entity_pen_from_colour(7, 1);
  set_entity_linetype_from_entity(-1);
  const double corners[4][2] = {{pf.xmin, pf.ymin}, {pf.xmax, pf.ymin}, {pf.xmax, pf.ymax}, {pf.xmin, pf.ymax}};
  int32_t points[4] = {0, 0, 0, 0};
  for (int32_t i = 0; i < 4; ++i) {
    staged.point[0] = corners[i][0];
    staged.point[1] = corners[i][1];
    staged.point[2] = 0;
    int32_t status = 0, lookback = 0;
    DXFIN_POINT(points[i], status, lookback);
  }
  for (int32_t i = 0; i < 4; ++i) {
    int32_t line = 0;
    DXFIN_LINE2(points[i], points[(i + 1) % 4], line);
  }
  select_layer_by_name("0", int32_t(reader_layers().size()));
}

}  // namespace

// ---- Lines and fields ----

int32_t read_text_line(std::FILE* file, std::string& line, int64_t& bytes) {
  line.clear();
  for (;;) {
    const int c = std::fgetc(file);
    if (c == EOF) return -1;
    ++bytes;
    if (c == '\r' || c == '\n') return 0;
    line += char(c);
    if (int32_t(line.size()) >= kTextLineMax) return 0;
  }
}

char field_separator(const std::string& line) {
  int32_t commas = 0, semicolons = 0;
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    else if (!quoted && c == ',') ++commas;
    else if (!quoted && c == ';') ++semicolons;
  }
  if (commas == 0 && semicolons == 0) return ' ';
  return semicolons > commas ? ';' : ',';
}

std::vector<std::string> split_fields(const std::string& line, char separator, size_t limit) {
  const bool blanks = separator == ' ' || separator == '\t';
  auto ends_field = [&](char c) { return blanks ? c == ' ' || c == '\t' : c == separator; };
  std::vector<std::string> fields;
  size_t i = 0;
  const size_t n = line.size();
  if (blanks)
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i >= n) return fields;
  for (;;) {
    std::string field;
    if (fields.size() + 1 >= limit) {
      fields.push_back(trim(line.substr(std::min(i, n))));
      return fields;
    }
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i < n && line[i] == '"') {
      ++i;
      while (i < n) {
        if (line[i] == '"') {
          if (i + 1 < n && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
    }
    while (i < n && !ends_field(line[i])) field += line[i++];
    fields.push_back(trim(field));
    if (i >= n) return fields;
    ++i;  // the separator
    if (blanks) {
      // A run of blanks is one separator; blanks at the end end the line.
      while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
      if (i >= n) return fields;
    }
  }
}

std::vector<std::string> split_csv_fields(const std::string& line, size_t limit) {
  return split_fields(line, ',', limit);
}

bool is_numeric_field(const std::string& field) {
  const std::string t = trim(field);
  if (t.empty()) return false;
  return std::all_of(t.begin(), t.end(), [](char c) { return is_number_start(c); });
}

bool is_integer_field(const std::string& field) {
  return is_numeric_field(field) && field.find('.') == std::string::npos;
}

// ---- The file ----

void xyz_open(int32_t& status) {
  xyz_close();
  const std::string name = get_cstring(1);
  point_file_name = name;
  pf.file = std::fopen(name.c_str(), "rb");
  status = pf.file != nullptr ? 0 : 1;
  if (status != 0) ctrace_printf("Could not open XYZ==%s\n", name.c_str());
}

void xyz_close() {
  if (pf.file != nullptr) std::fclose(pf.file);
  pf.file = nullptr;
}

const PointFileSummary& point_file_summary() { return summary; }

int32_t xyz_read(int32_t kind) {
  const std::FILE* file = pf.file;
  pf = PointFile{};
  pf.file = const_cast<std::FILE*>(file);
  summary = PointFileSummary{};
  clear_staged_entity();
  pf.bln = kind == 2 ? 1 : 0;
  pf.edition = inq_edition_import_active() != 0 ? 1 : 0;
  if (pf.file == nullptr) return 0;
  if (pf.edition == 0) prepare_layers();
  if (pf.edition != 0) {
    int32_t pen = get_markup_pen();
    set_entity_pen(pen);
  } else {
    set_entity_pen_from_colour(7, 1);
  }
  set_entity_linetype_from_entity(0);
  std::fseek(pf.file, 0, SEEK_END);
  reader_progress.file_size = std::max<int64_t>(std::ftell(pf.file), 0);
  rewind_file();
  pf.columns = detect_layout();
  summary.layout = pf.layout;
  summary.columns = pf.columns;
  pf.bytes = 0;
  step_import_progress();
  while (next_record()) step_import_progress();
  step_import_progress();
  summary.not_points = pf.not_points;
  // Lines that gave nothing are told once, after the read; a file that gave
  // nothing at all gets the empty drawing's message instead.
  if (pf.not_points > 0 && summary.points > 0) {
    const std::string text = pf.not_points == 1
                                 ? "1 line of " + point_file_name + " was not a point."
                                 : std::to_string(pf.not_points) + " lines of " + point_file_name + " were not points.";
    msg_box(nullptr, text, "Vistrane", kMbOk | kMbIconExclamation);
    // Data of the file was left out: a batch run that draws the rest still
    // writes its outputs but fails, as for a drawing read in part.
    note_open_incomplete();
  }
  if (pf.edition == 0 && summary.points > 0) {
    set_extents();
    add_extents_box();
  }
  return summary.points;
}
