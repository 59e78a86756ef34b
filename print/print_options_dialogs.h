#pragma once
// The print options step after the Print dialog and its two dialogs: the
// full "Print Options" dialog (800: paper and orientation, the scale list,
// custom scale, print offset, the range with "&Window <" and "L&ocate") when
// "NewPrint" is 1, else the compact one (5261: fit to page or an exact
// scale, the line-weight trackbar, the bitmap scale of raster documents and
// the administrator's store into printcmd.ini).
#include <cstdint>
#include <string>
#include <vector>

#include "print/paper_sizes.h"
#include "print/print_settings.h"
#include "print/print_state.h"

class QDialog;

// The options step: the stored settings read, the shaded question, the
// range rules, the dialog unless dialogs is 0. range: the range type to
// print (as given when nothing decides it); print_kind 2 when every listed
// drawing is shaded, else 1; view the named view chosen (0 all); status 0
// to go on, 2 cancelled (the printer's context is dropped then), -1 before
// the dialog.
void print_options_dialog(int32_t dialogs, int32_t& range, int32_t& print_kind, int32_t& view, int32_t& status);
// The range type the options chose, for the range outline.
void get_print_range_type(int32_t& range);

// What the options dialogs keep while one options step runs.
struct OptionsDialogState {
  int32_t first_show = 0;
  int32_t window_request = 0, locate_request = 0;
  int32_t window_picked = 0;        // a print window was picked in this print
  int32_t offset_located = 0;
  int32_t exact_scale_blocked = 0;  // a modelling transformation forces fit to page
  int32_t portrait = 1;
  std::vector<PaperEntry> papers;   // the printer's papers
  int32_t paper_pos = -1;           // the job's paper in that list
  std::string last_scale_texts[2];  // paper and drawing units as last shown
  // The settings as the dialog found them, for Cancel.
  PrintSettings kept_settings;
  PrintOptions kept_options;
  int32_t kept_vector_pdf = 1;
};
OptionsDialogState& options_dialog_state();

// The dialog procedures: fill the dialog from the settings and wire its
// controls; it ends with 1 (OK, the values taken), 2 (Cancel, the settings
// back as they were) or, for the full dialog, 1 with a window or locate
// request set.
void full_options_dialog_proc(QDialog* dialog);
void compact_options_dialog_proc(QDialog* dialog);
// Runs each over the frame: its result.
int32_t full_options_dialog();
int32_t compact_options_dialog();
