// The export types and their lists, the filter lists, the Save As dialog
// (driven headless) and the copy of Save a Copy.
#include "documents/testing/session_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <cerrno>
#include <fstream>
#include <functional>
#include <memory>

#include "display/upcalls.h"
#include "documents/export_dialog.h"
#include "documents/file_filters.h"
#include "documents/image_type_lists.h"
#include "documents/preferences.h"
#include "documents/save_as_commands.h"
#include "resources/dialogs.h"
#include "runtime/ini_file.h"

namespace {

// Checks the export type lists, the Save As dialog, the filter lists and the file copy against
// real widgets and real files. The first two tests fill bare dialogs that hold just the one combo
// box under test. The others share a fixture that builds folders in a temporary directory, resets
// the preferences and puts the shared settings back afterwards. Dialog tests hand a callback to
// the fixture's run helper; it acts on the modal dialog while the export call is still waiting,
// and the test then checks the returned values and the user ini.
QStringList items(QComboBox* combo) {
  QStringList list;
  for (int i = 0; i < combo->count(); ++i) list << combo->itemText(i);
  return list;
}

TEST(ImageTypeLists, ResolutionPresetsAndThePlaceOfPdf) {
  ensure_qt_app();
  QDialog dialog;
  auto* dpi = new QComboBox(&dialog);
  dpi->setEditable(true);
  set_dialog_item_id(dpi, 215);
  fill_dpi_combo(&dialog, 250);
  EXPECT_EQ(items(dpi), (QStringList{"72", "96", "100", "120", "150", "200", "300", "400", "600", "1200", "2400"}));
  EXPECT_EQ(dpi->currentText(), "250");
  fill_dpi_combo(&dialog, 96);  // filled afresh, not appended
  EXPECT_EQ(dpi->count(), 11);

  // Each pair is the offered set and the place expected for PDF: third from zero for 7, 6 and 4,
  // and first for 3.
  for (const auto& [offered, index] : {std::pair{7, 3}, {6, 3}, {4, 3}, {3, 0}}) {
    set_offered_export_types(offered);
    EXPECT_EQ(pdf_export_type_index(), index) << offered;
  }
  // The offered set outlives the test and the last case leaves it at 3, so it is set to 7 here.
  set_offered_export_types(7);
}

TEST(ImageTypeLists, SubTypeListsShowAndTakeTheRememberedChoice) {
  ensure_qt_app();
  // The settings object is shared by the whole process, so a copy is taken here and put back at
  // the end.
  const SaveImageSettings kept = save_image_settings();
  QDialog dialog;
  auto* combo = new QComboBox(&dialog);
  set_dialog_item_id(combo, 101);
  save_image_settings().jpg_subtype = 3;
  fill_jpg_subtype_combo(&dialog);
  EXPECT_EQ(items(combo), (QStringList{"Lossless", "Compressed (low, qf=20)", "Compressed (medium, qf=40)",
                                      "Compressed (high, qf=80)"}));
  EXPECT_EQ(combo->currentIndex(), 3);
  fill_cal_subtype_combo(&dialog);
  EXPECT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->itemText(1), "Type 2 (CCITT G4 compressed)");
  fill_png_subtype_combo(&dialog);
  EXPECT_EQ(items(combo), (QStringList{"Default compression", "Maximum compression"}));
  combo->setCurrentIndex(1);
  // The choice travels from the combo to the settings through this call; 6 selects the PNG field.
  set_subtype_from_dialog(&dialog, 6);
  EXPECT_EQ(save_image_settings().png_subtype, 1);
  // PDF (3) and GIF (5) have no list: the control is off.
  subtype_controls(&dialog, 3);
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_EQ(combo->count(), 0);
  subtype_controls(&dialog, 2);
  EXPECT_TRUE(combo->isEnabled());
  EXPECT_EQ(combo->itemText(3), "CCITT Group 4 fax format");
  save_image_settings() = kept;
}

