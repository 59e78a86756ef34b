// The controls both print options dialogs share.
#include "print/options_dialog_controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "documents/document_kinds.h"
#include "documents/layout_selection.h"
#include "documents/preferences.h"
#include "graphics/device.h"
#include "print/grid_layout.h"
#include "print/print_options_dialogs.h"
#include "print/print_settings.h"
#include "print/print_state.h"
#include "print/scale_choices.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"
#include "views/named_views.h"

namespace {

// Copies the global print settings into a dialog's widgets and writes clicks on the colour, grid
// and range controls straight back into those settings. Widgets are found by id and cast to the Qt
// class needed, and one that is not found is passed over, so the same helpers serve both dialogs.
// Since clicks take effect at once, Cancel works only if keep_options_backup ran before the first
// change. The custom scale fields are different: they are read only when read_custom_scale is
// called, against the texts show_custom_scale remembered.
constexpr int32_t kRangeButtons[] = {kOptWhole, kOptDisplay, kOptWindow, kOptLimits, kOptView};
constexpr double kLeastCustomValue = 1e-6;
constexpr const char* kAllViewsEntry = " All Views";

bool view_in_black_and_white() { return graphics_device.black_white != 0; }

// Flips the setting without looking at the box, so the box must already show the setting before
// the first click or the two stay opposite.
void options_toggle(int32_t& flag) { flag = flag != 0 ? 0 : 1; }

void fill_named_view_list(QDialog* d) {
  auto* list = qobject_cast<QComboBox*>(dialog_item(d, kOptViewList));
  if (!list) return;
  list->clear();
  const PrintSettings& s = print_settings();
  if (s.range_locked != 0) return;
  list->addItem(QString::fromLatin1(kAllViewsEntry));
  const int32_t count = NUM_NAMED_VIEWS();
  for (int32_t n = 1; n <= count; ++n) {
    int32_t k = n;
    NEXT_NAMED_VIEW(k);
    list->addItem(options_latin(get_cstring(1)));
  }
  int32_t chosen = 0;
  // Entry 0 is the all-views entry, so view n sits at index n. With 3 views a current view of 7
  // selects 3 and one of 0 selects 1.
  if (s.all_views == 0 && count >= 1) chosen = std::max(1, std::min(current_named_view(), count));
  list->setCurrentIndex(chosen);
}

}  // namespace

int32_t range_button_of(int32_t range_type) {
  // The type is the index into kRangeButtons, so the table's order is fixed by the stored range
  // types: 2 gives kOptWindow, 5 gives -1.
  return range_type >= 0 && range_type <= 4 ? kRangeButtons[range_type] : -1;
}

QString options_latin(const std::string& text) { return QString::fromLatin1(text.c_str()); }

void set_options_text(QDialog* d, int32_t id, const std::string& text) {
  QWidget* w = dialog_item(d, id);
  if (auto* l = qobject_cast<QLabel*>(w))
    l->setText(options_latin(text));
  else if (auto* b = qobject_cast<QAbstractButton*>(w))
    b->setText(options_latin(text));
  else if (auto* e = qobject_cast<QLineEdit*>(w))
    e->setText(options_latin(text));
  else if (auto* g = qobject_cast<QGroupBox*>(w))
    g->setTitle(options_latin(text));
}

std::string options_field_text(QDialog* d, int32_t id) {
  auto* e = qobject_cast<QLineEdit*>(dialog_item(d, id));
  return e ? e->text().toStdString() : std::string();
}

bool options_checked(QDialog* d, int32_t id) {
  auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, id));
  return b && b->isChecked();
}

void set_options_checked(QDialog* d, int32_t id, bool on) {
  // setChecked does not emit clicked, so showing a setting here never runs the handlers that would
  // toggle it.
  if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, id))) b->setChecked(on);
}

void enable_options_control(QDialog* d, int32_t id, bool on) {
  if (QWidget* w = dialog_item(d, id)) w->setEnabled(on);
}

