// The compact print options dialog (5261): fit to page with its range or an
// exact scale as paper units = drawing units, the line-weight trackbar, the
// colour options, named views, the multi-page layout, the PDF vector box,
// the bitmap scale of a raster document, and with "/pconfig" the
// administrator's store of the settings into printcmd.ini.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <cstdio>
#include <memory>

#include "documents/document_kinds.h"
#include "documents/layout_selection.h"
#include "documents/preferences.h"
#include "documents/upcalls.h"
#include "graphics/upcalls.h"
#include "print/grid_layout.h"
#include "print/options_dialog_controls.h"
#include "print/print_job_info.h"
#include "print/print_options_dialogs.h"
#include "print/print_run.h"
#include "print/print_settings.h"
#include "print/print_state.h"
#include "print/scale_choices.h"
#include "print/upcalls.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/upcalls.h"

namespace {

// Builds and runs the compact print options dialog on the shared print settings and options.
// compact_options_dialog creates it, and compact_options_dialog_proc fills the controls, keeps a
// backup and connects the handlers before the dialog runs. Unit and fit clicks change the shared
// state at once, while the remaining fields are taken by take_compact_values on acceptance or on
// the administrator's store. Cancelling restores the backup. A raster document uses the
// drawing-units field for its bitmap scale, other documents for a custom scale.
constexpr int32_t kCompactDialog = 5261, kOptionsCaption = 1293, kTrackbarId = 1277;
constexpr double kLeastBitmapScale = 0.00001, kMostBitmapScale = 100000.0;
// The float widened to double is slightly below 25.4, so conversions with it are not exact to the
// last digit.
const double kCompactInch = double(25.4f);
constexpr const char* kStoredMessage = "Print settings stored to PRINTCMD.INI";
constexpr const char* kExactBlockedMessage =
    "Exact Scale Settings not available when printing multiple pages, or not in Plan View";

bool compact_raster() { return INQ_HAS_BASE_BITMAP() != 0; }
bool compact_several_drawings() { return print_list().size() > 1; }

// The raster document's printed size: its size in inches times the bitmap
// scale, in the paper units.
void show_bitmap_size(QDialog* d) {
  double x = 0.0, y = 0.0, w_mm = 0.0, h_mm = 0.0;
  int32_t pw = 0, ph = 0, dpi = 0;
  GET_BASE_BITMAP_SIZE(x, y, w_mm, h_mm, pw, ph, dpi);
  const double scale = print_settings().bitmap_scale;
  // A bitmap 254 mm wide at scale 2 gives 254 / 25.4 * 2 = 20 inches, shown as 20.00" or, turned
  // back, as 508.00 mm.
  const double w = w_mm / kCompactInch * scale, h = h_mm / kCompactInch * scale;
  char text[96];
  if (print_options().paper_units != 0)
    std::snprintf(text, sizeof text, "%0.2lf\" x %0.2lf\"", w, h);
  else
    std::snprintf(text, sizeof text, "%0.2lf mm x %0.2lf mm", w * kCompactInch, h * kCompactInch);
  set_options_text(d, kOptBitmapSize, text);
}

void show_compact_unit(QDialog* d) {
  set_options_text(d, kOptUnit, res_text(print_options().paper_units != 0 ? 3140 : 3139));
}

// What fit to page enables: the range with fit, the exact scale without.
void enable_by_fit(QDialog* d) {
  const int32_t fit = print_options().fit_to_page;
  const bool on = fit != 0, raster = compact_raster();
  // The box also shows as checked for several drawings, even if the stored option is 0; the
  // enabling below follows the stored option.
  set_options_checked(d, kOptFit, on || compact_several_drawings());
  for (int32_t id : {kOptRangeGroup, kOptWhole, kOptDisplay, kOptLimits}) enable_options_control(d, id, on);
  enable_options_control(d, kOptWindow, on && !compact_several_drawings());
  // Must follow the loop above, which has just enabled the limits along with the other ranges.
  if (IS_RASTER_DOCUMENT() != 0) enable_options_control(d, kOptLimits, false);
  for (int32_t id : {kOptExactGroup, kOptPaperUnits, kOptDrawingUnits, kOptUnit, kOptBetween, kOptDrawingLabel})
    enable_options_control(d, id, !on);
  for (int32_t id : {kOptDpiLabel, kOptBitmapDpi, kOptBitmapSizeLabel, kOptBitmapSize, kOptBitmapLabel}) {
    show_options_control(d, id, raster);
    // The bitmap's details are tied to the exact scale, so with fit to page they stay visible but
    // disabled.
    enable_options_control(d, id, raster && !on);
  }
}

// The bitmap scale typed into the drawing-units field, when it is one.
bool typed_bitmap_scale(QDialog* d, double& scale) {
  double v = 0.0;
  if (std::sscanf(options_field_text(d, kOptDrawingUnits).c_str(), "%lf", &v) != 1) return false;
  // Written as a negated range test so that "nan", which sscanf accepts, is refused as well. The
  // lower bound also keeps zero out of the division 1 / bitmap_scale.
  if (!(v >= kLeastBitmapScale && v <= kMostBitmapScale)) return false;
  scale = v;
  return true;
}

void take_compact_values(QDialog* d) {
  PrintSettings& s = print_settings();
  PrintOptions& o = print_options();
  // A shaded print has its range and scale controls hidden, so only the PDF choice at the end is
  // taken for it.
  if (s.shaded_print == 0) {
    if (auto* bar = qobject_cast<QSlider*>(dialog_item(d, kTrackbarId))) {
      s.line_weight_index = bar->value();
      s.line_weight_factor = get_lineweight_factor(s.line_weight_index);
    }
    // The list starts at a width of 1 pixel, so entry 0 is stored as 1.
    if (auto* list = qobject_cast<QComboBox*>(dialog_item(d, kOptMinWidth))) o.min_line_px = list->currentIndex() + 1;
    if (compact_raster()) {
      double scale = 0.0;
      if (typed_bitmap_scale(d, scale)) s.bitmap_scale = scale;
      // The print scale is the inverse of the bitmap scale, per paper unit: a scale of 2 gives 0.5
      // for millimetres and 0.5 * 25.4 = 12.7 for inches. If the typed text was refused, the last
      // good scale is used.
      o.print_scale = 1.0 / s.bitmap_scale;
      if (o.paper_units != 0) o.print_scale *= kCompactInch;
    } else {
      // The fields typed since they were shown, too small values ignored.
      read_custom_scale(d);
      // Drawing units per paper unit: 1 on paper for 50 in the drawing gives 50.
      o.print_scale = s.drawing_units_value / s.paper_units_value;
      if (s.range_type == 4) {
        s.view_choice = 0;
        auto* list = qobject_cast<QComboBox*>(dialog_item(d, kOptViewList));
        if (list && list->currentIndex() >= 0) {
          // The first entry of the list stands for all views. For any other, view_choice is one
          // more than the index found, which leaves 0 for no single view.
          if (list->currentIndex() == 0) {
            s.all_views = 1;
          } else {
            s.all_views = 0;
            s.view_choice = find_named_view(list->currentText().toStdString()) + 1;
          }
        }
      }
    }
  }
  viewer_prefs.vector_pdf_documents = options_checked(d, kOptVectorPdf) ? 1 : 0;
}

void compact_units_changed(QDialog* d, int32_t inches) {
  PrintOptions& o = print_options();
  // Clicking the unit already in use must not convert the paper value a second time.
  if (o.paper_units == inches) return;
  o.paper_units = inches;
  // The bitmap scale has no unit, so only the size shown has to change.
  if (compact_raster()) {
    show_bitmap_size(d);
    return;
  }
  show_compact_unit(d);
  // The fields typed since they were shown; too small a value is ignored,
  // so the paper value converted is the last good one.
  read_custom_scale(d);
  PrintSettings& s = print_settings();
  // Only the paper value is converted: 25.4 mm becomes 1 inch for the same number of drawing
  // units, so the printed size stays the same.
  s.paper_units_value = inches != 0 ? s.paper_units_value / kCompactInch : s.paper_units_value * kCompactInch;
  show_custom_scale(d);
}

void wire_compact_controls(QDialog* d) {
  wire_shared_controls(d, nullptr);
  const auto on_click = [d](int32_t id, std::function<void()> act) {
    // A control missing from the dialog is passed over. With the dialog as context, the
    // connections end when it is destroyed.
    if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d, id))) QObject::connect(b, &QAbstractButton::clicked, d, act);
  };
  on_click(kOptInches, [d] { compact_units_changed(d, 1); });
  on_click(kOptMm, [d] { compact_units_changed(d, 0); });
  on_click(kOptFit, [d] {
    PrintOptions& o = print_options();
    if (options_dialog_state().exact_scale_blocked != 0) {
      // With a transformed view or a multi-page layout fit to page cannot be switched off, so the
      // option is held at 1 and the reason shown.
      o.fit_to_page = 1;
      options_refusal(d, kExactBlockedMessage);
    } else {
      o.fit_to_page = o.fit_to_page != 0 ? 0 : 1;
    }
    // The click has already toggled the box itself, so its check mark is set again from the
    // option.
    enable_by_fit(d);
  });
  on_click(kOptAdminStore, [d] {
    // Taken first so that the store holds what is typed at this moment. The dialog stays open
    // afterwards.
    take_compact_values(d);
    save_print_settings(1);
    select_print_ini(0);
    set_options_text(d, kOptStatus, kStoredMessage);
  });
  on_click(1, [d] {
    take_compact_values(d);
    d->done(1);
  });
  on_click(2, [d] {
    restore_options_backup();
    d->done(2);
  });
  // Escape and the window's close button arrive here. The cancel button ends with done(2), which
  // does not emit rejected, and so restores the backup itself.
  QObject::connect(d, &QDialog::rejected, d, [] { restore_options_backup(); });
  // textEdited fires for typing only, not when the program fills the field. Text that is not yet a
  // valid scale leaves the size shown unchanged.
  if (auto* field = qobject_cast<QLineEdit*>(dialog_item(d, kOptDrawingUnits)))
    QObject::connect(field, &QLineEdit::textEdited, d, [d] {
      double scale = 0.0;
      if (!compact_raster() || !typed_bitmap_scale(d, scale)) return;
      print_settings().bitmap_scale = scale;
      show_bitmap_size(d);
    });
}

}  // namespace