class SaveAsTest : public SessionTest {
 protected:
  // The preferences are reset before the export folder is set, so values from an earlier test
  // cannot leak in. The settings are copied last and restored in TearDown.
  void SetUp() override {
    SessionTest::SetUp();
    set_app_dir(tmp_.file("program"));
    std::filesystem::create_directories(tmp_.file("program"));
    std::filesystem::create_directories(tmp_.file("export"));
    viewer_prefs = ViewerPrefs{};
    viewer_prefs.export_dir = tmp_.file("export") + "/";
    set_image_export_type(-1);
    kept_ = save_image_settings();
  }
  void TearDown() override {
    viewer_prefs = ViewerPrefs{};
    set_image_export_type(-1);
    save_image_settings() = kept_;
    SessionTest::TearDown();
  }
  // A snapshot of what the dialog displays. It is taken while the dialog is open because its
  // widgets are gone once the export call returns.
  struct Shown {
    QStringList filters;
    QString filter, name;
    QStringList subtypes;
    bool subtype_enabled = false;
  };
  static Shown shown(QFileDialog* d) {
    Shown s;
    s.filters = d->nameFilters();
    s.filter = d->selectedNameFilter();
    s.name = d->findChild<QLineEdit*>("fileNameEdit")->text();
    auto* combo = qobject_cast<QComboBox*>(dialog_item(d, 101));
    s.subtypes = items(combo);
    s.subtype_enabled = combo->isEnabled();
    return s;
  }
  // The callback is registered before the call, since image_export_dialog does not return until
  // the dialog closes. act therefore has to accept or reject the dialog itself.
  int32_t run(std::string& file, int32_t& offset, int32_t preset, std::function<void(QFileDialog*)> act) {
    when_modal_shown([act](QWidget* w) {
      auto* d = qobject_cast<QFileDialog*>(w);
      ASSERT_NE(d, nullptr);
      act(d);
    });
    return image_export_dialog(file, offset, preset);
  }
  static void choose_filter(QFileDialog* d, int position) {
    d->selectNameFilter(d->nameFilters().at(position));
    // selectNameFilter does not emit filterSelected; Qt sends that signal when a user picks a
    // filter. It is emitted by hand so that the dialog's reaction to the change runs.
    emit d->filterSelected(d->nameFilters().at(position));
  }
  SaveImageSettings kept_;
};

TEST_F(SaveAsTest, TheDialogOffersTheTypesWithTheirSubTypesAndRemembersTheChoice) {
  ASSERT_EQ(add("plan.dwg"), 0);
  // The stored type decides which filter is selected first. After PNG is accepted the same key
  // must read 6.
  profile_write(user_ini_path(), "Imaging", "LastType", "2");  // TIFF
  Shown first, after_change;
  std::string file;
  int32_t offset = 0;
  ASSERT_EQ(run(file, offset, 0,
                [&](QFileDialog* d) {
                  first = shown(d);
                  // Positions count from 0 in the filter list checked below: BMP, CALS, GIF, JPEG,
                  // then PNG at 4.
                  choose_filter(d, 4);  // PNG
                  after_change = shown(d);
                  qobject_cast<QComboBox*>(dialog_item(d, 101))->setCurrentIndex(1);
                  // accept is protected in QFileDialog, so it is called by name through the
                  // meta-object. The direct connection runs it at once.
                  QMetaObject::invokeMethod(d, "accept", Qt::DirectConnection);
                }),
            1);
  EXPECT_EQ(first.filters, (QStringList{"BMP (*.bmp *.BMP)", "CALS (*.cal *.CAL)", "GIF (*.gif *.GIF)",
                                        "JPEG (*.jpg *.JPG)", "Portable Network Graphics (*.png *.PNG)",
                                        "TIFF (*.tif *.TIF)", "Adobe PDF (*.pdf *.PDF)"}));
  EXPECT_EQ(first.filter, "TIFF (*.tif *.TIF)");
  EXPECT_EQ(first.name, "plan.tif");
  EXPECT_EQ(first.subtypes.size(), 4);
  EXPECT_TRUE(first.subtype_enabled);
  // Changing the type swaps the extension of the proposed name, from plan.tif to plan.png.
  EXPECT_EQ(after_change.name, "plan.png");
  EXPECT_EQ(after_change.subtypes, (QStringList{"Default compression", "Maximum compression"}));
  EXPECT_EQ(file, tmp_.file("export/plan.png"));
  EXPECT_EQ(file.substr(size_t(offset)), "png");
  EXPECT_EQ(save_image_settings().png_subtype, 1);
  EXPECT_EQ(profile_read(user_ini_path(), "Imaging", "LastType").value_or(""), "6");
  EXPECT_EQ(profile_read(user_ini_path(), "Directories", "ExportDir").value_or(""), tmp_.file("export") + "/");
  EXPECT_EQ(export_dialog_cancelled(), 0);
}

TEST_F(SaveAsTest, WithoutPdfSixTypesAndCancelLeavesNothing) {
  ASSERT_EQ(add("plan.dwg"), 0);
  viewer_prefs.save_pdf = 0;
  Shown s;
  // Both variables start with leftovers, so the empty name after the cancel proves that the call
  // cleared it.
  std::string file = "x";
  int32_t offset = 5;
  EXPECT_EQ(run(file, offset, 0,
                [&](QFileDialog* d) {
                  s = shown(d);
                  d->reject();
                }),
            0);
  EXPECT_EQ(s.filters.size(), 6);
  EXPECT_FALSE(s.filters.join(";").contains("PDF"));
  // With no stored type the dialog starts on the first filter, BMP.
  EXPECT_EQ(s.name, "plan.bmp");
  EXPECT_EQ(file, "");
  EXPECT_EQ(export_dialog_cancelled(), 1);
  // A cancelled dialog must not store its type as the last one used.
  EXPECT_FALSE(profile_read(user_ini_path(), "Imaging", "LastType").has_value());
}

