// The colour table, the view palette and the mapping of the engine's colour
// numbers to palette entries.
//
// The display is true colour: the palette is a table of colours. A palette
// index turns into its colour when a pen or brush is made, so changing an
// entry (animation) recolours what is drawn next, not the picture.
#include <algorithm>

#include "graphics/device.h"
#include "graphics/kernel_services.h"
#include "graphics/upcalls.h"
#include "runtime/checked_alloc.h"
#include "runtime/engine_startup.h"
#include "runtime/message_box.h"
#include "runtime/trace.h"

namespace {

using device_shorthand::G;
// Holds the colours that drawing resolves, beside the colour table in the device state that colour
// searches read. create_view_palette() must run first, as it gives the palette the table's size
// and later code checks indexes against the table alone. Pen c sits at entry c + 3 in both.
// set_colour() turns a pen number into the drawing colour and ends in apply_pen_state();
// rgb_to_pen() finds or adds a pen for a colour; the shade functions save the pens and later write
// them back to both.
ViewPalette palette;  // the logical palette

constexpr uint8_t kReserved = 1;  // PC_RESERVED
// Entries 4 to 303 hold pens 1 to 300, so the first added colour is pen 301.
constexpr int32_t kFirstAdded = 304;

using device_shorthand::printing;

int32_t table_size() { return static_cast<int32_t>(G.colour_table.size()); }
int32_t n_colours() { return G.usable_colours; }

void update_palette_background() {
  if (palette.entries.empty()) return;
  palette.background[0] = palette.entries[0].red;
  palette.background[1] = palette.entries[0].green;
  palette.background[2] = palette.entries[0].blue;
}

// Sets entry i of the palette, and of the table when both.
void set_entry(int32_t i, uint8_t r, uint8_t g, uint8_t b, bool table_too) {
  if (i < 0 || i >= table_size()) return;
  ViewPaletteEntry& p = palette.entries[static_cast<size_t>(i)];
  p.red = r;
  p.green = g;
  p.blue = b;
  if (table_too) {
    ColourEntry& e = G.colour_table[static_cast<size_t>(i)];
    e.red = r;
    e.green = g;
    e.blue = b;
  }
  if (i == 0) update_palette_background();
}

bool entry_is_black(int32_t i) {
  // An index outside the table counts as black.
  if (i < 0 || i >= table_size()) return true;
  const ViewPaletteEntry& e = palette.entries[static_cast<size_t>(i)];
  return e.red == 0 && e.green == 0 && e.blue == 0;
}

int32_t light_contrast() { return !entry_is_black(0) || INQ_HAS_BASE_PDF() ? 1 : 0;
}

int32_t squared_distance(const ColourEntry& e, int32_t r, int32_t g, int32_t b) {
  const int32_t dr = e.red - r, dg = e.green - g, db = e.blue - b;
  return dr * dr + dg * dg + db * db;
}

// Entries 10 and 258 are pens 7 and 255, which set_contrast_colours() rewrites, so a colour
// matched to either would change with the background.
bool is_pen_entry(int32_t i) { return i != 10 && i != 258; }

// The nearest entry among the pens and the added colours; with a tolerance
// by the number of added colours, 0 when the best is farther.
int32_t nearest_entry(int32_t r, int32_t g, int32_t b, bool tolerance) {
  // Pure white and pure black skip the search and give the fixed entries 259 and 11, which are
  // pens 256 and 8.
  if (r == 255 && g == 255 && b == 255) return 259;
  if (r == 0 && g == 0 && b == 0) return 11;
  int32_t best = 0, best_d = 0;
  auto consider = [&](int32_t i) {
    const int32_t d = squared_distance(G.colour_table[static_cast<size_t>(i)], r, g, b);
    // Entry 0 is not among the candidates, so best == 0 means that none has been seen yet. On a
    // tie the lower entry stays.
    if (best == 0 || d < best_d) {
      best = i;
      best_d = d;
    }
  };
  const int32_t size = table_size();
  for (int32_t i = 4; i <= 303 && i < size; ++i)
    if (is_pen_entry(i)) consider(i);
  for (int32_t i = kFirstAdded; i < kFirstAdded + G.added_colours && i < size; ++i) consider(i);
  if (!tolerance) return best;
  const int32_t count = G.added_colours;
  int32_t limit = -1;
  // The limits are squared distances: under 500 added colours, a difference of (5, 2, 1) gives 30
  // and passes, while (4, 4, 0) gives 32 and is refused. They widen as the table fills, and from
  // 3500 on the best entry is taken however far it is.
  if (count < 500)
    limit = 30;
  else if (count < 1000)
    limit = 50;
  else if (count < 2000)
    limit = 120;
  else if (count < 3000)
    limit = 200;
  else if (count < 3500)
    limit = 600;
  if (limit >= 0 && best_d > limit) return 0;
  return best;
}

}  // namespace

