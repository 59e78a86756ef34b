#pragma once
// What both print options dialogs share: their control ids, the range and
// colour controls, the multi-page layout's controls, the least line
// thickness list, the named views, the scale texts and the settings' backup
// for Cancel.
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class QDialog;

// Control ids of both dialogs.
enum OptionsControl : int32_t {
  kOptStatus = 114,
  kOptCorner1 = 124, kOptCorner2 = 136, kOptRangeWidth = 243, kOptRangeHeight = 244,
  kOptMinWidth = 144,
  kOptFit = 5262, kOptRangeGroup = 5263, kOptRenderedNote = 5264, kOptWhole = 5265,
  kOptInches = 5266, kOptMm = 5267, kOptUnit = 5268, kOptExactGroup = 5269, kOptBetween = 5270,
  kOptDrawingLabel = 5271, kOptAdminStore = 5272, kOptBitmapLabel = 5273, kOptBitmapSizeLabel = 5274,
  kOptWeightLabel = 5275, kOptMinWidthLabel = 5276, kOptDpiLabel = 5277,
  kOptBlack = 5279, kOptDarkenPens = 5280, kOptDarkenFills = 5282, kOptGrid = 5283, kOptSpecify = 5284,
  kOptView = 5285, kOptDisplay = 5286, kOptWindow = 5287, kOptLimits = 5288, kOptPrinterLabel = 5289,
  kOptWeightPlace = 5290, kOptPaperUnits = 5291, kOptDrawingUnits = 5292, kOptBitmapSize = 5293,
  kOptPrinterName = 5294, kOptVectorPdf = 5295, kOptGridText = 5296, kOptKeepMarkups = 5297,
  kOptViewList = 5298, kOptBitmapDpi = 5299,
  // The full dialog's own.
  kOptPaperList = 801, kOptPortrait = 802, kOptLandscape = 803, kOptPrintable = 804, kOptScaleList = 805,
  kOptRatio = 806, kOptOffsetX = 809, kOptOffsetY = 810, kOptCenter = 811, kOptLocate = 812,
  kOptWindowPick = 813, kOptPaperUnitLabel = 819, kOptOffsetUnitLabel = 820, kOptWeightList = 824,
};

// The range radio button of a range type (0..4) and back (-1 for another id).
int32_t range_button_of(int32_t range_type);

QString options_latin(const std::string& text);
// Sets the text of a label, button, edit field or group box.
void set_options_text(QDialog* d, int32_t id, const std::string& text);
std::string options_field_text(QDialog* d, int32_t id);
bool options_checked(QDialog* d, int32_t id);
void set_options_checked(QDialog* d, int32_t id, bool on);
void enable_options_control(QDialog* d, int32_t id, bool on);
void show_options_control(QDialog* d, int32_t id, bool on);
// The status line's message with a beep.
void options_refusal(QDialog* d, const char* message);

// The range and colour controls from the settings: units, darkening, the
// range buttons, the named views, black, and for a raster document the
// multi-page layout off.
void init_range_controls(QDialog* d);
// A shaded print: the range, line and colour controls hidden, the note
// shown, the multi-page layout off and disabled.
void hide_range_controls(QDialog* d);
// The colour boxes enabled by the colour and pen settings (none in the
// view's black-and-white mode).
void enable_colour_controls(QDialog* d);
// "Multiple-page layout" ticked, "Specify" and its "across  x  down" text
// enabled with it.
void show_grid_controls(QDialog* d);
// "1" to "8" in the least line thickness list, the setting chosen.
void fill_min_width_list(QDialog* d);
// The colour boxes, the multi-page layout and "Specify" change the
// settings; range_changed runs after a range button changed the range type.
void wire_shared_controls(QDialog* d, std::function<void()> range_changed);

// The custom scale fields as "%.4lf" without trailing zeros, remembered so
// that only a changed field is read again.
void show_custom_scale(QDialog* d);
// Reads the custom fields that changed since they were shown: a value of at
// least 1e-6 is taken; true when one was.
bool read_custom_scale(QDialog* d);

// The settings as they were when the dialog opened, and back on Cancel.
void keep_options_backup();
void restore_options_backup();