TEST_F(SaveAsTest, APdfDocumentSavedAsPdfProposesTheNextFreeNumber) {
  ASSERT_EQ(add("sheet.pdf"), 0);
  // Number 001 is taken by this file, so the dialog has to propose 002.
  std::ofstream(tmp_.file("export/sheet001.pdf")) << "%PDF";
  Shown s;
  std::string file;
  int32_t offset = 0;
  // The type in force is 2 and the run is started with preset 1, which must show PDF without
  // changing the 2.
  set_image_export_type(2);
  EXPECT_EQ(run(file, offset, 1,
                [&](QFileDialog* d) {
                  s = shown(d);
                  d->reject();
                }),
            0);
  EXPECT_EQ(s.filter, "Adobe PDF (*.pdf *.PDF)");
  EXPECT_EQ(s.name, "sheet002.pdf");
  EXPECT_FALSE(s.subtype_enabled);
  EXPECT_EQ(get_image_export_type(), 2);  // the preset lasts one run
}

TEST_F(SaveAsTest, TheOpenListIsExtendedByTheMappedExtensions) {
  // The first mapping must add *.EDW right after *.dwg in each pattern that has it, and the extra
  // filter must come last in the list.
  std::ofstream(tmp_.file("program/TRANS.INI"))
      << "[Map]\nEDW=DWG\n;X=DWG\nabc=NOTYPE\n[ExtraFilters]\nnum=1\n1=My Files|*.myf|\n";
  std::string list;
  const int32_t length = load_file_filters(1009, list);
  EXPECT_EQ(length, int32_t(list.size()));
  const auto pairs = filter_pairs(list);
  int dwg_patterns = 0;
  for (const auto& [description, pattern] : pairs) {
    if (pattern.find("*.dwg") == std::string::npos) continue;
    ++dwg_patterns;
    EXPECT_NE(pattern.find("*.dwg;*.EDW"), std::string::npos) << description;
  }
  EXPECT_EQ(dwg_patterns, 5);
  EXPECT_EQ(pairs.back(), (std::pair<std::string, std::string>{"My Files", "*.myf"}));
  EXPECT_EQ(pairs.front().first, "All Files");
  EXPECT_EQ(filter_default_extension(0), "dwg");
  EXPECT_EQ(filter_default_extension(2), "dwg");
  EXPECT_EQ(filter_default_extension(3), "dxf");
  // The export lists: six types, and PDF as the seventh.
  EXPECT_EQ(filter_pairs((load_file_filters(1005, list), list)).size(), 6u);
  // The comma expression loads the list first and then hands it to filter_pairs.
  EXPECT_EQ(filter_pairs((load_file_filters(1029, list), list)).back().second, "*.PDF");
  // A number that names no list gives length 0.
  EXPECT_EQ(load_file_filters(999999, list), 0);
}

TEST_F(SaveAsTest, ACopyReplacesTheTargetButNeverTheDocumentItself) {
  const std::string source = tmp_.file("plan.dwg");
  std::ofstream(source) << "drawing bytes";
  const std::string target = tmp_.file("export/copy.dwg");
  // An existing target is needed to show that the copy replaces it.
  std::ofstream(target) << "old";
  EXPECT_EQ(copy_document_file(source, target), 0);
  std::ifstream in(target);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "drawing bytes");
  // Onto itself, also under another spelling of its path: refused, intact.
  EXPECT_EQ(copy_document_file(source, tmp_.file("export/../plan.dwg")), EINVAL);
  // "drawing bytes" is 13 characters long, so the refused copy did not truncate the source.
  EXPECT_EQ(std::filesystem::file_size(source), 13u);
  // A folder that does not exist: an error, nothing left behind.
  EXPECT_NE(copy_document_file(source, tmp_.file("missing/copy.dwg")), 0);
  // A missing source fails before the temporary file is created.
  EXPECT_NE(copy_document_file(tmp_.file("gone.dwg"), tmp_.file("export/x.dwg")), 0);
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("export/x.dwg")));
  // The one entry is copy.dwg, so neither the successful copy nor the failed ones left a temporary
  // file in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp_.file("export")), {}), 1);

  // The extension is shown in capitals in both places, and a non-zero second argument drops the
  // word "Files".
  EXPECT_EQ(save_copy_filter(".dwg", 0), "DWG Files (*.DWG)");
  EXPECT_EQ(save_copy_filter(".dxf", 1), "DXF (*.DXF)");
}

}  // namespace
