// Edit > Preferences (dialog 5150) with its Advanced Settings (5000) and
// Drawing Units (5430): each dialog changes the preferences in memory as its
// buttons are clicked, writes the keys it owns on OK, and puts back every
// value it may have changed on Cancel.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdio>
#include <functional>
#include <memory>

#include "display/imaging_settings.h"
#include "documents/menu_commands.h"
#include "documents/permissions.h"
#include "documents/preference_dialogs.h"
#include "documents/preferences.h"
#include "documents/raster_search_paths.h"
#include "documents/upcalls.h"
#include "dwgread/reader_settings.h"
#include "dwgread/xref_cache.h"
#include "graphics/kernel.h"
#include "platform/message_box.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/engine_startup.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/message_box.h"
#include "runtime/upcalls.h"
#include "views/toggle_settings.h"

namespace {

// Runs three modal dialogs that edit shared settings in place. A dialog first copies the settings
// into a Touched, then binds controls to the live variables, so a bound control changes memory
// straight away, while the units, the scale factor, the recent-file count and the menu choice are
// read from their controls at OK. The OK handler writes the INI keys and closes with 1; run_dialog
// turns any other ending into 2 and restores the copy. show_preferences_dialog wraps the first
// dialog: it reloads some values beforehand and afterwards handles a changed recent-file count and
// a pending quit.
constexpr int32_t kPreferences = 5150, kAdvanced = 5000, kUnits = 5430;
constexpr int32_t kMostRecentFiles = 10;
constexpr double kLeastScale = 0.00001, kMostScale = 1e6;
constexpr double kMmPerInch = 25.4;
constexpr int32_t kArchitecturalEntries = 9, kDecimalEntries = 13;

// Everything the three dialogs may change, copied when one opens and put
// back when it is cancelled.
struct Touched {
  // The member initialisers do the copying, so the moment a Touched is constructed decides what
  // Cancel returns to. It has to exist before a control is bound or an INI value loaded. A setting
  // newly bound in a dialog needs a member here and a line in put_back, or Cancel leaves it
  // changed.
  ViewerPrefs prefs = viewer_prefs;
  ImagingSettings imaging = imaging_settings;
  PlotImportSettings plot = plot_import_settings();
  int32_t use_weights_2000 = dxfin_settings.use_weights_2000;
  int32_t ignore_not_found_xrefs = dxfin_settings.ignore_not_found_xrefs;
  int32_t thick_lines = XJMODX.thick_lines;
  // Restores memory only; no INI key is written or removed.
  void put_back() const {
    viewer_prefs = prefs;
    imaging_settings = imaging;
    plot_import_settings() = plot;
    dxfin_settings.use_weights_2000 = use_weights_2000;
    dxfin_settings.ignore_not_found_xrefs = ignore_not_found_xrefs;
    XJMODX.thick_lines = thick_lines;
  }
};

template <typename Control>
Control* preference_control(QDialog* d, int32_t id) {
  // qobject_cast gives null for a null item as well as for one of another class, so callers cover
  // both cases with one test.
  return qobject_cast<Control*>(dialog_item(d, id));
}

// Caption from the dialog's string, control texts from the strings of
// their ids (those the table holds), OK and Cancel.
void set_texts(QDialog* d, int32_t caption, int32_t first, int32_t last) {
  d->setWindowTitle(QString::fromLatin1(res_text(caption)));
  for (int32_t id = first; id <= last; ++id)
    if (dialog_item(d, id) && find_res_string(id)) dlg_set_text(d, id, res_text(id));
  dlg_set_button_texts(d, 1, 1, 0);
}

void preference_on_click(QDialog* d, int32_t id, std::function<void()> action) {
  // d is the context of the connection, so the handler goes away with the dialog and may hold d
  // and its controls as plain pointers.
  if (auto* b = preference_control<QAbstractButton>(d, id)) QObject::connect(b, &QAbstractButton::clicked, d, std::move(action));
}

// A check box showing flag (ticked when flag equals on) that sets it as it
// is clicked.
void bind_check(QDialog* d, int32_t id, int32_t& flag, int32_t on = 1, std::function<void()> also = {}) {
  auto* box = preference_control<QCheckBox>(d, id);
  if (!box) return;
  // With on = 0 the box shows the setting inverted: use_weights_2000 = 0 appears ticked, and
  // unticking it stores 1.
  const int32_t off = on == 0 ? 1 : 0;
  // Set before the connection is made, so showing the value neither writes the flag nor runs also.
  // A flag that is neither 0 nor 1 shows unticked and keeps its value until the box is toggled.
  box->setChecked(flag == on);
  // The handler keeps a reference to flag, which must therefore outlive the dialog; the callers
  // pass shared settings, not locals.
  QObject::connect(box, &QCheckBox::toggled, d, [&flag, on, off, also](bool ticked) {
    flag = ticked ? on : off;
    if (also) also();
  });
}

// Radio buttons each standing for a value of one setting.
void bind_radios(QDialog* d, int32_t& value, std::initializer_list<std::pair<int32_t, int32_t>> buttons) {
  for (const auto& [id, stands_for] : buttons) {
    auto* radio = preference_control<QRadioButton>(d, id);
    if (!radio) continue;
    radio->setChecked(value == stands_for);
    // The handler outlives the buttons list, so it takes its own copy of the number.
    const int32_t v = stands_for;
    QObject::connect(radio, &QRadioButton::toggled, d, [&value, v](bool on) {
      // Switching toggles two buttons, the old one off and the new one on; only the one going on
      // may store its number.
      if (on) value = v;
    });
  }
}

// A rotation combo: "0", "90", "180", "270", selecting the code (no
// selection for other degrees, which stay until a choice is made).
void bind_rotation(QDialog* d, int32_t id, int32_t& code) {
  auto* combo = preference_control<QComboBox>(d, id);
  if (!combo) return;
  combo->clear();
  for (const char* item : {"0", "90", "180", "270"}) combo->addItem(item);
  combo->setCurrentIndex(code >= 0 && code <= 3 ? code : -1);
  // activated fires for a user's choice and not for setCurrentIndex, so showing -1 for an odd code
  // does not overwrite that code.
  QObject::connect(combo, &QComboBox::activated, d, [&code](int index) { code = index; });
}

void set_int_text(QDialog* d, int32_t id, const char* format, double value) {
  char text[64];
  // Formats a double despite the name. The advanced dialog reads its text back at OK: a factor of
  // 0.00001 shows as 0.0000, which then fails the lower bound, so the stored factor stays.
  std::snprintf(text, sizeof text, format, value);
  dlg_set_text(d, id, text);
}

// OK/Cancel with the information icon; true on OK.
bool confirm(QDialog* d, int32_t caption, int32_t text) {
  return msg_box(d, res_text(text), res_text(caption), kMbOkCancel | kMbIconInformation) == kIdOk;
}

int32_t run_dialog(QDialog* d, const Touched& before) {
  preference_on_click(d, 2, [d] { d->done(2); });
  // Qt ends a dialog closed with Escape or from its title bar with 0, so anything but 1 counts as
  // Cancel.
  const int32_t result = d->exec() == 1 ? 1 : 2;
  if (result == 2) before.put_back();
  return result;
}

void write_user_int(const char* section, const char* key, int32_t value) {
  // ini_write_int names neither file nor section and works on the ones selected last, so each
  // write selects both rather than rely on what ran before.
  ini_set_file(user_ini_path().c_str());
  ini_set_section(section);
  ini_write_int(key, value);
}

bool main_menu_wanted() {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("display options");
  char value[8] = {};
  ini_get_string("mainmenu", "on", value, sizeof value);
  // Only the exact text "off" hides the menu; a missing key falls back to "on", and any other text
  // also counts as on.
  return std::string(value) != "off";
}

void write_preferences(bool menus) {
  ini_set_file(user_ini_path().c_str());
  ini_set_section("display options");
  ini_write_string("mainmenu", menus ? "on" : "off");
  show_main_menu(menus ? 1 : 0);
  ViewerPrefs& p = viewer_prefs;
  write_user_int("Prefs", "ZoomCad", p.zoom_cad);
  write_user_int("Prefs", "ZoomBmp", p.zoom_bmp);
  write_user_int("Prefs", "Axes", p.axes);
  write_user_int("Prefs", "Tracking", p.tracking);
  write_user_int("Prefs", "ConfirmQuit", p.confirm_quit);
  int32_t set = 1;
  IGSET_MODAXE(set, p.axes);
  write_user_int("Prefs", "SearchBitmaps", p.search_bitmaps);
  write_user_int("Prefs", "IgnoreNotFoundXrefs", p.ignore_not_found_xrefs);
  // The radio buttons change only the preference, so the reader's own copy follows here, at OK.
  dxfin_settings.ignore_not_found_xrefs = p.ignore_not_found_xrefs;
  write_user_int("Prefs", "XrefsCache", p.xrefs_cache);
  SET_MODE_TRACKING(p.tracking);
  write_user_int("Print", "initPageOrient", p.page_orientation);
  write_rotation_pref("Bmp", p.rotate_bmp);
  write_rotation_pref("Cal", p.rotate_cal);
  write_rotation_pref("Jpg", p.rotate_jpg);
  write_rotation_pref("Tif", p.rotate_tif);
}

void write_advanced_settings(int32_t units_index) {
  ViewerPrefs& p = viewer_prefs;
  write_user_int("Prefs", "RotateAllPages", p.rotate_all_pages);
  write_user_int("Prefs", "UseStyleSheet", p.use_style_sheet);
  write_user_int("Prefs", "ThickLines", XJMODX.thick_lines);
  write_user_int("Prefs", "LaunchWithoutAsking", p.launch_without_asking);
  write_user_int("Prefs", "GrayScaleImages", imaging_settings.greyscale_images);
  write_user_int("Prefs", "Draworder", p.draw_order);
  write_user_int("RecentlyUsed", "MRU", p.recent_files);
  // The two reader keys live in a separate INI file and are skipped when its path is not known.
  if (!dxf_ini_path().empty()) {
    ini_set_file(dxf_ini_path().c_str());
    ini_set_section("DefaultsIn");
    ini_write_int("PaperSpaceEntities", dxfin_settings.paper_space_entities);
    ini_write_int("UseWeights2000", dxfin_settings.use_weights_2000);
  }
  // This read has to follow the ThickLines write above, because its result replaces the value the
  // check box stored in memory.
  int32_t thick_lines = 0;
  double thick_factor = 0.5;
  READ_HPGL_PREFS(thick_lines, thick_factor);
  XJMODX.thick_lines = thick_lines;
  // Index 0 is mm and gives 1.0; every other index gives 1 / 25.4, about 0.03937.
  plot_import_settings().units_factor = units_index == 0 ? 1.0 : 1.0 / kMmPerInch;
  write_hpgl_ini(units_index);
  write_rotation_pref("Hpg", p.rotate_hpg);
}

}  // namespace

