// How the plot's polygons, rectangles and wedges are filled: FT chooses
// solid, shaded, user raster, hatched or cross-hatched fills, RF defines the
// grey level of a user raster pattern. Hatched fills become named patterns
// of one or two families of parallel lines, made once per sheet for each
// spacing and angle.
#include <numbers>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include <strings.h>

#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_settings.h"
#include "runtime/plane_angles.h"
#include "runtime/trace.h"

namespace {


// S.fill_pattern is an index into this list. Patterns are appended and never removed singly, so an
// index stays valid until free_hatch_patterns empties the whole list.
std::vector<PlotHatchPattern> patterns;

// A pending fill is made with the fill type in force before it changes.
void fill_now() {
  if (fill_is_pending() != 0) fill_polygons(0, 1);
}

// The plotter-unit diagonal of P1-P2 (the scaling points as integers).
double p1_p2_diagonal() { return std::hypot(double(S.p2_x) - S.p1_x, double(S.p2_y) - S.p1_y); }

// spacing and angle refer to the values S keeps for FT 3 or FT 4. Parameters left out keep the
// values of the last FT of the same type: after FT3,100,30 and FT4,200,60 a bare FT3 hatches with
// 100 and 30 again. They are kept as given in the plot, and the conversion to drawing units
// happens on a copy.
void hatch_fill(int32_t cross, double& spacing, int32_t& angle, int32_t params) {
  fill_now();
  S.fill_type = 3;
  if (params > 1) {
    spacing = S.par_real[1];
    if (params > 2) {
      double a = S.par_real[2];
      norm_angle_pos(a);
      angle = int32_t(std::lround(a));
    }
  }
  // Without memory for the pattern the index is -1, for which plot_hatch_pattern returns null.
  S.fill_pattern = int16_t(make_hatch_pattern(cross, spacing, angle));
}

}  // namespace

// Also converts spacing in place to drawing units. A positive value is in plotter units, or user
// units while scaling is on; zero stands for 1 percent of the P1-P2 diagonal, a negative value for
// that many percent. With a diagonal of 5000 units and 0.025 per unit, -2 becomes 2 / 100 * 5000 *
// 0.025 = 2.5.
std::string hatch_pattern_name(int32_t cross, double& spacing, int32_t angle) {
  double s = spacing;
  if (s > 0) {
    if (S.scaling_on != 0) s *= std::fabs(S.scale_x);
    s *= S.plu_scale;
  } else {
    s = (s == 0 ? 1.0 : -s) / 100.0 * p1_p2_diagonal() * S.plu_scale;
  }
  spacing = s;
  // Large enough for the largest double, which %lf writes with 309 digits before the point.
  char name[400];
  std::snprintf(name, sizeof name, "HP%d_%lf04.3_%d", cross, s, angle);
  std::string text = name;
  std::replace(text.begin(), text.end(), '.', '_');
  return text;
}

int32_t find_hatch_pattern(const std::string& name) {
  for (size_t i = 0; i < patterns.size(); ++i)
    if (strcasecmp(patterns[i].name.c_str(), name.c_str()) == 0) return int32_t(i);
  return -1;
}

// The name must be built first, since that call turns spacing into the drawing units used for the
// offsets below. The name holds the angle without S.rotation, so the lookup does not tell
// rotations apart.
int32_t make_hatch_pattern(int32_t cross, double spacing, int32_t angle) {
  const std::string name = hatch_pattern_name(cross, spacing, angle);
  double a = angle + S.rotation;
  // One turn is enough to bring the sum back: 330 + 90 = 420 becomes 60.
  if (a > 360) a -= 360;
  if (a < -360) a += 360;
  if (const int32_t found = find_hatch_pattern(name); found >= 0) return found;
  PlotHatchPattern p;
  p.name = name;
  p.line_count = cross != 0 ? 2 : 1;
  for (int32_t k = 0; k < p.line_count; ++k) {
    double degrees = a + 90.0 * k;
    if (degrees > 360) degrees -= 360;
    const double r = degrees * std::numbers::pi / 180.0;
    p.lines[k].angle = r;
    // The offset is the step from one line to the next, at right angles to the lines and as long
    // as the spacing. At angle 0 and spacing 2.5 it is (0, 2.5), at 90 degrees (-2.5, 0).
    p.lines[k].offset_x = -std::sin(r) * spacing;
    p.lines[k].offset_y = std::cos(r) * spacing;
  }
  try {
    patterns.push_back(std::move(p));
  } catch (const std::bad_alloc&) {
    ctrace_printf(patterns.empty() ? "0:hatpat== NULL :\n" : "1:hatpat== NULL :\n");
    return -1;
  }
  return int32_t(patterns.size()) - 1;
}

