#pragma once
// The options of a mark-up export, read from section [MarkupEdits] of dxf6.ini
// at the start of every export and written back at its end. They stay in
// memory between exports: a key missing from the file keeps the value it had.
#include <array>
#include <cstdint>
#include <string>

struct ExportSettings {
  int32_t points = 0;
  int32_t construction_lines = 0;
  int32_t ignore_layer_off_entities = 0;
  int32_t acadver = 6;  // version code: 4 R12, 5 R13, 6 R14, 7 AutoCAD 2000
  int32_t thick_lines = 1;
  double thick_width = 0.5;
  int32_t dimensions = 1;
  int32_t output_ltypes = 0;
  int32_t suppress_terminators = 0;
  int32_t ignore_pen_off_entities = 1;
  int32_t curve_resolution = 0;
  double curve_r1 = 0.5;
  double curve_r2 = 0.005;
  int32_t filter_2d = 0;
  int32_t decimal_places = 6;
  int32_t save_defaults = 1;
};
extern ExportSettings export_settings;

// Reads [MarkupEdits] of the dxf6.ini found now (message 1217 when there is
// none; the keys then keep their values) and resets the pen colours. The
// write-back goes only to the file found here.
void wdxf_read_settings();
// The dxf6.ini found by this export's read ("" when none).
const std::string& export_ini_path();
// Marks the settings read, so the end of the export writes them back.
void wdxf_settings_taken();
// Writes the settings back when they were read from a found dxf6.ini in this
// export: "SaveDefaults" alone when it is 0, else every key. A file that
// cannot be written leaves a trace line; the export is not failed by it.
void wdxf_write_settings();
// Lines at least this wide are written as wide polylines while ThickLines is on.
double thick_line_threshold();

// Colour numbers of pens 0 to 300, the identity after each settings read.
inline constexpr int32_t kPenColourCount = 301;
extern std::array<int32_t, kPenColourCount> pen_colour_table;
void wdxf_init_pen_colours();
// While a symbol's block is written, pens give colour 0 (by block).
extern bool symbol_block_mode;
// The colour number an entity of pen P is written with.
int32_t wdxf_pen_colour(int32_t pen);

// Back to the start values (tests and a new session).
void reset_export_settings();
