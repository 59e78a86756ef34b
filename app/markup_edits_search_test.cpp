// A drawing's mark-up edits found when it opens: beside it or in the edits
// folders (the dialog asking which when several hold some), by the names the
// edits are saved under, read into the drawing with their QA numbering; a
// file that cannot be read is told and kept until the user agrees to write
// over it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_path.h"
#include "app/document_open_environment.h"
#include "app/frame_events.h"
#include "app/menu_dispatch.h"
#include "app/testing/markup_edits_fixture.h"
#include "database/layer_table.h"
#include "database/testing/entity_builders.h"
#include "documents/open_document.h"
#include "documents/session_list.h"
#include "documents/upcalls.h"
#include "import/upcalls.h"
#include "inquiry/measure_links.h"
#include "inquiry/measure_settings.h"
#include "markup/edits_folders.h"
#include "markup/menu_state_queries.h"
#include "markup/qa_numbering.h"
#include "resources/dialogs.h"
#include "runtime/ini_file.h"
#include "runtime/string_slots.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"

namespace {

constexpr int32_t kMenuSaveMarkupEdits = 104, kMenuCloseAll = 112, kCloseDialogSave = 5094;

std::string dxf_groups(std::initializer_list<std::string> groups) {
  std::string out;
  for (const std::string& g : groups) out += g + "\n";
  return out;
}

// A mark-up edits file as the finding reads it: the mark-up layer, an
// information block giving the next QA number, and one line on the layer.
std::string edits_dxf(int next_qa_number) {
  const std::string block = "_INFO_MARKUP_EDITS";
  return dxf_groups({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC", "0", "SECTION", "2",
                     "TABLES", "0", "TABLE", "2", "LAYER", "70", "1", "0", "LAYER", "2", "_MARKUP", "70", "0", "62", "1",
                     "6", "CONTINUOUS", "0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "8", "0", "2", block, "70", "2", "10", "0", "20", "0", "30", "0", "3",
                     block, "0", "ENDBLK", "8", "0", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "INSERT",
                     "8", "0", "66", "1", "2", block, "10", "0", "20", "0", "30", "0", "0", "ATTRIB", "8", "0", "10",
                     "0", "20", "0", "30", "0", "40", "1", "1", std::to_string(next_qa_number), "2", "nextqanum", "70",
                     "1", "0", "SEQEND", "8", "0", "0", "LINE", "8", "_MARKUP", "10", "1", "20", "1", "30", "0", "11",
                     "4", "21", "5", "31", "0", "0", "ENDSEC", "0", "EOF"});
}

class MarkupEditsSearchTest : public MarkupEditsTest {
 protected:
  void SetUp() override {
    MarkupEditsTest::SetUp();
    // The boxes these cases meet are answered OK unless a case says else.
    ScopedBoxRecorder::answer() = kIdOk;
  }
  // Edits folders 0.. as configured in the user ini, named "Folder 1"..
  void configure_folders(int count) {
    std::string ini = "[SaveEditsFolders]\nActive=1\nnum=" + std::to_string(count) + "\n";
    for (int n = 1; n <= count; ++n) {
      ini += "Folder" + std::to_string(n) + "=" + tmp_.file("edits" + std::to_string(n)) + "\n";
      ini += "Name" + std::to_string(n) + "=Folder " + std::to_string(n) + "\n";
    }
    tmp_.write("vtuser.ini", ini);
    load_edits_folders();
    ASSERT_EQ(edits_folder_count(), count);
  }
  // Writes an edits file aged by seconds (its last-write time that much in
  // the past).
  std::string edits_file(const std::string& name, int age_seconds = 0, int next_qa_number = 40) {
    const std::string path = tmp_.write(name, edits_dxf(next_qa_number));
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::ReadWrite);
    file.setFileTime(now_.addSecs(-age_seconds), QFileDevice::FileModificationTime);
    return path;
  }
  static std::string found_path() { return get_cstring(9); }
  static int32_t next_qa_number() {
    int32_t n = 0;
    get_qa_next_number(n);
    return n;
  }
  static int32_t needs_save() { return session_list.needs_markup_save[IDX_CUR_HIST()][layout_number_index(-1)]; }
  static void close_all() {
    int32_t all = -1, one = 1;
    close_drawing(all, one);
  }

  const QDateTime now_ = QDateTime::currentDateTime();
};