// The pointer goes stale when another pattern is added, as the vector may move its elements, or
// when the list is freed.
const PlotHatchPattern* plot_hatch_pattern(int32_t index) {
  return index >= 0 && size_t(index) < patterns.size() ? &patterns[size_t(index)] : nullptr;
}

int32_t plot_hatch_pattern_count() { return int32_t(patterns.size()); }

// Swapping with an empty vector gives the memory back, which clear() would not do.
void free_hatch_patterns() { std::vector<PlotHatchPattern>().swap(patterns); }

// The list and the index into it are reset together. The spacings of 0 make a first FT 3 or FT 4
// without numbers use 1 percent of the P1-P2 diagonal.
void reset_fill_types() {
  free_hatch_patterns();
  S.fill_type = 0;
  S.fill_pattern = 0;
  S.hatch3_spacing = S.hatch4_spacing = 0;
  S.hatch3_angle = S.hatch4_angle = 0;
  S.shading_level = 100;
  S.raster_fill_index = 0;
  std::fill(std::begin(S.raster_fill_level), std::end(S.raster_fill_level), int16_t(100));
}

void cmd_ft() {
  const int32_t n = read_params(kMaxParams);
  const int32_t type = n > 0 ? S.par_int[0] : 1;
  const int32_t previous = S.fill_type;
  switch (type) {
    case 1: case 2: case 22:
      // Without a number as well: solid fills.
      if (previous != 0) fill_now();
      S.fill_type = 0;
      break;
    case 3: hatch_fill(0, S.hatch3_spacing, S.hatch3_angle, n); break;
    case 4: hatch_fill(1, S.hatch4_spacing, S.hatch4_angle, n); break;
    case 10: {
      // Levels are percentages.
      const int32_t level = n > 1 ? std::clamp(S.par_int[1], 0, 100) : 0;
      // A pending fill is made before the level is overwritten, and an FT that repeats the setting
      // in force leaves it pending.
      if (previous != 1 || level != S.shading_level) fill_now();
      S.fill_type = 1;
      S.shading_level = level;
      break;
    }
    case 11: {
      const int32_t index = n > 1 ? S.par_int[1] : 0;
      // The level table has 256 entries.
      if (index < 0 || index > 255) break;
      if (previous != 2 || index != S.raster_fill_index) fill_now();
      S.fill_type = 2;
      S.raster_fill_index = int16_t(index);
      break;
    }
    case 21: {
      fill_now();
      struct Hatch {
        int32_t angle, cross;
      };
      // Angle and cross flag of patterns 1 to 6: pattern 6 is {45, 1}, lines at 45 and 135
      // degrees.
      static constexpr Hatch kPclHatches[6] = {{0, 0}, {90, 0}, {45, 0}, {135, 0}, {0, 1}, {45, 1}};
      const int32_t pattern = n > 1 ? S.par_int[1] : 0;
      if (pattern < 1 || pattern > 6) {
        S.fill_type = 0;
        break;
      }
      const Hatch& h = kPclHatches[pattern - 1];
      S.fill_type = 3;
      // -0.25 is a quarter of one percent of the P1-P2 diagonal. It is passed directly, so the
      // spacings kept for FT 3 and FT 4 stay as they were.
      S.fill_pattern = int16_t(make_hatch_pattern(h.cross, -0.25, h.angle));
      break;
    }
    default: break;
  }
}

void cmd_rf() {
  // At most the index, width and height are taken here; the cells are then read one at a time, as
  // there can be 255 * 255 of them.
  if (read_params(3) == 0) return;
  const int32_t index = S.par_int[0];
  if (index < 0 || index > 255) return;
  if (S.par_count < 2) {
    S.raster_fill_index = int16_t(index);
    return;
  }
  const int32_t width = S.par_int[1], height = S.par_count > 2 ? S.par_int[2] : 0;
  // HP-GL/2 takes 1 to 255 cells either way; no cells would divide by zero.
  if (width < 1 || width > 255 || height < 1 || height > 255) return;
  S.raster_fill_index = int16_t(index);
  const int32_t cells = width * height;
  int32_t read = 0, zeros = 0;
  double value = 0;
  while (read < cells && read_real_param(value) != 0) {
    if (value == 0) ++zeros;
    ++read;
  }
  zeros += cells - read;
  // Adding 0.49999 before the fraction is cut off rounds to the nearest level, with an exact half
  // going down: 12.5 gives 12.
  const double level = double(zeros) / cells * 100.0 * plot_settings.pattern_fill_density + 0.49999;
  // The density comes from the settings and can make the level infinite or not a number, which
  // must not reach the integer conversion.
  S.raster_fill_level[index] = int16_t(std::isfinite(level) ? std::clamp(level, 0.0, 100.0) : 0.0);
}
