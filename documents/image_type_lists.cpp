// The export types and the sub-type and resolution lists of the image
// export dialogs.
#include "documents/image_type_lists.h"

#include <strings.h>

#include <QComboBox>
#include <initializer_list>

#include "display/upcalls.h"
#include "resources/dialogs.h"

namespace {

// Fills the export dialogs' sub-type and resolution combos and keeps the current export type. The
// position of a word in kTypeWords is the type number that the table in export_type_at_position
// and the switch in set_subtype_from_dialog rely on. The fill functions select the sub-type
// remembered in save_image_settings(), and set_subtype_from_dialog writes the user's choice back
// there, so it must be given the type the combo was last filled for.
constexpr const char* kTypeWords[kExportTypeCount] = {"bmp", "jpg", "tif", "pdf", "cal", "gif", "png"};
constexpr int32_t kSubtypeCombo = 101, kDpiCombo = 215;
constexpr int32_t kDpiPresets[] = {72, 96, 100, 120, 150, 200, 300, 400, 600, 1200, 2400};

int32_t g_offered = 7;
int32_t g_current = -1;

// The item position is itself the remembered sub-type, so reordering the texts changes what stored
// values mean. A stored value outside the list selects the first item.
void fill_subtypes(QWidget* dialog, std::initializer_list<const char*> texts, int32_t selected) {
  auto* combo = qobject_cast<QComboBox*>(dialog_item(dialog, kSubtypeCombo));
  if (combo == nullptr) return;
  combo->clear();
  for (const char* t : texts) combo->addItem(t);
  combo->setCurrentIndex(selected >= 0 && selected < combo->count() ? selected : 0);
}

}  // namespace

const char* export_type_word(int32_t index) { return index >= 0 && index < kExportTypeCount ? kTypeWords[index] : ""; }
// The upper limit keeps the loop in pdf_export_type_index inside kTypeWords.
void set_offered_export_types(int32_t count) { g_offered = count < 0 ? 0 : count > 7 ? 7 : count; }
int32_t offered_export_types() { return g_offered; }
int32_t export_type_at_position(int32_t position) {
  // The dialog lists BMP, CALS, GIF, JPEG, PNG, TIFF, PDF.
  static const int32_t kTypes[] = {0, 4, 5, 1, 6, 2, 3};
  // Position 3, JPEG, gives type 1; a position outside the list gives 0, BMP.
  return position >= 0 && position < 7 ? kTypes[position] : 0;
}
int32_t get_image_export_type() { return g_current; }
void set_image_export_type(int32_t type) { g_current = type; }

int32_t pdf_export_type_index() {
  for (int32_t i = 0; i < g_offered; ++i)
    if (strcasecmp(kTypeWords[i], "pdf") == 0) return i;
  return 0;
}

void fill_tif_subtype_combo(QWidget* dialog) {
  fill_subtypes(dialog, {"Uncompressed", "Compressed (Packbits)", "Compressed (LZW)", "CCITT Group 4 fax format"},
                save_image_settings().tif_subtype);
}
void fill_bmp_subtype_combo(QWidget* dialog) {
  fill_subtypes(dialog, {"Uncompressed", "Compressed (Packbits RLE)"}, save_image_settings().bmp_subtype);
}
void fill_jpg_subtype_combo(QWidget* dialog) {
  fill_subtypes(dialog,
                {"Lossless", "Compressed (low, qf=20)", "Compressed (medium, qf=40)", "Compressed (high, qf=80)"},
                save_image_settings().jpg_subtype);
}
void fill_cal_subtype_combo(QWidget* dialog) {
  fill_subtypes(dialog,
                {"Type 1 (Raster)", "Type 2 (CCITT G4 compressed)", "Type 3 (Fax Group 4 compressed)",
                 "Type 4 (CCITT G4 tiled)"},
                save_image_settings().cal_subtype);
}
void fill_png_subtype_combo(QWidget* dialog) {
  fill_subtypes(dialog, {"Default compression", "Maximum compression"}, save_image_settings().png_subtype);
}

void fill_dpi_combo(QWidget* dialog, int32_t value) {
  auto* combo = qobject_cast<QComboBox*>(dialog_item(dialog, kDpiCombo));
  if (combo == nullptr) return;
  combo->clear();
  for (int32_t dpi : kDpiPresets) combo->addItem(QString::number(dpi));
  // Adding items may have made the first preset current; clearing that and setting the edit text
  // lets a value such as 250, which is no preset, be shown.
  combo->setCurrentIndex(-1);
  combo->setEditText(QString::number(value));
}

void set_subtype_from_dialog(QWidget* dialog, int32_t type) {
  auto* combo = qobject_cast<QComboBox*>(dialog_item(dialog, kSubtypeCombo));
  // With nothing selected the remembered sub-type stays as it was.
  if (combo == nullptr || combo->currentIndex() < 0) return;
  const int32_t chosen = combo->currentIndex();
  SaveImageSettings& s = save_image_settings();
  switch (type) {
    case 0: s.bmp_subtype = chosen; break;
    case 1: s.jpg_subtype = chosen; break;
    case 4: s.cal_subtype = chosen; break;
    case 6: s.png_subtype = chosen; break;
    // Takes type 2 and also 3 and 5, which have no sub-type list of their own here.
    default: s.tif_subtype = chosen; break;
  }
}