// Which files count as a drawing's edits, and which one is read: every
// "<title>_<ext>[_<layout>].vtm" (case ignored), the first in name order;
// in an edits folder also "<title>_<ext>_vt-markup[_<layout>].dwg" unless
// its ".vtm" twin is there; nothing else.
TEST_F(MarkupEditsSearchTest, TheEditsFilesOfADrawingAreFoundByTheirNames) {
  configure_folders(1);
  ASSERT_EQ(open_document_file(env_.drawing("plan.dxf")), 0);
  struct Case {
    std::vector<std::string> files;
    int32_t found;
    std::string read;  // relative to the temporary folder
  };
  const Case cases[] = {
      {{}, 0, ""},
      {{"drawings/plan_dxf_L2.vtm", "drawings/plan_dxf_L1.vtm"}, 1, "drawings/plan_dxf_L1.vtm"},
      {{"drawings/PLAN_DXF.VTM"}, 1, "drawings/PLAN_DXF.VTM"},
      {{"drawings/plan_dxfx.vtm", "drawings/plan_dxf.vtm.bak", "drawings/plan_dxf_vt-markup.dwg"}, 0, ""},
      {{"edits1/plan_dxf_vt-markup.dwg", "edits1/plan_dxf.vtm"}, 1, "edits1/plan_dxf.vtm"},
      {{"edits1/plan_dxf_vt-markup_L1.dwg", "edits1/plan_dxf_L1.vtm"}, 1, "edits1/plan_dxf_L1.vtm"},
      {{"edits1/plan_dxf_vt-markup_L1.dwg"}, 1, "edits1/plan_dxf_vt-markup_L1.dwg"},
      {{"edits1/plan_dxf_vt-markup.dwg", "edits1/plan_dxf_L1.vtm"}, 1, "edits1/plan_dxf_L1.vtm"},
  };
  for (const Case& c : cases) {
    for (const char* folder : {"drawings", "edits1"})
      for (const auto& entry : std::filesystem::directory_iterator(tmp_.file(folder)))
        if (entry.path().extension() != ".dxf") std::filesystem::remove(entry.path());
    for (const std::string& f : c.files) edits_file(f);
    put_cstring(9, "untouched");
    const std::string first = c.files.empty() ? "" : c.files.front();
    EXPECT_EQ(find_markup_edits(), c.found) << first;
    EXPECT_EQ(found_path(), c.found ? tmp_.file(c.read) : "untouched") << first;
  }
  close_all();
  EXPECT_TRUE(boxes_.requests().empty()) << boxes_.requests().front().text;
}

// A PDF or raster document takes exactly "<title>_<ext>.vtm", else the
// "_vt-markup" ".dwg" of an edits folder; edits per layout are not its own.
TEST_F(MarkupEditsSearchTest, ARasterDocumentTakesItsOwnEditsNameOnly) {
  configure_folders(1);
  const std::string image = tmp_.file("drawings/shot.png");
  QImage pixels(8, 8, QImage::Format_RGB32);
  pixels.fill(Qt::white);
  ASSERT_TRUE(pixels.save(QString::fromStdString(image)));
  ASSERT_EQ(open_document_file(image), 0);
  edits_file("drawings/shot_png_L1.vtm");
  EXPECT_EQ(find_markup_edits(), 0);
  edits_file("edits1/shot_png_vt-markup.dwg");
  EXPECT_EQ(find_markup_edits(), 1);
  EXPECT_EQ(found_path(), tmp_.file("edits1/shot_png_vt-markup.dwg"));
  edits_file("edits1/shot_png.vtm");
  EXPECT_EQ(find_markup_edits(), 1);
  EXPECT_EQ(found_path(), tmp_.file("edits1/shot_png.vtm"));
  EXPECT_EQ(IGET_IDX_MARKUPS_FOLDER(), 0);
  close_all();
}