void compact_options_dialog_proc(QDialog* d) {
  OptionsDialogState& st = options_dialog_state();
  PrintSettings& s = print_settings();
  PrintOptions& o = print_options();
  show_options_control(d, kOptAdminStore, print_config_switch() != 0);
  d->setWindowTitle(QString::fromLatin1(res_text(kOptionsCaption)));
  // The captions are string resources with the same numbers as their controls. Above 5289 only the
  // two named controls take theirs this way.
  for (int32_t id = 5262; id <= 5297; ++id)
    if ((id <= 5289 || id == kOptVectorPdf || id == kOptKeepMarkups) && dialog_item(d, id))
      set_options_text(d, id, res_text(id));
  show_options_control(d, kOptVectorPdf, IS_PDF_DOCUMENT() != 0);
  set_options_checked(d, kOptVectorPdf, viewer_prefs.vector_pdf_documents != 0);
  dlg_set_button_texts(d, 1, 1, 0);
  int32_t transformed = 0;
  INQ_MTRANQ(transformed);
  st.exact_scale_blocked = transformed > 0 ? 1 : 0;
  show_grid_controls(d);
  // The backup is kept before fit to page is corrected below, so cancelling brings back the value
  // the dialog was opened with.
  keep_options_backup();
  if ((o.fit_to_page != 0 && o.fit_to_page != 1) || st.exact_scale_blocked != 0) o.fit_to_page = 1;
  if (s.shaded_print != 0) {
    hide_range_controls(d);
  } else {
    create_lineweight_trackbar(d, 0, 4, s.line_weight_index);
    if (compact_raster()) {
      // Only the drawing-units field remains of the scale row; it shows the bitmap scale behind an
      // "x".
      show_options_control(d, kOptPaperUnits, false);
      show_options_control(d, kOptUnit, false);
      show_options_control(d, kOptDrawingLabel, false);
      set_options_text(d, kOptBetween, "x");
      double x = 0.0, y = 0.0, w = 0.0, h = 0.0;
      int32_t pw = 0, ph = 0, dpi = 0;
      GET_BASE_BITMAP_SIZE(x, y, w, h, pw, ph, dpi);
      char text[32];
      std::snprintf(text, sizeof text, "%ld DPI", long(dpi));
      set_options_text(d, kOptBitmapDpi, text);
      show_bitmap_size(d);
      std::snprintf(text, sizeof text, "%0.2lf", s.bitmap_scale);
      set_options_text(d, kOptDrawingUnits, text);
    } else {
      show_compact_unit(d);
      show_custom_scale(d);
    }
    init_range_controls(d);
    show_grid_controls(d);
    fill_min_width_list(d);
  }
  set_options_text(d, kOptPrinterName, print_job_info().printer_name);
  // Comes after the controls are filled, so that their enabling follows the corrected fit option.
  enable_by_fit(d);
  wire_compact_controls(d);
}

int32_t compact_options_dialog() {
  std::unique_ptr<QDialog> dialog(create_dialog(kCompactDialog, frame_window()));
  if (!dialog) return 2;
  compact_options_dialog_proc(dialog.get());
  const int32_t result = dialog->exec();
  // Closing the window gives 0 from exec, which is turned into 2, the same as cancel and as a
  // dialog that could not be created.
  return result == 1 ? 1 : 2;
}