void show_options_control(QDialog* d, int32_t id, bool on) {
  if (QWidget* w = dialog_item(d, id)) w->setVisible(on);
}

void options_refusal(QDialog* d, const char* message) {
  set_options_text(d, kOptStatus, message);
  int32_t type = 0;
  beep(type);
}

void enable_colour_controls(QDialog* d) {
  const PrintSettings& s = print_settings();
  const bool colour = print_options().print_colour != 0, mono = view_in_black_and_white();
  enable_options_control(d, kOptDarkenPens, colour && !mono);
  // Darkened fills also need map_pens. Unticking the pens box disables this one, but darken_fill
  // keeps its value.
  enable_options_control(d, kOptDarkenFills, colour && s.map_pens != 0 && !mono);
  enable_options_control(d, kOptKeepMarkups, !colour && !mono);
  enable_options_control(d, kOptBlack, !mono);
}

void init_range_controls(QDialog* d) {
  const PrintSettings& s = print_settings();
  const PrintOptions& o = print_options();
  set_options_checked(d, o.paper_units != 0 ? kOptInches : kOptMm, true);
  set_options_checked(d, kOptDarkenPens, s.map_pens != 0);
  set_options_checked(d, kOptDarkenFills, s.darken_fill != 0);
  set_options_checked(d, kOptKeepMarkups, s.keep_markup_colour != 0);
  // This box shows the inverse of its setting: it is ticked when print_colour is 0.
  set_options_checked(d, kOptBlack, o.print_colour == 0);
  enable_colour_controls(d);
  const int32_t button = range_button_of(s.range_type);
  if (button > 0) set_options_checked(d, button, true);
  enable_options_control(d, kOptView, s.range_locked == 0);
  enable_options_control(d, kOptViewList, s.range_type == 4 && s.range_locked == 0);
  fill_named_view_list(d);
  show_options_control(d, kOptRenderedNote, false);
  if (INQ_HAS_BASE_BITMAP() != 0) {
    // The setting itself is cleared, and before show_grid_controls, which reads it. That function
    // leaves the enabled state of kOptGrid alone, so the disabling after it stands.
    print_settings().grid_on = 0;
    show_grid_controls(d);
    enable_options_control(d, kOptGrid, false);
  }
}

void hide_range_controls(QDialog* d) {
  for (int32_t id : {kOptRangeGroup, kOptBlack, kOptDarkenPens, kOptDarkenFills, kOptKeepMarkups, kOptMinWidth,
                     kOptMinWidthLabel, kOptWeightList, kOptWeightLabel, kOptWeightPlace})
    show_options_control(d, id, false);
  // The note's text resource has the same number as its control.
  set_options_text(d, kOptRenderedNote, res_text(kOptRenderedNote));
  show_options_control(d, kOptRenderedNote, true);
  print_settings().grid_on = 0;
  show_grid_controls(d);
  enable_options_control(d, kOptGrid, false);
}

void show_grid_controls(QDialog* d) {
  const PrintSettings& s = print_settings();
  const bool on = s.grid_on != 0;
  set_options_checked(d, kOptGrid, on);
  enable_options_control(d, kOptSpecify, on);
  enable_options_control(d, kOptGridText, on);
  char text[32] = "";
  // The stored counts are one less than the sheets shown: across 1 and down 2 give "2  x  3". With
  // the grid off the text stays empty, which clears the field.
  if (on) std::snprintf(text, sizeof text, "%d  x  %d", s.grid_across + 1, s.grid_down + 1);
  set_options_text(d, kOptGridText, text);
}

void fill_min_width_list(QDialog* d) {
  auto* list = qobject_cast<QComboBox*>(dialog_item(d, kOptMinWidth));
  if (!list) return;
  list->clear();
  for (int k = 1; k <= 8; ++k) list->addItem(QString::number(k));
  // Thickness 1 to 8 becomes index 0 to 7. A setting of 0 shows as 1 and one of 12 as 8, but the
  // setting is not changed.
  list->setCurrentIndex(std::max(1, std::min(print_options().min_line_px, 8)) - 1);
}