// Edits beside the drawing and in an edits folder: dialog 5800 lists both
// and preselects the drawing's own folder. OK loads from the folder chosen,
// records it and writes it to the user ini; Cancel keeps the folder the
// drawing had and loads from there.
TEST_F(MarkupEditsSearchTest, TheUserChoosesTheFolderWhenSeveralHoldEdits) {
  configure_folders(1);
  ASSERT_EQ(open_document_file(env_.drawing("plan.dxf")), 0);
  edits_file("drawings/plan_dxf.vtm", 100, 11);
  edits_file("edits1/plan_dxf.vtm", 0, 22);

  std::vector<std::string> listed;
  std::string caption, first_line, second_line;
  int preselected = -1;
  when_modal_shown([&](QWidget* d) {
    caption = d->windowTitle().toStdString();
    first_line = qobject_cast<QLabel*>(dialog_item(d, 5801))->text().toStdString();
    second_line = qobject_cast<QLabel*>(dialog_item(d, 5802))->text().toStdString();
    auto* list = qobject_cast<QComboBox*>(dialog_item(d, 5803));
    for (int i = 0; i < list->count(); ++i) listed.push_back(list->itemText(i).toStdString());
    preselected = list->currentIndex();
    list->setCurrentIndex(1);
    qobject_cast<QAbstractButton*>(dialog_item(d, 1))->click();
  });
  EXPECT_EQ(find_markup_edits(), 1);
  EXPECT_EQ(caption, "Markup/QA Edits Folder");
  EXPECT_EQ(first_line, "Multiple Markup/QA Edits were found for this drawing.");
  EXPECT_EQ(second_line, "Select folder to load from:");
  EXPECT_EQ(listed, (std::vector<std::string>{"Same Folder as Drawing", "Folder 1"}));
  EXPECT_EQ(preselected, 0);
  EXPECT_EQ(found_path(), tmp_.file("edits1/plan_dxf.vtm"));
  EXPECT_EQ(next_qa_number(), 22);
  EXPECT_EQ(IGET_IDX_MARKUPS_FOLDER(), 0);
  EXPECT_EQ(profile_read(tmp_.file("vtuser.ini"), "Markup", "idxSaveEditsFolder").value_or(""), "0");

  int32_t beside = -1;
  STO_IDX_MARKUPS_FOLDER(beside);
  when_modal_shown([](QWidget* d) { qobject_cast<QAbstractButton*>(dialog_item(d, 2))->click(); });
  EXPECT_EQ(find_markup_edits(), 1);
  EXPECT_EQ(found_path(), tmp_.file("drawings/plan_dxf.vtm"));
  EXPECT_EQ(next_qa_number(), 11);
  EXPECT_EQ(IGET_IDX_MARKUPS_FOLDER(), -1);
  EXPECT_EQ(profile_read(tmp_.file("vtuser.ini"), "Markup", "idxSaveEditsFolder").value_or(""), "0")
      << "Cancel writes nothing";
  close_all();
}

