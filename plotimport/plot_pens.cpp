// Plotter pens: each pen a layer of the drawing (entered when the pen is
// first selected or drawn with), its colour and width; SP selects a pen,
// PW sets widths, NP the number of pens, PC a pen's colour in the colour
// range that CR sets.
#include <strings.h>

#include <algorithm>
#include <cmath>

#include "dwgread/entity_props.h"
#include "dwgread/reader_tables.h"
#include "graphics/device.h"
#include "import/tables_section.h"
#include "plotimport/hpgl_interpreter.h"
#include "plotimport/plot_settings.h"

namespace {

bool pen_in_table(int32_t pen) { return pen >= 0 && pen < kPlotPens; }

// The palette that PC's colours are matched against: the default pens,
// with the greys and the ends the plotter palette gives.
const int32_t (&palette())[256][3] {
  // The table is filled on the first call and kept, so the matching loop can call palette() for
  // each component without building it again.
  static int32_t table[256][3];
  static bool made = false;
  if (!made) {
    for (int32_t i = 0; i < 256; ++i)
      for (int32_t c = 0; c < 3; ++c) table[i][c] = default_pen_rgb[i][c];
    const struct {
      int32_t index, r, g, b;
    } fixed[] = {{0, 232, 232, 232},   {7, 0, 0, 0},         {8, 70, 70, 70},      {9, 150, 150, 150},
                 {10, 255, 0, 0},      {11, 255, 163, 163},  {250, 0, 0, 0},       {251, 150, 150, 150},
                 {252, 192, 192, 192}, {253, 208, 208, 208}, {254, 232, 232, 232}, {255, 250, 250, 250}};
    // These entries overwrite the default pens copied above, so they have to be written after that
    // copy.
    for (const auto& f : fixed) {
      table[f.index][0] = f.r;
      table[f.index][1] = f.g;
      table[f.index][2] = f.b;
    }
    made = true;
  }
  return table;
}

// A new stroke at the pen when the pen is down.
void restart_stroke() {
  if (S.pen_down == 0) return;
  flush_path();
  // With the count at 0, cmd_pd finds no parameters left over from the command before. A caller
  // must take its own parameters before this call or read them after it.
  S.par_count = 0;
  cmd_pd(0);
  S.pen_down_resume = 1;
}

void create_pen_layer(int32_t index, int32_t colour) {
  std::vector<ReaderLayer>& layers = reader_layers();
  // A layer that already exists is left alone, so a later PC does not recolour it.
  if (index < 0 || size_t(index) >= layers.size() || layers[size_t(index)].engine_layer > 0) return;
  if (plot_settings.mono != 0) colour = 7;
  // A colour outside 1..255 leaves the layer the colour it already has in the table.
  if (colour >= 1 && colour <= 255) layers[size_t(index)].colour = int16_t(colour);
  layers[size_t(index)].pen = layers[size_t(index)].colour;
  // ADD_LAYER1 counts from 1 and the reader's table from 0, so pen 3 is passed as 4.
  int32_t n = index + 1;
  ADD_LAYER1(n);
  S.pen_layer_made = 1;
}

void select_layer_named(const std::string& name) {
  std::vector<ReaderLayer>& layers = reader_layers();
  if (S.pen_layer_made == 0) {
    size_t found = 0;
    for (size_t i = 0; i < layers.size(); ++i)
      if (strcasecmp(layers[i].name.c_str(), name.c_str()) == 0) {
        found = i;
        break;
      }
    create_pen_layer(int32_t(found), layers[found].colour);
  }
  select_layer_by_name(name, int32_t(layers.size()));
}

}  // namespace

