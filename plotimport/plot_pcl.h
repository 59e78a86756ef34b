#pragma once
// The escape-sequence layer of plots wrapped in PCL or HP-RTL: the state of
// the sequence being parsed, the PCL cursor and the characters the file
// declared. The reader draws no raster data; it parses the sequences to skip
// their binary blocks, follow the cursor and find the vector data.
#include <cstdint>

struct PclState {
  char group = 0;        // the group character of the open sequence ("%&()*E"), 0 none
  char param_group = 0;  // the parameterised character after it (the "l" of ESC&l)
  int32_t value = 0;     // the value of the current parameter
  int32_t value_sign = 0;  // -1 written with "-", 1 with "+", 0 without a sign
  char term = 0;         // the terminator as read
  char term_upper = 0;   // the same upper-cased
  double cursor_x = 0, cursor_y = 0;        // PCL cursor, dots of pcl_resolution (each sheet)
  double entry_x = 0, entry_y = 0;          // plot position of the cursor at the last ESC%1B
  bool defined_chars[512] = {};             // character codes declared by ESC*c#E (each file)
};
extern PclState pcl_state;

// One step of the main loop while the input is HP-RTL.
void rtl_step();
// The next escape sequence (or form feed) of the input: its code, 0 none.
int32_t pcl_parse_escape();
void pcl_dispatch(int32_t code);
// Into PCL/HP-RTL (codes -3, -2) and back to HP-GL/2 (codes -6, -5, -4).
void enter_rtl(int32_t code);
void enter_hpgl(int32_t code);
// PCL dots and plotter units.
double dots_to_plu(double v);
double plu_to_dots(double v);
// The PCL cursor (dots) as a plot position (drawing units), and a plot
// position back to the cursor.
void pcl_cursor_to_plot(double x, double y, double out[2]);
void plot_to_pcl_cursor(double x, double y, double out[2]);
// The escape state and cursor cleared at a sheet start; with first_sheet the
// declared characters too.
void reset_pcl_state(int32_t first_sheet);