// Without edits beside the drawing the newest folder is preselected: a folder
// of edits per layout is as new as its newest file; of equal ones the first.
TEST_F(MarkupEditsSearchTest, WithoutEditsBesideTheDrawingTheNewestFolderIsPreselected) {
  configure_folders(3);
  ASSERT_EQ(open_document_file(env_.drawing("plan.dxf")), 0);
  edits_file("edits1/plan_dxf.vtm", 50);
  edits_file("edits2/plan_dxf_L1.vtm", 300);
  edits_file("edits2/plan_dxf_L2.vtm", 10);
  edits_file("edits3/plan_dxf.vtm", 10);
  int preselected = -1, count = 0;
  when_modal_shown([&](QWidget* d) {
    auto* list = qobject_cast<QComboBox*>(dialog_item(d, 5803));
    count = list->count();
    preselected = list->currentIndex();
    qobject_cast<QAbstractButton*>(dialog_item(d, 1))->click();
  });
  EXPECT_EQ(find_markup_edits(), 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(preselected, 1);
  EXPECT_EQ(found_path(), tmp_.file("edits2/plan_dxf_L1.vtm")) << "the first file of the folder";
  EXPECT_EQ(IGET_IDX_MARKUPS_FOLDER(), 1);
  close_all();
}

// A damaged edits file beside the drawing is told once, naming it, and the
// drawing opens alone; Save Markup Edits then asks before it writes over the
// file: No keeps the file and the unsaved mark-ups, Yes saves.
TEST_F(MarkupEditsSearchTest, ADamagedEditsFileIsToldAndKeptUntilTheUserAgreesToReplaceIt) {
  tmp_.write("vtuser.ini", "[SaveEditsFolders]\nActive=1\nSaveLocation=1\n");
  load_edits_folders();
  const std::string plan = env_.drawing("plan.dxf"), damaged = tmp_.file("drawings/plan_dxf.vtm");
  // A file the drawing kit refuses, and a drawing without the edits'
  // information block: each told once.
  for (const std::string& content : {std::string("AC1015\0\0\x07 not a drawing", 22),
                                     std::string("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number")}) {
    tmp_.write("drawings/plan_dxf.vtm", content);
    ASSERT_EQ(open_document_file(plan), 0);
    ASSERT_EQ(boxes_.requests().size(), 1u) << boxes_.requests()[0].text;
    EXPECT_EQ(boxes_.requests()[0].text, "Mark-up edits could not be read from: " + damaged);
    EXPECT_EQ(IHAS_MARKUP_ENTS(), 0);
    EXPECT_EQ(session_list.hist_count, 1);
    boxes_.requests().clear();
    if (content[0] == 'A') close_all();
  }

  int32_t markup = 0;
  ADD_MARKUP_LAYER(markup);
  build::line(build::point(1, 1), build::point(5, 5), markup);
  session_list.needs_markup_save[IDX_CUR_HIST()][layout_number_index(-1)] = 1;
  ScopedBoxRecorder::answer() = kIdNo;
  run_menu_id(kMenuSaveMarkupEdits);
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_NE(boxes_.requests()[0].text.find(damaged), std::string::npos) << boxes_.requests()[0].text;
  EXPECT_EQ(tmp_.read("drawings/plan_dxf.vtm"), "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number");
  EXPECT_EQ(needs_save(), 1);

  // Closing: Save in the close dialog, No to writing over: the drawing stays.
  boxes_.requests().clear();
  when_modal_shown([](QWidget* d) { qobject_cast<QAbstractButton*>(dialog_item(d, kCloseDialogSave))->click(); });
  run_menu_id(kMenuCloseAll);
  EXPECT_EQ(session_list.hist_count, 1);
  EXPECT_EQ(tmp_.read("drawings/plan_dxf.vtm"), "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number");

  boxes_.requests().clear();
  ScopedBoxRecorder::answer() = kIdYes;
  run_menu_id(kMenuSaveMarkupEdits);
  EXPECT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(needs_save(), 0);
  EXPECT_NE(tmp_.read("drawings/plan_dxf.vtm").substr(0, 6), "0\nSECT");
  close_all();
}

// plan.dxf with plan_dxf.vtm beside it (saved with File > Save Markup Edits)
// opens with the edits' mark-ups, the QA numbering and measurement settings
// stored with them and nothing to save; a drawing without edits opens alone.
TEST_F(MarkupEditsSearchTest, SavedMarkupEditsComeBackWhenTheDrawingOpensAgain) {
  tmp_.write("vtuser.ini", "[SaveEditsFolders]\nActive=1\nSaveLocation=1\n");
  load_edits_folders();
  const std::string drawing = env_.drawing("plan.dxf");
  ASSERT_EQ(open_document_file(drawing), 0);
  int32_t markup = 0;
  ADD_MARKUP_LAYER(markup);
  build::line(build::point(1, 2), build::point(30, 40), markup);
  // The numbering and the measurement settings in force when it is saved.
  double old_scale = 1;
  int32_t dimlfac = 0, labels = 0, system = 0, length = 0, area = 0, old_precision = 0;
  get_measure_settings(old_scale, dimlfac, labels, system, length, area, old_precision);
  int32_t next = 57, increment = 5, precision = 3;
  double scale = 2.5;
  set_qa_next_number(next);
  set_qa_number_increment(increment);
  set_measure_settings(scale, dimlfac, labels, system, length, area, precision);
  // The measurement settings are saved with a drawing that holds measurements.
  MEASURE_COM.has_measurements = 1;
  session_list.needs_markup_save[IDX_CUR_HIST()][layout_number_index(-1)] = 1;
  run_menu_id(kMenuSaveMarkupEdits);
  ASSERT_TRUE(std::filesystem::exists(tmp_.file("drawings/plan_dxf.vtm")));
  close_all();

  int32_t one = 1;
  set_qa_next_number(one);
  set_qa_number_increment(one);
  set_measure_settings(old_scale, dimlfac, labels, system, length, area, old_precision);
  ASSERT_EQ(open_document_file(drawing), 0);
  EXPECT_EQ(IHAS_MARKUP_ENTS(), 1);
  EXPECT_EQ(next_qa_number(), 57);
  EXPECT_EQ(get_qa_number_increment(), 5);
  double scale_read = 0;
  int32_t precision_read = 0;
  get_measure_settings(scale_read, dimlfac, labels, system, length, area, precision_read);
  EXPECT_DOUBLE_EQ(scale_read, 2.5);
  EXPECT_EQ(precision_read, 3);
  set_qa_number_increment(one);
  set_measure_settings(old_scale, dimlfac, labels, system, length, area, old_precision);
  MEASURE_COM.has_measurements = 0;
  EXPECT_EQ(needs_save(), 0);
  EXPECT_EQ(IGET_IDX_MARKUPS_FOLDER(), -1);
  close_all();

  set_qa_next_number(one);
  ASSERT_EQ(open_document_file(env_.drawing("bare.dxf")), 0);
  EXPECT_EQ(IHAS_MARKUP_ENTS(), 0);
  EXPECT_EQ(next_qa_number(), 1);
  close_all();
  EXPECT_TRUE(boxes_.requests().empty()) << boxes_.requests().front().text;
}

}  // namespace
