// The full print options dialog (800): paper and orientation of the job's
// printer, the scale list with its custom scale, the print offset centred or
// located on the drawing, the range with "&Window <", and what both options
// dialogs share.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include "documents/document_kinds.h"
#include "documents/image_fit.h"
#include "documents/upcalls.h"
#include "graphics/upcalls.h"
#include "print/options_dialog_controls.h"
#include "print/page_geometry.h"
#include "print/paper_sizes.h"
#include "print/print_job_info.h"
#include "print/print_options_dialogs.h"
#include "print/print_range.h"
#include "print/print_settings.h"
#include "print/print_state.h"
#include "print/printer_output.h"
#include "print/scale_choices.h"
#include "resources/dialogs.h"
#include "resources/string_table.h"
#include "runtime/dialog_controls.h"
#include "runtime/trace.h"
#include "runtime/upcalls.h"

namespace {

// Shows the print settings as a dialog and writes the user's changes straight back into the shared
// settings, print options and dialog state. Opening fills the controls first and connects the
// signals last. A change of page, range, units or scale then runs down one chain: the fit scale is
// worked out, the scale is shown, and the offsets are centred with it, since each step uses the
// result before it. Text that the code sets in the fields is kept from counting as typing by a
// flag. OK collects the values no handler has stored yet, while Cancel has to put a backup back.
constexpr int32_t kFullDialog = 800, kFullCaption = 1293;
// The float widened to double is about 25.3999996 rather than 25.4, so 254 mm gives very slightly
// more than 10 inches.
const double kFullInch = double(25.4f);

// Offsets as "%.2lf" without trailing zeros.
std::string offset_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2lf", value);
  // The decimal point stops the loop below, so zeros of the whole part survive: 10.00 becomes
  // "10." and then "10", 2.50 becomes "2.5" and 0.00 becomes "0".
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

class FullOptions {
 public:
  // Binds references to the shared state, not copies, so whatever a handler stores outlives the
  // dialog.
  explicit FullOptions(QDialog* d) : d_(d), st_(options_dialog_state()), s_(print_settings()), o_(print_options()) {}

  void open() {
    int32_t transformed = 0;
    INQ_MTRANQ(transformed);
    // A positive answer blocks the exact scale: first_showing then forces fit_to_page to 1, and
    // take_scale no longer changes it.
    st_.exact_scale_blocked = transformed > 0 ? 1 : 0;
    d_->setWindowTitle(QString::fromLatin1(res_text(kFullCaption)));
    show_grid_controls(d_);
    set_options_text(d_, kOptMinWidthLabel, res_text(kOptMinWidthLabel));
    dlg_set_button_texts(d_, 1, 1, 0);
    QPrinter* printer = job_printer();
    // Must run before the controls are filled, because it resets the range and offsets and builds
    // the paper list that they show.
    if (st_.first_show != 0) first_showing(printer);
    updating_ = true;
    // A shaded print has no range, paper or line-weight lists to fill here; OK skips reading those
    // controls for the same setting.
    if (s_.shaded_print != 0) {
      hide_range_controls(d_);
    } else {
      // The search in first_showing can leave -1; the list then opens on its first paper.
      if (st_.paper_pos < 0) st_.paper_pos = 0;
      // The fit has to be known before show_scale below prints its ratio.
      if (s_.scale_index == kFitScaleChoice) take_fit_scale();
      fill_lineweight_combo(d_);
      init_range_controls(d_);
      show_grid_controls(d_);
      fill_min_width_list(d_);
      fill_scale_list();
      fill_paper_list();
      if (auto* list = combo(kOptWeightList)) list->setCurrentIndex(s_.line_weight_index);
      show_printable_area();
      enable_options_control(d_, kOptWindow, st_.window_picked != 0);
      show_options_control(d_, kOptWindowPick, true);
      show_range();
    }
    enable_options_control(d_, kOptPortrait, printer != nullptr);
    enable_options_control(d_, kOptLandscape, printer != nullptr);
    enable_options_control(d_, kOptPaperList, printer != nullptr);
    set_options_checked(d_, st_.portrait != 0 ? kOptPortrait : kOptLandscape, true);
    show_units();
    show_scale();
    set_options_checked(d_, kOptCenter, s_.offset_center != 0);
    centre_and_show_offsets();
    set_options_text(d_, kOptPrinterName, print_job_info().printer_name);
    updating_ = false;
    // Connected only after everything is filled, so the first values cannot set off the handlers.
    wire();
  }