void wire_shared_controls(QDialog* d, std::function<void()> range_changed) {
  const auto on_click = [d](int32_t id, std::function<void()> act) {
    // With d as context the connections end with the dialog, so no handler uses a deleted one.
    // Wire a dialog only once: a second connection would toggle each flag twice per click.
    if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, id))) QObject::connect(b, &QAbstractButton::clicked, d, act);
  };
  on_click(kOptBlack, [d] {
    options_toggle(print_options().print_colour);
    enable_colour_controls(d);
  });
  on_click(kOptDarkenPens, [d] {
    options_toggle(print_settings().map_pens);
    enable_colour_controls(d);
  });
  on_click(kOptDarkenFills, [] { options_toggle(print_settings().darken_fill); });
  on_click(kOptKeepMarkups, [] { options_toggle(print_settings().keep_markup_colour); });
  on_click(kOptGrid, [d] {
    options_toggle(print_settings().grid_on);
    show_grid_controls(d);
  });
  on_click(kOptSpecify, [d] {
    grid_layout_dialog();
    show_grid_controls(d);
  });
  for (int32_t type = 0; type <= 4; ++type)
    on_click(range_button_of(type), [d, type, range_changed] {
      PrintSettings& s = print_settings();
      const bool changed = s.range_type != type;
      // Stored before range_changed runs, so the callback sees the new type. Clicking the button
      // already chosen does not call it.
      s.range_type = type;
      enable_options_control(d, kOptViewList, type == 4 && s.range_locked == 0);
      if (changed && range_changed) range_changed();
    });
}

void show_custom_scale(QDialog* d) {
  OptionsDialogState& st = options_dialog_state();
  const PrintSettings& s = print_settings();
  st.last_scale_texts[0] = scale_value_text(s.paper_units_value);
  st.last_scale_texts[1] = scale_value_text(s.drawing_units_value);
  set_options_text(d, kOptPaperUnits, st.last_scale_texts[0]);
  set_options_text(d, kOptDrawingUnits, st.last_scale_texts[1]);
}

bool read_custom_scale(QDialog* d) {
  OptionsDialogState& st = options_dialog_state();
  PrintSettings& s = print_settings();
  bool taken = false;
  const int32_t ids[2] = {kOptPaperUnits, kOptDrawingUnits};
  double* values[2] = {&s.paper_units_value, &s.drawing_units_value};
  for (int k = 0; k < 2; ++k) {
    const std::string text = options_field_text(d, ids[k]);
    // The shown text is rounded. Skipping an untouched field keeps a value such as 1/3 exact
    // instead of replacing it with 0.3333.
    if (text == st.last_scale_texts[k]) continue;
    double v = 0.0;
    // The negated comparison refuses NaN as well as 0 and negative values. A refused text is not
    // remembered, so it is tried again on the next call; "12abc" is taken as 12.
    if (std::sscanf(text.c_str(), "%lf", &v) != 1 || !(v >= kLeastCustomValue)) continue;
    *values[k] = v;
    st.last_scale_texts[k] = text;
    taken = true;
  }
  return taken;
}

void keep_options_backup() {
  OptionsDialogState& st = options_dialog_state();
  // There is one backup, so a second call before the restore replaces the first.
  st.kept_settings = print_settings();
  st.kept_options = print_options();
  st.kept_vector_pdf = viewer_prefs.vector_pdf_documents;
}

void restore_options_backup() {
  const OptionsDialogState& st = options_dialog_state();
  // Only the settings go back; the widgets are not refreshed.
  print_settings() = st.kept_settings;
  print_options() = st.kept_options;
  viewer_prefs.vector_pdf_documents = st.kept_vector_pdf;
}