QRgb resolve_palette_colour(uint32_t value) {
  // The low 16 bits alone select the entry, and an index beyond the palette falls back to entry 0,
  // the background.
  size_t i = value & 0xffff;
  if (i >= palette.entries.size()) i = 0;
  if (palette.entries.empty()) return i == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
  const ViewPaletteEntry& e = palette.entries[i];
  return qRgb(e.red, e.green, e.blue);
}

// The entry's colour read straight from the palette (as
// resolve_palette_colour() of its palette index): a pen is made of it for
// every entity drawn.
uint32_t palette_entry_rgb(int32_t i) {
  size_t k = static_cast<uint32_t>(i) & 0xffffu;
  const std::vector<ViewPaletteEntry>& entries = palette.entries;
  if (k >= entries.size()) k = 0;
  if (entries.empty()) return k == 0 ? palette_rgb(255, 255, 255) : palette_rgb(0, 0, 0);
  const ViewPaletteEntry& e = entries[k];
  return palette_rgb(e.red, e.green, e.blue);
}

const ViewPalette& view_palette() { return palette; }

int32_t pen_colour_rgb(int32_t pen) {
  if (pen < 0 || pen > 300) return 0;
  const uint8_t* c = default_pen_rgb[pen];
  // Red goes in the high byte: (1, 2, 3) packs to 65536 + 512 + 3 = 66051.
  return c[0] * 65536 + c[1] * 256 + c[2];
}

void create_view_palette() {
  const int32_t size = table_size();
  if (n_colours() < 5) {
    msg_box(nullptr, "Not enough colours available", "", kMbIconExclamation);
    fatal_error_exit();
  }
  palette.entries.assign(static_cast<size_t>(size), ViewPaletteEntry{});
  palette.table_size1 = size;
  palette.table_size2 = n_colours();
  int32_t contrast = 0, background = 0;
  DISPOPT(contrast, background);
  // A background that is neither white nor black leaves both flags 0 and is treated as dark below:
  // entry 0 black, entry 1 white.
  G.white_background = background == 0xffffff ? 1 : 0;
  G.black_background = background == 0 ? 1 : 0;
  const uint8_t bg = G.white_background ? 255 : 0;
  const uint8_t fg = G.white_background ? 0 : 255;
  G.colour_table[0] = {bg, bg, bg, kReserved};
  G.colour_table[1] = {fg, fg, fg, kReserved};
  // Starts at 3, so entry 2 keeps its value and is copied to the palette as it stands.
  for (int32_t i = 3; i < n_colours(); ++i) G.colour_table[static_cast<size_t>(i)] = {0, 0, 0, kReserved};
  for (int32_t i = 0; i < n_colours(); ++i) {
    const ColourEntry& e = G.colour_table[static_cast<size_t>(i)];
    palette.entries[static_cast<size_t>(i)] = {e.red, e.green, e.blue, e.flags};
  }
  update_palette_background();
}

