// Plot line types: LT selects one of the 17 dash patterns of HP-GL/2 (fixed
// and adaptive) with a pattern length, UL redefines a pattern (the fixed and
// the adaptive line type of its index alike). Each distinct
// pattern and length becomes one engine line type, made once per sheet and
// then reused, and the line type of the strokes that follow.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>

#include "dwgread/entity_props.h"
#include "plotimport/hpgl_interpreter.h"
#include "text/line_types.h"

namespace {

constexpr int32_t kSlots = 17;
constexpr int32_t kMaxElements = 13;

struct PatternRow {
  const char* name;
  int32_t count;
  double elements[9];
};

// Dash first, then gap and dash in turn, as fractions of one pattern.
constexpr PatternRow kPatterns[kSlots] = {
    {"Continuous", 0, {}},
    {"Dot2", 2, {0.02, 0.98}},
    {"Dash3", 2, {0.5, 0.5}},
    {"Dash4", 2, {0.7, 0.3}},
    {"DashDot1", 4, {0.8, 0.09, 0.02, 0.09}},
    {"Center2", 4, {0.7, 0.1, 0.1, 0.1}},
    {"Phantom2", 6, {0.5, 0.1, 0.1, 0.1, 0.1, 0.1}},
    {"Divide2", 6, {0.7, 0.09, 0.02, 0.08, 0.02, 0.09}},
    {"DashDot2", 8, {0.5, 0.09, 0.02, 0.09, 0.2, 0.09, 0.02, 0.09}},
    {"Dot1", 3, {0.01, 0.98, 0.01}},
    {"Dash1", 3, {0.25, 0.5, 0.25}},
    {"Dash2", 3, {0.35, 0.3, 0.35}},
    {"Dash1Dot", 5, {0.4, 0.09, 0.02, 0.09, 0.4}},
    {"Center1", 5, {0.35, 0.1, 0.1, 0.1, 0.35}},
    {"Phantom1", 7, {0.25, 0.1, 0.1, 0.1, 0.1, 0.1, 0.25}},
    {"Divide1", 7, {0.35, 0.09, 0.02, 0.08, 0.02, 0.09, 0.35}},
    {"Dash2Dot", 9, {0.25, 0.09, 0.02, 0.09, 0.1, 0.09, 0.02, 0.09, 0.25}},
};

struct PatternDef {
  int32_t count = 0;
  double elements[kMaxElements] = {};
  double length = 0;
};

struct CachedType {
  int32_t type = 0, index = 0;
  double length = 0;
  int32_t count = 0;
  double elements[kMaxElements] = {};
};

PatternDef defs[kSlots];
std::vector<CachedType> cache;
int32_t prev_linetype = 0;
int32_t lt_mode = 0;
double lt_length = 20.0;

int32_t slot_of(int32_t type) { return type == 0 ? 1 : type > 0 ? type : 8 - type; }

void reset_def(int32_t k, double length) {
  defs[k] = PatternDef{};
  defs[k].count = kPatterns[k].count;
  std::copy(kPatterns[k].elements, kPatterns[k].elements + kPatterns[k].count, defs[k].elements);
  defs[k].length = length;
}

// A percentage of the P1-P2 diagonal in millimetres.
double percent_to_mm(double percent) {
  return std::hypot(double(S.p2_x) - S.p1_x, double(S.p2_y) - S.p1_y) * percent / 100 / 40;
}

// The engine line type of type t with pattern length L (mm), made once.
int32_t make_linetype(int32_t t, double length) {
  const int32_t k = slot_of(t);
  const PatternDef& d = defs[k];
  int32_t same_type = 0;
  for (const CachedType& c : cache) {
    if (c.type == t) ++same_type;
    if (c.count != d.count || std::fabs(c.length - length) >= 0.1) continue;
    bool same = true;
    for (int32_t i = 0; i < d.count; ++i) same = same && std::fabs(c.elements[i] - d.elements[i]) <= 0.01;
    if (same) return c.index;
  }
  std::string name = kPatterns[k].name;
  for (char& ch : name) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  if (same_type > 0) name += std::to_string(same_type);
  LineTypeRecord& rec = XJLTYP.current;
  rec.clear();
  XJLTYP.current_name.assign(name);
  XJLTYP.current_text.assign("");
  rec.count() = d.count;
  for (int32_t i = 0; i < d.count; ++i) rec.set_fraction(i + 1, d.elements[i]);
  rec.set_repeat(length);
  int32_t index = 1000000, mode = -1;
  ADD_LTYPE(index, mode);
  defs[k].length = length;
  CachedType c;
  c.type = t;
  c.index = index;
  c.length = length;
  c.count = d.count;
  std::copy(d.elements, d.elements + d.count, c.elements);
  cache.push_back(c);
  return index;
}

}  // namespace