int32_t map_rgb_to_colour(int32_t r, int32_t g, int32_t b) {
  // The fill code reads these flags later, so they must describe the colour mapped last and not an
  // earlier one.
  S.colour_was_black = S.colour_was_white = 0;
  const int32_t rgb[3] = {r, g, b};
  if (std::equal(rgb, rgb + 3, S.cr_white)) {
    S.colour_was_white = 1;
    return plot_settings.hard_white != 0 ? 255 : 7;
  }
  if (std::equal(rgb, rgb + 3, S.cr_black)) {
    // Hard black has its own number, 250, and leaves the flag at 0. Otherwise black shares 7 with
    // white, and only colour_was_black tells fill_make which of the two it has.
    if (plot_settings.hard_black != 0) return 250;
    S.colour_was_black = 1;
    return 7;
  }
  double scaled[3];
  for (int32_t c = 0; c < 3; ++c) {
    // After CR0,100,0,100,0,100 a red of 100 scales to 100 * 255 / 100 = 255.
    const int32_t range = S.cr_white[c] - S.cr_black[c];
    // An empty range maps to 0; every component is kept to 0..255.
    scaled[c] = range != 0 ? double(rgb[c] - S.cr_black[c]) * 255.0 / range : 0.0;
    scaled[c] = std::clamp(scaled[c], 0.0, 255.0);
  }
  // Larger than any distance between components in 0..255, which is at most 3 * 255 * 255 =
  // 195075, so the first entry is always taken.
  int64_t best = 400000000;
  int32_t found = 0;
  for (int32_t i = 0; i < 256; ++i) {
    int64_t distance = 0;
    for (int32_t c = 0; c < 3; ++c) {
      const double d = scaled[c] - palette()[i][c];
      distance += int64_t(d * d);
    }
    // On equal distances the lower index stays: pure red gives 1, although entry 10 is 255, 0, 0
    // as well.
    if (distance < best) {
      best = distance;
      found = i;
    }
  }
  // Index 0 is outside the 1..255 that create_pen_layer accepts, so a match there becomes 253.
  if (found == 0) found = 253;
  const auto& e = palette()[found];
  // A grey below 254 whose nearest entry is pure white is given the light grey 254 instead, which
  // keeps it apart from white.
  if (e[0] == 255 && e[1] == 255 && e[2] == 255 && std::fabs(scaled[0] - scaled[1]) < 1e-10 &&
      std::fabs(scaled[1] - scaled[2]) < 1e-10 && scaled[0] < 254)
    found = 254;
  return found;
}

void reset_pen_colours(int32_t pen) {
  if (pen < 0) {
    for (int32_t p = 0; p < kPlotPens; ++p) S.pen_colour[p] = pen_defaults.colour[p];
  } else if (pen_in_table(pen)) {
    S.pen_colour[pen] = pen_defaults.colour[pen];
  }
}

void reset_pen_widths(int32_t pen) {
  // A negative pen walks the whole table and any other pen makes one pass; a pen outside the table
  // ends the loop before anything is written.
  for (int32_t p = pen < 0 ? 0 : pen; p < (pen < 0 ? kPlotPens : pen + 1) && pen_in_table(p); ++p) {
    S.pen_width[p] = pen_defaults.width[p];
    S.pen_width_index[p] = pen_defaults.weight[p];
  }
}

void select_pen_layer() {
  std::vector<ReaderLayer>& layers = reader_layers();
  if (S.pen_layer_made == 0 && !layers.empty()) create_pen_layer(S.cur_pen_layer, S.cur_colour);
  if (S.pen_layer_made != 0) select_layer_named(S.cur_layer_name);
  set_bylayer_colour(S.cur_colour);
  // The line type is read before the pen is set and put back after it, so that the change of pen
  // does not alter it.
  int32_t linetype = get_entity_linetype();
  set_entity_pen_from_colour(-1, 0);
  set_entity_linetype(linetype);
  // After the pen, which brings a line weight of its own.
  int32_t weight = S.cur_width_index;
  set_entity_lineweight(weight);
}

