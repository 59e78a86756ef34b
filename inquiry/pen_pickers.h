#pragma once
// The pen and colour pickers of the settings dialogs (Measurement Styles,
// Markup and QA Settings) and what their previews share: the 22 picker
// colours, combo boxes whose items show a swatch and the colour's name, the
// preview laid over a frame of the dialog with its light/dark toggle, and
// the drawing helpers of the previews.
#include <QColor>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

class QComboBox;
class QDialog;
class QPainter;
class QWidget;

inline constexpr int32_t kPickerColours = 22;
// Position 6 is colour 7: black on a light background, white on a dark one;
// in a text-background picker it stands for no background (0).
inline constexpr int32_t kBlackWhitePosition = 6;
inline constexpr int32_t kPreviewId = 7933;
inline constexpr int32_t kSampleToggleId = 4098;

// The colour number and colour of a picker position (0..21; others give
// position 0's).
int32_t picker_colour_number(int32_t position);
QColor picker_position_colour(int32_t position);
// The colour a pen of this number draws with in the previews: colour 7 by
// the sample background, any other as its picker position (a number that
// is no picker colour as position 0, red).
QColor preview_pen_colour(int32_t colour);

// Makes the combo box a pen picker: 22 items with their position as data,
// the colour's name as text and a swatch, painted by the picker delegate.
// A text-background picker shows position 6 as "White/Black" (no background).
void fill_pen_combo(QComboBox* combo, bool text_background);
// Selects a colour's position (0 in a text-background picker: position 6).
void select_picker_colour(QComboBox* combo, int32_t colour);
// The selected colour (0 for position 6 of a text-background picker).
int32_t picker_colour(QComboBox* combo);

// The picker-dialog flag: 1 while one of the settings dialogs with pickers runs.
void set_picker_dialog_open(int32_t flag);
int32_t picker_dialog_open();

// The sample background: 1 dark, 0 light.
int32_t sample_background_dark();
void toggle_sample_background();
// Creates the preview (id kPreviewId) over the frame control of the dialog
// and the toggle button (id kSampleToggleId, checked while light) under its
// bottom-right corner; the background starts as the view's. paint draws the
// preview's picture; a click on the toggle flips the background and
// repaints.
QWidget* create_sample_preview(QDialog* dialog, int32_t frame_id, std::function<void(QPainter&, int, int)> paint);

// Drawing helpers of the previews.
void draw_sample_background(QPainter& dc, int w, int h);
// Paints the background back over the rectangle (erases what was drawn).
void restore_sample_background(QPainter& dc, const QRect& rect);
// A text centred across the width with its top at fraction f of the height,
// in the painter's font: optionally a blank background (colour 0: the
// sample background's own colour) and a border of width 2; the text's
// rectangle (left, top, width 2q + text width, height 2p) is returned in
// rect, its top y as the result.
int draw_sample_text(QPainter& dc, int w, int h, const QString& text, double f, int32_t text_colour, int32_t blank,
                     int32_t background, int32_t border, int32_t border_colour, QRect& rect);