void fill_precision_combo(QComboBox* combo, int32_t type) {
  combo->clear();
  if (type == 0) {
    combo->addItem("0'-0\"");
    // The index is the power of two under the fraction: k = 3 gives 1/8 and the last, k = 8, gives
    // 1/256. The index is also what gets stored as the precision.
    for (int32_t k = 1; k < kArchitecturalEntries; ++k) combo->addItem(QString("0'-0 1/%1\"").arg(1 << k));
  } else {
    combo->addItem("0");
    // Here the index is the number of decimals, so k = 3 gives 0.000.
    for (int32_t k = 1; k < kDecimalEntries; ++k) combo->addItem("0." + QString(k, '0'));
  }
}

void fill_units_type_combo(QComboBox* combo) {
  combo->clear();
  combo->addItem(QString::fromLatin1(res_text(1365)));
  combo->addItem(QString::fromLatin1(res_text(1366)));
}

void fill_units_system_combo(QComboBox* combo) {
  combo->clear();
  combo->addItem(QString::fromLatin1(res_text(1363)));
  combo->addItem(QString::fromLatin1(res_text(1364)));
}

int32_t units_dialog(QWidget* owner) {
  std::unique_ptr<QDialog> dialog(create_dialog(kUnits, owner));
  if (!dialog) return 2;
  QDialog* d = dialog.get();
  const Touched before;
  set_texts(d, kUnits, 5431, 5433);
  auto* type = preference_control<QComboBox>(d, 431);
  auto* precision = preference_control<QComboBox>(d, 433);
  auto* arch = preference_control<QCheckBox>(d, 5433);
  // No setting has changed yet, so leaving here needs no put_back.
  if (!type || !precision || !arch) return 2;
  ViewerPrefs& p = viewer_prefs;
  // Units types other than architectural show as decimal.
  const int32_t shown_type = p.units_type == 0 ? 0 : 1;
  fill_units_type_combo(type);
  type->setCurrentIndex(shown_type);
  fill_precision_combo(precision, shown_type);
  // A precision beyond the list, such as 12 with the nine architectural entries, shows no
  // selection, and OK then leaves it alone.
  precision->setCurrentIndex(p.units_precision < precision->count() ? p.units_precision : -1);
  arch->setChecked(p.arch_coords != 0);
  arch->setVisible(shown_type == 0);
  // A new type keeps the precision index; architectural has nine entries,
  // so a finer index becomes the finest fraction.
  QObject::connect(type, &QComboBox::activated, d, [=](int index) {
    arch->setVisible(index == 0);
    // Read before the refill, which clears the selection. Going from 12 decimals to architectural,
    // 12 is cut to 8, or 1/256; with no selection, -1 stays -1.
    int32_t kept = precision->currentIndex();
    fill_precision_combo(precision, index);
    if (kept >= precision->count()) kept = precision->count() - 1;
    precision->setCurrentIndex(kept);
  });
  preference_on_click(d, 1, [=, &p] {
    // Units reach the preferences only here, not as the combos change. A stored type other than 0
    // or 1 becomes 1 on OK.
    p.units_type = type->currentIndex() == 0 ? 0 : 1;
    // Without a selection the precision stays as it was.
    if (precision->currentIndex() >= 0) p.units_precision = precision->currentIndex();
    p.arch_coords = arch->isChecked() ? 1 : 0;
    write_user_int("Units", "Type", p.units_type);
    write_user_int("Units", "Precision", p.units_precision);
    write_user_int("Units", "ArchCoords", p.arch_coords);
    d->done(1);
  });
  return run_dialog(d, before);
}