 private:
  QComboBox* combo(int32_t id) const { return qobject_cast<QComboBox*>(dialog_item(d_, id)); }

  void first_showing(QPrinter* printer) {
    if (s_.range_type == 2) s_.range_type = 0;
    s_.offset_center = 1;
    s_.offset_x = s_.offset_y = 0.0;
    // The copy is taken after the resets above, so whatever it holds of the range and offsets are
    // the reset values.
    keep_options_backup();
    // The width is chosen from a list whose first entry means 1 pixel, so a smaller value would
    // have no entry.
    if (o_.min_line_px < 1) o_.min_line_px = 1;
    // Values other than 0 and 1 become 1, and a blocked exact scale leaves fitting as the one
    // choice.
    if ((o_.fit_to_page != 0 && o_.fit_to_page != 1) || st_.exact_scale_blocked != 0) o_.fit_to_page = 1;
    st_.papers.clear();
    st_.paper_pos = -1;
    if (!printer) {
      // Paper and orientation cannot be offered without the job's printer.
      ctrace_printf("THIS SHOULD NOT HAPPEN - NO STRATEGY IN PLACE IF IT DOES\n");
      return;
    }
    const QPageLayout layout = printer->pageLayout();
    st_.portrait = layout.orientation() == QPageLayout::Portrait ? 1 : 0;
    double w = 0.0, h = 0.0;
    get_paper_size_mm(w, h);
    // The search gets a landscape page with its sides exchanged: a reported 297 x 210 is looked up
    // as 210 x 297.
    if (st_.portrait == 0) std::swap(w, h);
    st_.papers = printer_papers(job_queue_name(), inq_pdf_printer() != 0);
    std::string name;
    int32_t id_out = -1, rotated = 0;
    // Of the results only the position is kept, as the selection of the paper list; the name, id
    // and rotation are dropped.
    find_paper_size(st_.papers, static_cast<int32_t>(layout.pageSize().id()), w, h, name, st_.paper_pos, id_out,
                    rotated);
  }

  // The printable area in the paper units.
  void printable_area(double& w, double& h) const {
    get_printable_area_mm(w, h);
    if (o_.paper_units != 0) w /= kFullInch, h /= kFullInch;
  }

  void print_range_corners(double r[4]) const {
    // The call gets a local copy of the type, so it cannot change the setting itself. The corners
    // start at zero, so a call that fills nothing in leaves an empty range.
    int32_t type = s_.range_type;
    r[0] = r[1] = r[2] = r[3] = 0.0;
    GET_PRN_RANGE(type, r[0], r[1], r[2], r[3]);
  }

  void take_fit_scale() {
    double r[4], w = 0.0, h = 0.0;
    print_range_corners(r);
    printable_area(w, h);
    // The grid settings are list positions counted from 0, so 2 across means 3 sheets; with the
    // layout off the range has to fit on one sheet.
    const int32_t across = s_.grid_on != 0 ? s_.grid_across + 1 : 1, down = s_.grid_on != 0 ? s_.grid_down + 1 : 1;
    const double fit = fit_to_area_scale(r, across, down, w, h);
    // A fit that is not positive is ignored and the previous scale stays. Otherwise the scale is
    // stored as drawing units to one paper unit, so a fit of 50 becomes 50 to 1.
    if (fit > 0.0) {
      s_.drawing_units_value = fit;
      s_.paper_units_value = 1.0;
    }
  }

  void fill_scale_list() {
    QComboBox* list = combo(kOptScaleList);
    if (!list) return;
    list->clear();
    for (int32_t k = 0; k < kScaleChoices; ++k) list->addItem(options_latin(scale_choice_label(k)));
    list->setCurrentIndex(s_.scale_index);
  }

