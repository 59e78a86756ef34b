#pragma once
// The Multi-Page Grid Layout dialog (5300), which edits the grid settings of
// the print settings, the engine's question for the grid, and the vertical
// line-weight trackbar of the compact print options dialog.
#include <cstdint>

class QDialog;
class QSlider;

// With the multi-page layout on: sheets across and down, reverse order and
// the key page; off: across 0 and reverse 0, down and key left alone.
void get_grid_settings(int32_t& across, int32_t& down, int32_t& reverse, int32_t& key);
// The options dialogs' backup of the grid settings (all but the layout's
// switch and the border).
void save_grid_backup();
void restore_grid_backup();
// Fills dialog 5300 from the settings and wires its controls: the lists and
// boxes change the settings, OK checks the page counts (1..10) and ends
// with 1, Cancel puts every setting back and ends with 2.
void grid_layout_dialog_proc(QDialog* dialog);
// Runs the dialog over the frame: 1 OK, 2 (or 0) cancelled.
int32_t grid_layout_dialog();
// A vertical trackbar (control 1277) at the top-left corner of placeholder
// 5290 of the dialog, 18 × 56 dialog units, over minimum..maximum at
// position, page step 1, with the focus; null without the placeholder.
QSlider* create_lineweight_trackbar(QDialog* dialog, int32_t minimum, int32_t maximum, int32_t position);