int32_t advanced_settings_dialog(QWidget* owner) {
  std::unique_ptr<QDialog> dialog(create_dialog(kAdvanced, owner));
  if (!dialog) return 2;
  QDialog* d = dialog.get();
  // Taken ahead of the INI loads below, so Cancel also undoes those and returns to what memory
  // held when the dialog opened.
  const Touched before;
  set_texts(d, kAdvanced, 5001, 5021);
  ViewerPrefs& p = viewer_prefs;
  PlotImportSettings& plot = plot_import_settings();
  if (find_dxf_ini()) {
    ini_set_file(dxf_ini_path().c_str());
    ini_set_section("DefaultsIn");
    dxfin_settings.use_weights_2000 = ini_get_int("UseWeights2000", dxfin_settings.use_weights_2000);
  }
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Prefs");
  XJMODX.thick_lines = ini_get_int("ThickLines", 0);
  dlg_status_text(d, "");
  const auto clear_status = [d] { dlg_status_text(d, ""); };

  bind_check(d, 5004, p.use_style_sheet, 1, clear_status);
  bind_check(d, 5002, dxfin_settings.use_weights_2000, 0, clear_status);
  // Shows a note instead of clearing the status line; toggling one of the other check boxes clears
  // it again.
  bind_check(d, 5020, p.draw_order, 1, [d] { dlg_status_beep(d, res_text(1320)); });
  dlg_hide(d, 5005);
  bind_check(d, 5006, plot.ignore_nr, 0, clear_status);
  bind_check(d, 5007, plot.keep_white_surface, 1, clear_status);
  bind_check(d, 5008, XJMODX.thick_lines, 1, clear_status);
  bind_check(d, 5001, plot.clip_under_solid_fill, 1, clear_status);
  dlg_hide(d, 5001);
  bind_check(d, 5016, plot.prefer_solid_fill, 1, clear_status);
  set_int_text(d, 4997, "%0.4lf", plot.scale_factor);
  auto* units = preference_control<QComboBox>(d, 4998);
  if (units) {
    units->clear();
    units->addItem("mm");
    units->addItem("inch");
    // An exact comparison works because the mm choice stores the literal 1.0.
    units->setCurrentIndex(plot.units_factor == 1.0 ? 0 : 1);
  }
  bind_check(d, 5017, plot.ignore_rotate, 1, clear_status);
  bind_rotation(d, 4999, p.rotate_hpg);
  bind_check(d, 5009, p.rotate_all_pages, 1, clear_status);
  bind_check(d, 5010, p.launch_without_asking, 1, clear_status);
  bind_check(d, 5015, imaging_settings.greyscale_images, 1, clear_status);
  dlg_set_text(d, 4996, std::to_string(p.recent_files));

  preference_on_click(d, 1, [d, units, &p, &plot] {
    int32_t recent = 0;
    // Checked before anything is stored or written. With 11 the handler returns without calling
    // done, so the dialog stays open with the reason shown and the field focused.
    if (!dlg_get_int(d, 4996, recent) || recent < 0 || recent > kMostRecentFiles) {
      dlg_status_beep(d, res_text(3085));
      if (QWidget* field = dialog_item(d, 4996)) field->setFocus();
      return;
    }
    p.recent_files = recent;
    // A scale factor that does not parse or lies outside its range is
    // dropped without a word.
    double scale = 0.0;
    if (dlg_get_double(d, 4997, scale) && scale >= kLeastScale && scale <= kMostScale) plot.scale_factor = scale;
    write_advanced_settings(units ? units->currentIndex() : -1);
    d->done(1);
  });
  return run_dialog(d, before);
}