void reset_plot_linetypes() {
  for (int32_t k = 0; k < kSlots; ++k) reset_def(k, 0);
  cache.clear();
  prev_linetype = 0;
  lt_mode = 0;
  lt_length = 20.0;
  int32_t solid = 0;
  set_entity_linetype(solid);
}

void cmd_lt() {
  if (S.pen_down != 0) {
    flush_path();
    S.par_count = 0;
    cmd_pd(0);
    S.pen_down_resume = 1;
  }
  const int32_t n = read_params(kMaxParams);
  if (n == 0) {
    int32_t solid = 0;
    set_entity_linetype(solid);
    prev_linetype = 0;
    return;
  }
  const int32_t type = S.par_int[0];
  // Types outside the table, other than 99, change nothing.
  if (type != 99 && (type < -8 || type > 8)) return;
  if (n >= 2) {
    if (n >= 3) lt_mode = S.par_int[2];
    lt_length = lt_mode == 0 ? percent_to_mm(S.par_real[1]) : S.par_real[1];
  }
  int32_t chosen = type == 99 ? prev_linetype : make_linetype(type, lt_length);
  prev_linetype = get_entity_linetype();
  set_entity_linetype(chosen);
}

void cmd_ul() {
  const int32_t n = read_params(kMaxParams);
  if (n == 0) {
    for (int32_t k = 0; k < kSlots; ++k) reset_def(k, percent_to_mm(4));
    return;
  }
  const int32_t type = S.par_int[0];
  if (type < -8 || type > 8) return;
  // One index names one pattern: LT n draws it fixed, LT -n adaptive.
  const int32_t k = slot_of(std::abs(type)), adaptive = slot_of(-std::abs(type));
  std::vector<double> gaps(S.par_real + 1, S.par_real + n);
  double total = 0;
  for (double g : gaps) {
    if (g < 0) return;  // negative gaps change nothing
    total += g;
  }
  if (gaps.empty()) {
    reset_def(k, percent_to_mm(4));
    reset_def(adaptive, percent_to_mm(4));
    return;
  }
  if (total <= 0) return;
  if (gaps.size() > 12) {
    double first = 0;
    for (size_t i = 0; i < 12; ++i) first += gaps[i];
    if (first <= 0) return;
    gaps.resize(12);
    for (double& g : gaps) g *= total / first;
    total = first * (total / first);
  }
  double carried = 0;
  for (double& g : gaps) {
    g /= total;
    if (g == 0) {
      g = 0.004;
      carried += 0.004;
    } else if (g > 2.5 * carried) {
      g -= carried;
      carried = 0;
    }
  }
  for (const int32_t slot : {k, adaptive}) {
    defs[slot].count = int32_t(gaps.size());
    std::copy(gaps.begin(), gaps.end(), defs[slot].elements);
  }
}

int32_t plot_pattern_elements(int32_t type, double* elements) {
  const PatternDef& d = defs[slot_of(type)];
  std::copy(d.elements, d.elements + d.count, elements);
  return d.count;
}