// Printing, the print and image settings and the raster test are read once
// per call: a pen is set up for every entity drawn. set_view_pen() does the
// plain view's part of this in one step: change the two together.
void set_colour(int32_t& c) {
  // This value just forgets the remembered entry; the drawing colour and pen stay as they are.
  if (c == -999) {
    G.remembered_entry = -1;
    return;
  }
  const bool print = printing();
  if (G.no_draw && !print) return;
  // b is the pen that is looked up; a is the number the brush gets in colour printing, and it
  // keeps the unmapped pen unless darken_fill is set.
  int32_t b = c, a = c;
  if (!inq_linetypes_on()) b = 8;
  if (print && b == 255) a = b = 256;
  const ImageOutputSettings& image = image_output_settings();
  const bool writing = image.writing != 0;
  const PrintOutputSettings& settings = print_output_settings();
  // Markups keep their colours only on paper.
  const bool keep_markups = print && markups_keep_colour();
  const bool colour_print = print && !settings.black_and_white;
  const bool black_print = print && settings.black_and_white && !keep_markups;
  if (((writing && image.background == 1 && !image.mono_or_grey) || (colour_print && !keep_markups)) &&
      !G.black_white && b > 0) {
    b = map_print_pen(b);
    if (settings.darken_fill && !writing) a = b;
  }
  const bool raster = IS_LIGHT_RASTER_DOC() != 0;
  flush_polyline();
  // In black-and-white output every pen but 7, 257 and 258 becomes one colour: white on a black
  // screen view, black in print, image output, a light raster document or on any other background.
  if (b != 7 && b != 257 && b != 258 && (G.black_white || black_print || (writing && image.mono_or_grey))) {
    if (G.black_background && !print && !writing && !raster) {
      G.drawing_colour = rgb_value(255, 255, 255);
      G.palette_entry = 1;
    } else if (raster && G.black_background) {
      G.drawing_colour = rgb_value(0, 0, 0);
      G.palette_entry = 0;
    } else {
      G.drawing_colour = rgb_value(0, 0, 0);
      G.palette_entry = 1;
    }
    apply_pen_state(print);
    return;
  }
  G.drawing_colour = palette_index(1);
  // A nonzero result means the number has been dealt with there, and the pen lookup is skipped.
  if (!set_code_palette_entry(b)) {
    if ((print || raster) && b < 256) {
      if (b == 7) {
        a = b = 257;
      } else {
        const int32_t e = pen_palette_entry(b);
        const ViewPaletteEntry& p = palette.entries[static_cast<size_t>(e)];
        // On paper or a light raster a nearly white pen would not show, so it is drawn black:
        // (251, 251, 251) is replaced, (250, 255, 255) is not. The palette entry and the
        // remembered entry are left unchanged.
        if (p.red > 250 && p.green > 250 && p.blue > 250) {
          G.drawing_colour = rgb_value(0, 0, 0);
          apply_pen_state(print);
          return;
        }
      }
    }
    G.palette_entry = pen_palette_entry(b);
    G.brush_colour_number = colour_print && !keep_markups ? a : b;
    G.drawing_colour = palette_index(G.palette_entry);
    G.remembered_entry = G.palette_entry;
  }
  apply_pen_state(print);
}

int32_t is_black_print_output() {
  return print_output_settings().black_and_white && !markups_keep_colour() ? 1 : 0;
}

int32_t markups_keep_colour() {
  return INQ_DRAWING_MARKUPS() && print_output_settings().keep_markup_pens_coloured ? 1 : 0;
}

uint32_t get_current_colour() { return G.drawing_colour; }

void set_palette_pen(int32_t& c, int32_t& packed) {
  if (table_size() == 0) return;
  if (c == -2) {
    // Entry 3 becomes a copy of the background or the foreground entry, in the palette alone.
    const int32_t from = packed == 0 || (G.white_background && G.colour_bits > 8) ? 0 : 1;
    const ViewPaletteEntry e = palette.entries[static_cast<size_t>(from)];
    set_entry(3, e.red, e.green, e.blue, false);
  } else {
    // Keeps c + 3 below the usable count: with 256 colours the last pen allowed is 252, at entry
    // 255.
    if (c < 1 || c > n_colours() - 4) return;
    int32_t r = 0, g = 0, b = 0;
    UNPACK_RGB(packed, r, g, b);
    set_entry(c + 3, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), true);
  }
  // Pen 300 is the last one below the added colours. Setting the contrast pens again here means
  // that a load of all pens in rising order does not leave 7, 254 and 255 with their loaded
  // values.
  if (c == 300) set_contrast_colours(light_contrast());
  flush_polyline();
}

// Changes the palette alone: the table keeps the old colour, which rgb_to_pen() and get_rgb_pens()
// go on reading.
void set_pen_rgb(int32_t& c, int32_t& r, int32_t& g, int32_t& b) {
  if (c < 1 || c > n_colours() - 4) return;
  set_entry(c + 3, static_cast<uint8_t>(r & 0xff), static_cast<uint8_t>(g & 0xff), static_cast<uint8_t>(b & 0xff),
            false);
  flush_polyline();
}

void set_contrast_colours(int32_t light) {
  const uint8_t pen7 = light ? 0 : 255, pen254 = light ? 220 : 224, pen255 = light ? 232 : 255;
  set_entry(10, pen7, pen7, pen7, true);
  set_entry(257, pen254, pen254, pen254, true);
  set_entry(258, pen255, pen255, pen255, true);
}

void set_light_bg_palette() { set_contrast_colours(1); }

void swap_background_colour() {
  if (table_size() < 2) return;
  std::swap(palette.entries[0], palette.entries[1]);
  std::swap(G.colour_table[0], G.colour_table[1]);
  update_palette_background();
  // Must follow the swap, because light_contrast() looks at the new entry 0.
  set_contrast_colours(light_contrast());
  G.white_background = entry_is_black(0) ? 0 : 1;
  G.black_background = entry_is_black(0) ? 1 : 0;
  flush_polyline();
}