int32_t preferences_dialog(QWidget* owner) {
  std::unique_ptr<QDialog> dialog(create_dialog(kPreferences, owner));
  if (!dialog) return 2;
  QDialog* d = dialog.get();
  const Touched before;
  set_texts(d, kPreferences, 5151, 5179);
  // 5187 lies outside the id range given to set_texts, so it gets its text separately.
  if (dialog_item(d, 5187)) dlg_set_text(d, 5187, res_text(5187));
  ViewerPrefs& p = viewer_prefs;
  bind_radios(d, p.zoom_cad, {{5152, 1}, {5153, 2}, {5154, 0}});
  bind_radios(d, p.zoom_bmp, {{5156, 1}, {5157, 0}});
  bind_rotation(d, 5186, p.rotate_bmp);
  bind_rotation(d, 5188, p.rotate_cal);
  bind_rotation(d, 5180, p.rotate_jpg);
  bind_rotation(d, 5181, p.rotate_tif);
  bind_check(d, 5160, p.tracking);
  bind_check(d, 5161, p.axes);
  bind_check(d, 5162, p.confirm_quit);
  // Not bound to a variable: the menu choice lives only in the INI file, is read here and is
  // handed to write_preferences at OK.
  if (auto* menus = preference_control<QCheckBox>(d, 5163)) menus->setChecked(main_menu_wanted());
  bind_radios(d, p.page_orientation, {{5169, 0}, {5170, 1}, {5171, 2}, {5187, 3}});
  bind_radios(d, p.search_bitmaps, {{5165, 2}, {5166, 1}, {5167, 3}});
  bind_radios(d, p.ignore_not_found_xrefs, {{5174, 1}, {5175, 0}});
  bind_check(d, 5176, p.xrefs_cache);

  preference_on_click(d, 5158, [d] {
    // Takes effect as soon as it is confirmed; a later Cancel of the preferences does not undo it.
    if (confirm(d, 3210, 3211)) regen_xref_cache();
  });
  preference_on_click(d, 5159, [d] {
    if (confirm(d, 3215, 3216)) clear_raster_search_paths();
  });
  preference_on_click(d, 5177, [d] { units_dialog(d); });
  // The nested dialog makes its own copy when it opens, with the clicks made here already in it,
  // so its Cancel keeps them. Cancel here restores the older copy and so also reverts in memory
  // what the nested OK changed.
  preference_on_click(d, 5172, [d] { advanced_settings_dialog(d); });
  preference_on_click(d, 5179, [d] {
    if (admin_password_dialog(d) == 1) admin_settings_dialog(d);
    // Quitting after a permission change: the preferences close unchanged.
    if (permission_quit_pending()) d->done(2);
  });
  preference_on_click(d, 1, [d] {
    auto* menus = preference_control<QCheckBox>(d, 5163);
    write_preferences(menus == nullptr || menus->isChecked());
    d->done(1);
  });
  return run_dialog(d, before);
}

void show_preferences_dialog() {
  ViewerPrefs& p = viewer_prefs;
  const int32_t recent_before = p.recent_files;
  // These loads run before preferences_dialog makes its copy, so Cancel returns to the loaded
  // values.
  ini_set_file(user_ini_path().c_str());
  ini_set_section("Prefs");
  p.zoom_cad = ini_get_int("ZoomCad", p.zoom_cad);
  p.axes = ini_get_int("axes", p.axes);
  p.tracking = ini_get_int("Tracking", p.tracking);
  p.rotate_all_pages = ini_get_int("RotateAllPages", p.rotate_all_pages);
  ini_set_section("Print");
  p.page_orientation = ini_get_int("initPageOrient", p.page_orientation);
  preferences_dialog(frame_window());
  // The counts are compared whatever the dialog returned: after Cancel they are equal again and
  // the menu is left alone. From 5 to 7 rebuilds the list, from 5 to 0 removes entries.
  if (p.recent_files > recent_before) build_recent_files_menu(p.recent_files);
  else if (p.recent_files < recent_before) remove_recent_files_from_menu(p.recent_files);
  // Done last, once the modal dialog has closed and its values are settled.
  if (take_permission_quit()) request_quit(1);
}