  void fill_paper_list() {
    QComboBox* list = combo(kOptPaperList);
    if (!list) return;
    list->clear();
    for (const PaperEntry& p : st_.papers) list->addItem(options_latin(p.name));
    if (st_.paper_pos >= 0 && st_.paper_pos < list->count()) list->setCurrentIndex(st_.paper_pos);
  }

  void show_printable_area() {
    double w = 0.0, h = 0.0;
    get_printable_area_mm(w, h);
    char text[96];
    if (o_.paper_units != 0)
      std::snprintf(text, sizeof text, "%.2lf x %.2lf inches", w / kFullInch, h / kFullInch);
    else
      std::snprintf(text, sizeof text, "%.2lf x %.2lf mm", w, h);
    set_options_text(d_, kOptPrintable, text);
  }

  void show_units() {
    const char* unit = res_text(o_.paper_units != 0 ? 3140 : 3139);
    for (int32_t id : {kOptUnit, kOptPaperUnitLabel, kOptOffsetUnitLabel}) set_options_text(d_, id, unit);
  }

  // The range's corners and size, and the fit scale that follows them.
  void show_range() {
    double r[4];
    print_range_corners(r);
    set_options_text(d_, kOptCorner1, corner_text(r[0], r[1]));
    set_options_text(d_, kOptCorner2, corner_text(r[2], r[3]));
    set_options_text(d_, kOptRangeWidth, length_text(std::fabs(r[2] - r[0])));
    set_options_text(d_, kOptRangeHeight, length_text(std::fabs(r[3] - r[1])));
    // Only the stored scale changes here; the caller has to run show_scale afterwards for the
    // ratio on screen to follow.
    if (s_.scale_index == kFitScaleChoice) take_fit_scale();
  }

  // The custom fields only for Custom, the ratio only for Fit to page.
  void show_scale() {
    // Callers raise updating_ around this method, so that text set in the custom fields is not
    // taken as typing, which would switch the choice to Custom.
    const bool custom = s_.scale_index == kCustomScaleChoice, fit = s_.scale_index == kFitScaleChoice;
    for (int32_t id : {kOptPaperUnits, kOptDrawingUnits, kOptPaperUnitLabel}) show_options_control(d_, id, custom);
    show_options_control(d_, kOptRatio, fit);
    show_custom_scale(d_);
    set_options_text(d_, kOptRatio, fit ? scale_ratio_text(s_.paper_units_value, s_.drawing_units_value) : "");
    if (QComboBox* list = combo(kOptScaleList)) list->setCurrentIndex(s_.scale_index);
  }

  void centre_and_show_offsets() {
    if (s_.offset_center != 0) {
      double r[4], w = 0.0, h = 0.0;
      print_range_corners(r);
      printable_area(w, h);
      // Guards the division: without a positive paper value the offsets stay as they were. A scale
      // of 100 drawing units to 2 paper units is passed on as 50.
      if (s_.paper_units_value > 0.0)
        centred_offsets(r, s_.drawing_units_value / s_.paper_units_value, w, h, s_.offset_x, s_.offset_y);
    }
    // The old value is put back instead of a plain false, because open calls this with the flag
    // already raised. Without the flag, showing a centred offset would run the offset handler,
    // which turns centring off.
    const bool kept = updating_;
    updating_ = true;
    set_options_text(d_, kOptOffsetX, offset_text(s_.offset_x));
    set_options_text(d_, kOptOffsetY, offset_text(s_.offset_y));
    updating_ = kept;
  }

  // After the page changed: printable area, fit scale, scale and offsets.
  void page_changed() {
    show_printable_area();
    // The new printable area changes the fit, and centring divides by the scale, so the fit comes
    // before the offsets.
    if (s_.scale_index == kFitScaleChoice) take_fit_scale();
    updating_ = true;
    show_scale();
    updating_ = false;
    centre_and_show_offsets();
  }

  void set_page_layout(const QPageLayout& layout, const char* failure) {
    QPrinter* printer = job_printer();
    if (!printer) return;
    if (!printer->setPageLayout(layout)) ctrace_printf("%s\n", failure);
    page_changed();
  }