void cmd_sp(int32_t read) {
  const int32_t previous = S.cur_pen;
  if (read != 0) read_params(1);
  // The number is taken before restart_stroke, which may clear the parameter count. A missing
  // parameter selects pen 0, and SP-3 selects pen 3.
  int32_t p = S.par_count > 0 ? std::abs(S.par_int[0]) : 0;
  restart_stroke();
  const int32_t n = std::clamp(S.num_pens, 2, 256);
  // With 8 pens, SP10 gives 9 % 8 + 1 = 2, and on a raster device SP14 gives 13 % 7 + 1 = 7. The
  // lower limit of 2 on n keeps n - 1 from being zero.
  if (p >= n) p = plot_settings.raster_device != 0 ? (p - 1) % (n - 1) + 1 : (p - 1) % n + 1;
  // Without a raster device a multiple of n wraps to n itself: SP8 with 8 pens gives 7 % 8 + 1 =
  // 8, which becomes 1 here.
  if (p >= n) p = 1;
  // A fill still waiting belongs to the previous pen, so it is drawn before the current pen and
  // colour change.
  if (p != previous && fill_is_pending() != 0 && S.poly_mode == 0) fill_polygons(S.poly_fill_pending, 1);
  S.cur_pen = S.cur_pen_layer = p;
  std::vector<ReaderLayer>& layers = reader_layers();
  if (size_t(p) < layers.size()) {
    S.cur_layer_name = layers[size_t(p)].name;
    // The layer takes the pen's colour (its default, or what PC gave it).
    if (layers[size_t(p)].engine_layer <= 0) create_pen_layer(p, S.pen_colour[p]);
  }
  // Width and colour must be in place before select_pen_layer, which hands them on to the entities
  // that follow.
  S.cur_width_index = S.pen_width_index[p];
  S.cur_pen_width = S.pen_width[p];
  if (S.first_pen_flag != 0 && p > 1) S.first_pen_flag = 0;
  S.cur_colour = int16_t(S.pen_colour[p]);
  select_pen_layer();
}

void cmd_pw(int32_t read) {
  if (S.pen_down != 0) {
    // The stroke goes on from the pen in the new width.
    restart_stroke();
  }
  if (read != 0) read_params(kMaxParams);
  if (plot_settings.hpgl_pen_widths != 0) return;
  const double width = S.par_count >= 1 ? S.par_real[0] : S.default_pen_width;
  // A pen outside the table leaves everything as it was, the current width included.
  if (S.par_count >= 2 && !pen_in_table(S.par_int[1])) return;
  S.cur_pen_width = width;
  S.cur_width_index = int16_t(width_to_thickness_index(width));
  const int32_t first = S.par_count >= 2 ? S.par_int[1] : 0;
  // Without a second parameter the width goes to the pens in use, 0 to 7 when there are 8.
  const int32_t last = S.par_count >= 2 ? S.par_int[1] : std::min(S.num_pens, kPlotPens) - 1;
  for (int32_t p = first; p <= last; ++p) {
    S.pen_width[p] = width;
    S.pen_width_index[p] = S.cur_width_index;
  }
}

void cmd_np() {
  S.num_pens = S.default_num_pens;
  if (read_params(1) > 0) {
    // The count is rounded up to a power of two from 2 to 256: NP5 runs through 2 and 4 to 8, and
    // NP1 stays at 2.
    int32_t n = 2;
    while (n < S.par_real[0] && n < 256) n *= 2;
    S.num_pens = n;
  }
  S.num_pens = std::min(S.num_pens, 256);
}

void cmd_pc() {
  // The waiting fill is drawn first, so that it keeps the colour the pen had when its polygon was
  // made.
  if (fill_is_pending() != 0 && S.poly_mode == 0) fill_polygons(S.poly_fill_pending, 1);
  restart_stroke();
  read_params(4);
  if (S.par_count == 0) {
    if (plot_settings.hpgl_pens == 0) reset_pen_colours(-1);
    S.cur_colour = int16_t(S.pen_colour[S.cur_pen]);
    return;
  }
  const int32_t pen = S.par_int[0];
  if (!pen_in_table(pen)) return;
  // A colour fixed by the settings wins over the file, so PC leaves that pen alone.
  if (plot_settings.hpgl_pens != 0 && pen_defaults.colour_fixed[pen] != 0) return;
  if (S.par_count < 4)
    reset_pen_colours(pen);
  else
    S.pen_colour[pen] = map_rgb_to_colour(S.par_int[1], S.par_int[2], S.par_int[3]);
  // The current colour is taken from the selected pen, which need not be the one PC named.
  S.cur_colour = int16_t(S.pen_colour[S.cur_pen]);
}

void cmd_cr() {
  read_params(6);
  if (S.par_count == 0) {
    std::fill(S.cr_black, S.cr_black + 3, 0);
    std::fill(S.cr_white, S.cr_white + 3, 255);
    return;
  }
  for (int32_t c = 0; c < 3; ++c) {
    // The parameters come in pairs, black then white, for each component: CR0,100,... sets red's
    // black to 0 and its white to 100.
    S.cr_black[c] = S.par_int[2 * c];
    S.cr_white[c] = S.par_int[2 * c + 1];
  }
}