// Returns a palette entry, not a pen number; 0 means that nothing was near enough.
int32_t nearest_palette_colour(int32_t r, int32_t g, int32_t b) { return nearest_entry(r, g, b, true); }

// Tries an exact match among the pens, then among the added colours, and adds a new entry only
// when neither has it. The result is a pen number, so entry 304 is returned as 301.
int32_t rgb_to_pen(int32_t r, int32_t g, int32_t b) {
  const int32_t size = table_size();
  for (int32_t i = 4; i <= 303 && i < size; ++i) {
    const ColourEntry& e = G.colour_table[static_cast<size_t>(i)];
    if (is_pen_entry(i) && e.red == r && e.green == g && e.blue == b) return i - 3;
  }
  for (int32_t i = kFirstAdded; i < kFirstAdded + G.added_colours && i < size; ++i) {
    const ColourEntry& e = G.colour_table[static_cast<size_t>(i)];
    if (e.red == r && e.green == g && e.blue == b) return i - 3;
  }
  // With 1000 usable colours there is room for 692 added ones, the last at entry 995. After that
  // the nearest entry is returned whatever its distance.
  if (G.added_colours >= n_colours() - 308) return nearest_entry(r, g, b, false) - 3;
  // The first 100 added colours get exact entries; later ones share an existing entry if it lies
  // within the tolerance.
  if (G.added_colours > 99) {
    const int32_t near = nearest_entry(r, g, b, true);
    if (near > 0) return near - 3;
  }
  const int32_t entry = kFirstAdded + G.added_colours;
  G.colour_table[static_cast<size_t>(entry)] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                               static_cast<uint8_t>(b), kReserved};
  ++G.added_colours;
  // This high mark outlives reset_rgb_pens(), so setup_shade_palette() also saves entries added
  // before a reset.
  G.highest_added = std::max(G.highest_added, G.added_colours);
  return entry - 3;
}

int32_t count_rgb_pens() { return G.added_colours; }

// The entries keep their colours, but searches no longer reach them and new colours overwrite them
// from entry 304 on.
void reset_rgb_pens() { G.added_colours = 0; }

void get_rgb_pens(int32_t* packed, int32_t first, int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    const int32_t i = first + k + 3;
    if (i < 0 || i >= table_size()) {
      // Gives 0 for a pen outside the table, the same value as black.
      packed[k] = 0;
      continue;
    }
    const ColourEntry& e = G.colour_table[static_cast<size_t>(i)];
    packed[k] = e.red * 65536 + e.green * 256 + e.blue;
  }
}

void setup_shade_palette(int32_t& bands, int32_t& size) {
  if (bands == -999) return;
  const int32_t end = std::min(kFirstAdded + G.highest_added, table_size());
  // Saves from entry 4 up to the highest entry ever added; the inner min keeps the start from
  // passing the end in a very small table.
  G.saved_pens.assign(G.colour_table.begin() + std::min(4, end), G.colour_table.begin() + end);
  // No bands, no band size (a count below 1 would divide by zero).
  size = bands >= 1 ? std::min((n_colours() - 68) / bands, 255) : 0;
  for (int32_t d = 0; d < bands && size > 0; ++d) {
    int32_t first = d * size + 65, last = d * size + size + 64, band = d + 1;
    SETTAB(first, last, band);
  }
  flush_polyline();
}

// Needs a setup_shade_palette() before it: with nothing saved, the second loop blackens all
// entries from 4 on.
void restore_shade_palette() {
  const int32_t size = table_size();
  int32_t i = 4;
  for (const ColourEntry& e : G.saved_pens) {
    if (i >= size) break;
    // Assigned whole so that the saved flags return too; set_entry() then needs to update the
    // palette only.
    G.colour_table[static_cast<size_t>(i)] = e;
    set_entry(i, e.red, e.green, e.blue, false);
    ++i;
  }
  for (; i < size; ++i) {
    G.colour_table[static_cast<size_t>(i)] = {0, 0, 0, kReserved};
    set_entry(i, 0, 0, 0, false);
  }
  // Comes after both loops, since they overwrite entries 10, 257 and 258.
  set_contrast_colours(light_contrast());
  G.saved_pens.clear();
  G.saved_pens.shrink_to_fit();
}

// Brushes are made from palette entry 0 when they are used, so the new
// background brush needs nothing more than the palette's entry 0.
void reset_background_brush(int32_t&) {}