  // The print scale from the custom values; the full dialog prints fitted
  // for Fit to page and at the exact scale for any other choice.
  void take_scale() {
    read_custom_scale(d_);
    // The print scale is drawing units per paper unit; a paper value of zero or less leaves the
    // last scale in force.
    if (s_.paper_units_value > 0.0) o_.print_scale = s_.drawing_units_value / s_.paper_units_value;
    if (st_.exact_scale_blocked == 0) o_.fit_to_page = s_.scale_index == kFitScaleChoice ? 1 : 0;
  }

  void units_changed(int32_t inches) {
    // A second click on the chosen unit must do nothing, or the custom values would be converted
    // twice.
    if (o_.paper_units == inches) return;
    // Set before the refresh, since the printable area and the unit labels are both chosen by it.
    o_.paper_units = inches;
    show_printable_area();
    show_units();
    // Picks up what stands in the fields before the conversion, so that the typed values are what
    // gets converted.
    read_custom_scale(d_);
    convert_custom_scale(inches, s_.paper_units_value, s_.drawing_units_value, s_.scale_index);
    if (s_.scale_index == kFitScaleChoice) take_fit_scale();
    updating_ = true;
    show_scale();
    updating_ = false;
    centre_and_show_offsets();
  }

  void wire() {
    // A control that the dialog lacks is skipped. The dialog is the context of each connection, so
    // the connections end with it.
    const auto on_click = [this](int32_t id, std::function<void()> act) {
      if (auto* b = qobject_cast<QAbstractButton*>(dialog_item(d_, id)))
        QObject::connect(b, &QAbstractButton::clicked, d_, act);
    };
    wire_shared_controls(d_, [this] {
      // An offset set by hand belonged to the old range, so it goes back to 0; a centred one is
      // worked out again below.
      if (s_.offset_center == 0) s_.offset_x = s_.offset_y = 0.0;
      show_range();
      updating_ = true;
      show_scale();
      updating_ = false;
      centre_and_show_offsets();
    });
    on_click(kOptInches, [this] { units_changed(1); });
    on_click(kOptMm, [this] { units_changed(0); });
    for (int32_t id : {kOptPortrait, kOptLandscape})
      on_click(id, [this, id] {
        QPrinter* printer = job_printer();
        if (!printer) return;
        st_.portrait = id == kOptPortrait ? 1 : 0;
        // Starts from the printer's present layout, so only the orientation is replaced and the
        // paper size stays.
        QPageLayout layout = printer->pageLayout();
        layout.setOrientation(st_.portrait != 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
        set_page_layout(layout, "2 FAILED WINSPOOL");
      });
    if (QComboBox* papers = combo(kOptPaperList))
      QObject::connect(papers, &QComboBox::activated, d_, [this](int pos) {
        QPrinter* printer = job_printer();
        // Choosing the paper already in force changes nothing, and a position outside the list is
        // ignored.
        if (!printer || pos < 0 || pos >= static_cast<int>(st_.papers.size()) || pos == st_.paper_pos) return;
        st_.paper_pos = pos;
        const PaperEntry& p = st_.papers[static_cast<size_t>(pos)];
        QPageLayout layout = printer->pageLayout();
        // A paper with a standard id uses Qt's own size for it; a custom one, or one with a
        // negative id, is built from its millimetres.
        const QPageSize size = p.id >= 0 && p.id != QPageSize::Custom
                                   ? QPageSize(static_cast<QPageSize::PageSizeId>(p.id))
                                   : QPageSize(QSizeF(p.width_mm, p.height_mm), QPageSize::Millimeter);
        layout.setPageSize(size);
        set_page_layout(layout, "1 FAILED WINSPOOL");
      });
    on_click(kOptCenter, [this] {
      // The setting is flipped rather than read from the box, so the two stay in step only while
      // the box shows the setting. Switching centring off starts the offsets at 0.
      s_.offset_center = s_.offset_center != 0 ? 0 : 1;
      if (s_.offset_center == 0) s_.offset_x = s_.offset_y = 0.0;
      centre_and_show_offsets();
    });
    for (int32_t id : {kOptOffsetX, kOptOffsetY})
      if (auto* field = qobject_cast<QLineEdit*>(dialog_item(d_, id)))
        QObject::connect(field, &QLineEdit::textChanged, d_, [this, id] {
          if (updating_) return;
          double v = 0.0;
          // Text that does not start with a number, such as an empty field or a lone minus sign,
          // leaves the last offset in place.
          if (std::sscanf(options_field_text(d_, id).c_str(), "%lf", &v) != 1) return;
          (id == kOptOffsetX ? s_.offset_x : s_.offset_y) = v;
          s_.offset_center = 0;
          set_options_checked(d_, kOptCenter, false);
        });
    for (int32_t id : {kOptPaperUnits, kOptDrawingUnits})
      if (auto* field = qobject_cast<QLineEdit*>(dialog_item(d_, id)))
        QObject::connect(field, &QLineEdit::textChanged, d_, [this] {
          // Values that cannot be read leave the scale and the choice alone while the user is
          // still typing.
          if (updating_ || !read_custom_scale(d_)) return;
          s_.scale_index = kCustomScaleChoice;
          if (QComboBox* list = combo(kOptScaleList)) list->setCurrentIndex(kCustomScaleChoice);
          centre_and_show_offsets();
        });
    if (QComboBox* scales = combo(kOptScaleList))
      QObject::connect(scales, &QComboBox::activated, d_, [this](int choice) {
        if (choice < 0 || choice >= kScaleChoices) return;
        s_.scale_index = choice;
        if (choice == kFitScaleChoice) {
          take_fit_scale();
        } else if (choice >= 2) {
          // The factor is stored as drawing units to one paper unit. A choice below 2 that is not
          // the fit leaves both values as they stand.
          s_.drawing_units_value = scale_choice_factor(choice);
          s_.paper_units_value = 1.0;
        }
        updating_ = true;
        show_scale();
        updating_ = false;
        centre_and_show_offsets();
      });
    on_click(kOptLocate, [this] {
      // Ends with 1 just as OK does, so the caller tells the two apart by this request. The paper
      // list is kept, unlike on OK and Cancel.
      st_.locate_request = 1;
      take_scale();
      d_->done(1);
    });
    on_click(kOptWindowPick, [this] {
      st_.window_request = 1;
      d_->done(1);
    });
    on_click(1, [this] {
      if (s_.shaded_print == 0) {
        if (QComboBox* weights = combo(kOptWeightList); weights && weights->currentIndex() >= 0) {
          s_.line_weight_index = weights->currentIndex();
          s_.line_weight_factor = get_lineweight_factor(s_.line_weight_index);
        }
        take_scale();
        // The list counts from 0 and the width from 1, so the third entry stores 3 pixels.
        if (QComboBox* widths = combo(kOptMinWidth)) o_.min_line_px = widths->currentIndex() + 1;
      }
      st_.papers.clear();
      d_->done(1);
    });
    on_click(2, [this] {
      // Needed here because done(2) emits neither accepted nor rejected, so the rejected handler
      // below does not run for this button.
      restore_options_backup();
      st_.papers.clear();
      d_->done(2);
    });
    // Escape and closing the window end with 0 and do emit rejected, which makes them restore the
    // backup as well.
    QObject::connect(d_, &QDialog::rejected, d_, [] { restore_options_backup(); });
  }

  QDialog* d_;
  OptionsDialogState& st_;
  PrintSettings& s_;
  PrintOptions& o_;
  // While true, the text handlers ignore changes, because the code and not the user is writing the
  // fields.
  bool updating_ = false;
};

}  // namespace

void full_options_dialog_proc(QDialog* dialog) {
  // The dialog owns its procedure's state.
  auto* procedure = new FullOptions(dialog);
  // The object lives on the heap, since the handlers keep using it after this function has
  // returned.
  QObject::connect(dialog, &QObject::destroyed, [procedure] { delete procedure; });
  procedure->open();
}

int32_t full_options_dialog() {
  std::unique_ptr<QDialog> dialog(create_dialog(kFullDialog, frame_window()));
  if (!dialog) return 2;
  full_options_dialog_proc(dialog.get());
  const int32_t result = dialog->exec();
  // Escape ends the dialog with 0, which is reported as 2; a request to locate or pick a window
  // comes back as 1, like OK.
  return result == 1 ? 1 : 2;
}
