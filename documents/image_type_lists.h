#pragma once
// The image export types and the lists of the export dialogs: the sub-type
// (compression) list of a format in combo 101, the resolution presets in
// combo 215, the current export type and where "pdf" stands among the types
// offered.
#include <cstdint>
#include <string>

class QWidget;

// The export types by index: "bmp", "jpg", "tif", "pdf", "cal", "gif", "png".
inline constexpr int32_t kExportTypeCount = 7;
const char* export_type_word(int32_t index);
// How many of them the export dialog offers (6 without PDF, 7 with it), and
// the export type shown at each dialog position.
void set_offered_export_types(int32_t count);
int32_t offered_export_types();
int32_t export_type_at_position(int32_t position);
// The current export type (-1 until one was chosen).
int32_t get_image_export_type();
void set_image_export_type(int32_t type);
// The position (from 0) of "pdf" among the offered types; 0 when not offered.
int32_t pdf_export_type_index();

// Combo 101 emptied and filled with the format's sub-types, the remembered
// one selected.
void fill_tif_subtype_combo(QWidget* dialog);
void fill_bmp_subtype_combo(QWidget* dialog);
void fill_jpg_subtype_combo(QWidget* dialog);
void fill_cal_subtype_combo(QWidget* dialog);
void fill_png_subtype_combo(QWidget* dialog);
// Combo 215 emptied and filled with the resolution presets, showing value.
void fill_dpi_combo(QWidget* dialog, int32_t value);
// The sub-type chosen in combo 101 becomes the remembered one of export type
// index 0 BMP, 1 JPEG, 4 CALS, 6 PNG, any other TIFF.
void set_subtype_from_dialog(QWidget* dialog, int32_t type);
