// Mark-up edit files: their names, the folder choice, saving (and a failed
// save), deleting, the copy kept while a drawing is swapped out and the save
// offered on close.
#include "documents/markup_edit_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "database/entity_records.h"
#include "database/store_accessors.h"
#include "database/testing/entity_builders.h"
#include "display/fakes/image_saving_fakes.h"
#include "display/raster_symbols.h"
#include "documents/fakes/dxfwrite_fakes.h"
#include "documents/fakes/markup_fakes.h"
#include "documents/menu_commands.h"
#include "documents/window_title.h"
#include "documents/testing/session_fixture.h"
#include "dwgread/fakes/reader_fakes.h"
#include "import/fakes/upcall_fakes.h"
#include "resources/dialogs.h"
#include "runtime/ini_file.h"
#include "runtime/string_slots.h"

// Qt after the project headers: its "slots" keyword would clash with them.
#include <QComboBox>
#include <QFileDialog>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a comparison with expected content
// fails instead of throwing. Binary mode keeps the bytes as written.
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
// Replaces existing content. The temporary stream closes at the end of the statement, so the text
// is in the file on return; the folder must already exist.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Checks the names as plain strings; none of these folders or drawings has to exist. The rows
// cover a folder with and without its final slash, an empty layout, a drawing without an extension
// and layout names with unsafe characters.
TEST(MarkupEditNames, FollowDrawingLayoutAndFolder) {
  struct Case {
    const char *drawing, *layout, *folder, *main, *companion;
  } cases[] = {
      {"/plans/Site.DWG", "Layout1", "/d", "/d/Site_dwg_Layout1.vtm", "/d/Site_dwg_vt-markup_Layout1.dwg"},
      {"/plans/Site.DWG", "", "/d/", "/d/Site_dwg.vtm", "/d/Site_dwg_vt-markup.dwg"},
      {"/plans/plan.DXF", "A", "/e", "/e/plan_dxf_A.vtm", "/e/plan_dxf_vt-markup_A.dwg"},
      {"/plans/noext", "", "/e", "/e/noext_.vtm", "/e/noext__vt-markup.dwg"},
      // A layout name from the drawing never leads out of the folder.
      {"/plans/a.dwg", "../../x\\y", "/f", "/f/a_dwg_______x_y.vtm", "/f/a_dwg_vt-markup_______x_y.dwg"},
      {"/plans/a.dwg", "tab\tname", "/f", "/f/a_dwg_tab_name.vtm", "/f/a_dwg_vt-markup_tab_name.dwg"},
  };
  for (const Case& c : cases) {
    std::string main, companion;
    markup_edits_file_path(c.drawing, c.layout, c.folder, main, &companion);
    EXPECT_EQ(main, c.main) << c.drawing << " " << c.layout;
    EXPECT_EQ(companion, c.companion) << c.drawing << " " << c.layout;
  }
}

// Gives each case fresh fakes on top of a session. The fakes are globals, so a setting left by one
// case would otherwise reach the next.
class MarkupEditFiles : public SessionTest {
 protected:
  void SetUp() override {
    // The base set-up runs first; the values below are then laid over whatever it prepared.
    SessionTest::SetUp();
    markup_edits_fakes = MarkupEditsFakes{};
    dxfwrite_fakes = DxfwriteFakes{};
    reader_fakes.status_texts.clear();
    // One mark-up entity lets save_markup_edits_command pass its first test; the case about
    // drawings without mark-ups sets it to 0.
    import_upcall_fakes.markup_entities = 1;
    image_saving_fakes().save_locked = 0;
  }
  // A case that locks saving unlocks it again: the lock would keep the
  // print entries of a later case from running.
  void TearDown() override {
    image_saving_fakes().save_locked = 0;
    SessionTest::TearDown();
  }
  // Two configured folders A and B of the test's folder.
  void two_folders() {
    // Appends to the fake's lists, so index 0 is A and index 1 is B only when the lists were empty
    // before. The names are what dialog 5800 lists.
    for (const char* f : {"A", "B"}) {
      fs::create_directories(tmp_.file(f));
      markup_edits_fakes.folders.push_back(tmp_.file(f));
      markup_edits_fakes.names.push_back(std::string("Folder ") + f);
    }
  }
  // Static, so that handlers without a capture can call it. A failed ASSERT_NE leaves only this
  // helper, not the test that called it.
  static void click(QWidget* dialog, int32_t id) {
    auto* b = qobject_cast<QAbstractButton*>(dialog_item(dialog, id));
    ASSERT_NE(b, nullptr);
    b->click();
  }
  // Searches all the status texts, since others may have been shown before or after it.
  bool saved_text_shown() const {
    for (const std::string& t : reader_fakes.status_texts)
      if (t == "Markup edits saved.") return true;
    return false;
  }
};

// Runs the command under three settings in turn: beside the drawing by choice, beside it for want
// of a folder, and into the single folder.
TEST_F(MarkupEditFiles, SaveGoesBesideTheDrawingOrIntoTheOneFolderWithoutAsking) {
  ASSERT_EQ(add("Site.DWG"), 0);
  // "SaveLocation" 1: beside the drawing, whatever is configured.
  two_folders();
  markup_edits_fakes.beside_drawing = 1;
  save_markup_edits_command();
  EXPECT_EQ(read(tmp_.file("Site_dwg.vtm")), "edits");
  EXPECT_EQ(markup_edits_fakes.folder_index, -1);
  EXPECT_TRUE(saved_text_shown());
  // The command reports the current drawing as -1, not by its position in the list.
  EXPECT_EQ(markup_edits_fakes.saved_positions, std::vector<int32_t>{-1});
  EXPECT_EQ(markup_edits_fakes.current_saved, 1);
  EXPECT_FALSE(fs::exists(tmp_.file(".~Site_dwg.vtm"))) << "the temporary name is gone";

  // No edits folder at all: beside the drawing (an index without a folder
  // names no folder).
  markup_edits_fakes = MarkupEditsFakes{};
  // Without the removal the file of the first save would satisfy the next check even if nothing
  // were written.
  fs::remove(tmp_.file("Site_dwg.vtm"));
  save_markup_edits_command();
  EXPECT_EQ(read(tmp_.file("Site_dwg.vtm")), "edits");
  EXPECT_EQ(markup_edits_fakes.folder_index, -1);
  two_folders();

  // One configured folder: folder 0, and dialog 5800 is never shown (it
  // would wait for an answer).
  markup_edits_fakes.beside_drawing = 0;
  // two_folders has just added A and B; cutting the list to one leaves A, the case in which
  // choose_edits_folder returns 0 without a dialog.
  markup_edits_fakes.folders.resize(1);
  save_markup_edits_command();
  EXPECT_EQ(read(tmp_.file("A/Site_dwg.vtm")), "edits");
  EXPECT_EQ(markup_edits_fakes.folder_index, 0);
  EXPECT_FALSE(fs::exists(tmp_.file("A/Site_dwg_vt-markup.dwg"))) << "no companion is written";
}

// The mark-ups of a turned PDF page are written in the page's unturned
// frame and turned back afterwards.
TEST_F(MarkupEditFiles, ATurnedPagesEditsAreWrittenInTheUnturnedFrame) {
  using namespace symbol_word;
  // The page is 600 wide and 800 high before the turn. Three quarter turns take (x, y) to (800 -
  // y, x), so the point (10, 20) lies at (780, 10) in the drawing.
  ASSERT_EQ(add("plan.pdf"), 0);
  // A 600 x 800 page turned by three quarters (as View > Rotate 90 leaves
  // it) with a mark-up point that was at (10, 20) on the unturned page.
  const int32_t page = build::symbol(kCodePdfPage, "plan.pdf");
  int32_t n = page;
  // GSTSTR loads the symbol's record into XJTEXT and PSTSTR stores it again; the changes between
  // them would be lost without the second call.
  GSTSTR(n);
  // The sizes are those of the turned page, hence 800 before 600.
  XJTEXT.rec.set_dbl(kSize1, 800.0);
  XJTEXT.rec.set_dbl(kSize2, 600.0);
  XJTEXT.rec.word(kRotation) = 3;
  PSTSTR(n);
  raster_symbol_state.pdf_document = 1;
  const int32_t mark = build::point(780.0, 10.0);
  // Reads the point from the store at each call, so the same helper shows it during the write and
  // afterwards. The index is copied because GETXYZ takes a variable it could change.
  auto at = [mark] {
    int32_t p = mark;
    double xyz[3];
    GETXYZ(p, xyz);
    return std::pair{xyz[0], xyz[1]};
  };
  std::pair<double, double> written{};
  // Runs inside the fake writer, between the PRE and POST calls of save_markup_edits_to, and so
  // records the coordinates a real writer would see.
  dxfwrite_fakes.on_write = [&] { written = at(); };
  EXPECT_EQ(save_markup_edits_to(tmp_.file("plan_pdf.vtm")), 1);
  // The handler refers to local variables of this test, so it must not stay in the global fake
  // after they are gone.
  dxfwrite_fakes.on_write = nullptr;
  // Puts the global state back, so that later cases do not run as if a PDF page were open.
  raster_symbol_state = RasterSymbolState{};
  EXPECT_NEAR(written.first, 10.0, 1e-9);
  EXPECT_NEAR(written.second, 20.0, 1e-9);
  // The point is back where it started, so saving leaves the drawing's own geometry unchanged.
  EXPECT_NEAR(at().first, 780.0, 1e-9);
  EXPECT_NEAR(at().second, 10.0, 1e-9);
}

TEST_F(MarkupEditFiles, NothingIsSavedWithoutMarkupsOrWhenSavingIsLocked) {
  ASSERT_EQ(add("Site.DWG"), 0);
  markup_edits_fakes.beside_drawing = 1;
  import_upcall_fakes.markup_entities = 0;
  save_markup_edits_command();
  // Restored before the lock is set, so the second call can be stopped only by the lock. The
  // checks after it cover both calls.
  import_upcall_fakes.markup_entities = 1;
  image_saving_fakes().save_locked = 1;
  save_markup_edits_command();
  EXPECT_TRUE(dxfwrite_fakes.written.empty());
  EXPECT_FALSE(fs::exists(tmp_.file("Site_dwg.vtm")));
}

// First cancels the dialog, then answers it with OK, on the same drawing.
TEST_F(MarkupEditFiles, SeveralFoldersAskWhichAndCancelWritesNothing) {
  ASSERT_EQ(add("Site.DWG"), 0);
  two_folders();
  markup_edits_fakes.folder_index = 1;
  QString caption, label, preselected;
  // Starts as true, so the check below also fails when the handler never runs.
  bool first_line_shown = true;
  // The handler looks at the dialog while it is open and has to close it, or the command would
  // keep waiting.
  when_modal_shown([&](QWidget* d) {
    caption = d->windowTitle();
    label = qobject_cast<QLabel*>(dialog_item(d, 5802))->text();
    first_line_shown = dialog_item(d, 5801)->isVisible();
    auto* list = qobject_cast<QComboBox*>(dialog_item(d, 5803));
    preselected = list->currentText();
    click(d, 2);
  });
  save_markup_edits_command();
  EXPECT_EQ(caption, "Markup/QA Edits Folder");
  EXPECT_EQ(label, "Select Markup/QA Save Edits folder:");
  EXPECT_FALSE(first_line_shown);
  EXPECT_EQ(preselected, "Folder B") << "the drawing's remembered folder";
  EXPECT_TRUE(dxfwrite_fakes.written.empty());
  EXPECT_FALSE(saved_text_shown());
  // A cancel returns before the index is written to the user ini, so the key is still absent.
  EXPECT_FALSE(profile_read(user_ini_path(), "Markup", "idxSaveEditsFolder"));

  // Picks the first row although the second is preselected; the file, the stored index and the ini
  // entry must then all follow the choice, not the preselection.
  when_modal_shown([](QWidget* d) {
    qobject_cast<QComboBox*>(dialog_item(d, 5803))->setCurrentIndex(0);
    click(d, 1);
  });
  save_markup_edits_command();
  EXPECT_EQ(read(tmp_.file("A/Site_dwg.vtm")), "edits");
  EXPECT_EQ(markup_edits_fakes.folder_index, 0);
  EXPECT_EQ(profile_read(user_ini_path(), "Markup", "idxSaveEditsFolder").value_or(""), "0");
}

// The writer's word decides: a failure it reports fails the save even when
// it left a file behind.
TEST_F(MarkupEditFiles, AFailedWriteKeepsTheOldEditsAndTheDrawingUnsaved) {
  ASSERT_EQ(add("Site.DWG"), 0);
  markup_edits_fakes.beside_drawing = 1;
  // The first round fails without leaving a file; in the second the writer leaves one but still
  // reports failure. Both must end alike.
  for (const bool left_a_file : {false, true}) {
    write(tmp_.file("Site_dwg.vtm"), "old edits");
    dxfwrite_fakes.fail = !left_a_file;
    dxfwrite_fakes.fail_after_writing = left_a_file;
    // Emptied in each round, so the count of one message below belongs to this round alone.
    boxes_.requests().clear();
    save_markup_edits_command();
    EXPECT_EQ(read(tmp_.file("Site_dwg.vtm")), "old edits") << left_a_file;
    EXPECT_FALSE(saved_text_shown()) << left_a_file;
    EXPECT_TRUE(markup_edits_fakes.saved_positions.empty()) << left_a_file;
    EXPECT_EQ(markup_edits_fakes.current_saved, 0) << left_a_file;
    ASSERT_EQ(boxes_.requests().size(), 1u) << left_a_file;
    EXPECT_NE(boxes_.requests()[0].text.find(tmp_.file("Site_dwg.vtm")), std::string::npos);
    // The edits lie beside the drawing, so a leftover would be directly in this folder. rfind with
    // position 0 finds the prefix only at the start of a name.
    for (const auto& e : fs::directory_iterator(tmp_.path()))
      EXPECT_EQ(e.path().filename().string().rfind(".~", 0), std::string::npos) << "no temporary file is left";
  }
}

TEST_F(MarkupEditFiles, DeleteAnsweredNoKeepsFilesAndMarkupsYesRemovesBoth) {
  ASSERT_EQ(add("Site.DWG"), 0);
  two_folders();
  // Index 1 is folder B. Only an index of 0 or more yields a companion name, so both files are at
  // stake here.
  markup_edits_fakes.folder_index = 1;
  write(tmp_.file("B/Site_dwg.vtm"), "x");
  write(tmp_.file("B/Site_dwg_vt-markup.dwg"), "y");
  boxes_.answer() = kIdNo;
  delete_markup_edits();
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(boxes_.requests()[0].caption, "Vistrane");
  // rfind from position 0 returning 0 means that the text begins with these words; what follows
  // them is left open.
  EXPECT_EQ(boxes_.requests()[0].text.rfind("Delete all Markup edits for this drawing.", 0), 0u);
  EXPECT_TRUE(fs::exists(tmp_.file("B/Site_dwg.vtm")));
  EXPECT_TRUE(fs::exists(tmp_.file("B/Site_dwg_vt-markup.dwg")));
  EXPECT_EQ(markup_edits_fakes.deleted, 0);
  boxes_.answer() = kIdYes;
  delete_markup_edits();
  EXPECT_FALSE(fs::exists(tmp_.file("B/Site_dwg.vtm")));
  EXPECT_FALSE(fs::exists(tmp_.file("B/Site_dwg_vt-markup.dwg")));
  EXPECT_EQ(markup_edits_fakes.deleted, 1);
}

TEST_F(MarkupEditFiles, AFolderThatCannotBeMadeIsReportedAndNothingWritten) {
  ASSERT_EQ(add("Site.DWG"), 0);
  // A plain file takes the place of the outer folder, so make_dir fails on it. The inner folder is
  // then not tried, which is why exactly one message is expected.
  write(tmp_.file("work/~edits"), "a file where the folder should be");
  swap_out_markup_edits();
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(boxes_.requests()[0].caption, "Error");
  EXPECT_EQ(boxes_.requests()[0].text.rfind("Unable to create Edits folder:\n\n", 0), 0u);
  EXPECT_NE(boxes_.requests()[0].text.find("Markup Edits not saved."), std::string::npos);
  EXPECT_TRUE(dxfwrite_fakes.written.empty());
}

TEST_F(MarkupEditFiles, ASwappedOutDrawingsCopyIsSavedOverItsEditsOnClose) {
  ASSERT_EQ(add("Site.DWG"), 0);
  // With -1 the edits belong beside the drawing, and the kept copy goes into a subfolder that is
  // literally named -1.
  markup_edits_fakes.folder_index = -1;
  dxfwrite_fakes.content = "swapped edits";
  swap_out_markup_edits();
  EXPECT_EQ(read(tmp_.file("work/~edits/-1/Site_dwg.vtm")), "swapped edits");
  // Opening a second drawing makes Site.DWG no longer current, so the close takes the path that
  // copies instead of writing.
  ASSERT_EQ(add("other.dwg"), 0);
  // Known old content tells a discarded save from a copied one.
  write(tmp_.file("Site_dwg.vtm"), "old edits");

  // Discard writes nothing; Save copies the kept copy over the edits file.
  QString shown;
  // Named variables are needed because every parameter is a non-const reference. Layout index -1
  // gives an empty layout name, and with a layout count of 1 the dialog shows the file name alone.
  int32_t slot = session_list.hist_slot[1], one = 1, model = -1, layouts = 1, answer = 1;
  when_modal_shown([&](QWidget* d) {
    shown = qobject_cast<QLabel*>(dialog_item(d, 211))->text();
    EXPECT_FALSE(dialog_item(d, 5096)->isVisible());
    // Button 5095 ends the dialog with 2, which save_edits_on_close hands back without touching a
    // file.
    click(d, 5095);
  });
  save_edits_on_close(slot, one, model, layouts, answer);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(shown, "Site.DWG");
  EXPECT_EQ(read(tmp_.file("Site_dwg.vtm")), "old edits");
  when_modal_shown([](QWidget* d) { click(d, 5094); });
  save_edits_on_close(slot, one, model, layouts, answer);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(read(tmp_.file("Site_dwg.vtm")), "swapped edits");
  EXPECT_TRUE(saved_text_shown());
  // Position 1 is the drawing's place in the session list; the current-drawing mark -1 would be
  // wrong here.
  EXPECT_EQ(markup_edits_fakes.saved_positions, std::vector<int32_t>{1});
  EXPECT_TRUE(dxfwrite_fakes.written.size() == 1) << "the copy, not a new write";
}

// Three closes of the same drawing: a save that works, one whose write fails, and a cancel. The
// last two must give the same answer, since both keep the drawing open.
TEST_F(MarkupEditFiles, SaveOnCloseOfTheCurrentDrawingWritesAndAFailureKeepsItOpen) {
  ASSERT_EQ(add("Site.DWG"), 0);
  markup_edits_fakes.folder_index = -1;
  // The slot is that of the current drawing, so the edits are written directly and no swapped-out
  // copy is needed.
  int32_t slot = IDX_CUR_HIST(), one = 1, model = -1, layouts = 1, answer = 1;
  when_modal_shown([](QWidget* d) { click(d, 5094); });
  save_edits_on_close(slot, one, model, layouts, answer);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(read(tmp_.file("Site_dwg.vtm")), "edits");

  dxfwrite_fakes.fail = true;
  // The first save left its position here; without clearing, the check that a failed save flags
  // nothing could not hold.
  markup_edits_fakes.saved_positions.clear();
  when_modal_shown([](QWidget* d) { click(d, 5094); });
  save_edits_on_close(slot, one, model, layouts, answer);
  EXPECT_EQ(answer, -1) << "the close is cancelled, so the mark-ups are not lost";
  EXPECT_TRUE(markup_edits_fakes.saved_positions.empty());

  when_modal_shown([](QWidget* d) { click(d, 2); });
  save_edits_on_close(slot, one, model, layouts, answer);
  EXPECT_EQ(answer, -1);
}

}  // namespace

namespace {

// Takes over the whole set-up of MarkupEditFiles under a suite name of its own.
class MarkupExport : public MarkupEditFiles {};

TEST_F(MarkupExport, ExportsToTheChosenFileAndCancelWritesNothing) {
  ASSERT_EQ(add("Site.DWG"), 0);
  fs::create_directories(tmp_.file("x"));
  // Sets the folder the file dialog should start in; the proposed name is then the drawing's title
  // with .vtmx in that folder.
  ASSERT_TRUE(profile_write(user_ini_path(), "SaveEditsFolders", "ImportExportFolder", tmp_.file("x").c_str()));
  QString proposed;
  when_modal_shown([&proposed](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    proposed = d->selectedFiles().value(0);
    // Rejecting stands for Cancel: no write and no status text may follow.
    d->reject();
  });
  markup_export_command();
  EXPECT_EQ(proposed.toStdString(), tmp_.file("x/Site.vtmx"));
  EXPECT_TRUE(dxfwrite_fakes.written.empty());
  EXPECT_FALSE(saved_text_shown());

  fs::create_directories(tmp_.file("y"));
  const std::string chosen = tmp_.file("y/mine.vtmx");
  when_modal_shown([chosen](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    d->selectFile(QString::fromStdString(chosen));
    // accept is protected in QFileDialog but public in QDialog, hence the cast. The call is
    // virtual, so the file dialog's own version still runs.
    static_cast<QDialog*>(d)->accept();
  });
  markup_export_command();
  EXPECT_EQ(read(chosen), "edits");
  EXPECT_TRUE(saved_text_shown());
  // The remembered folder moves from x to that of the chosen file, stored without a final slash.
  EXPECT_EQ(profile_read(user_ini_path(), "SaveEditsFolders", "ImportExportFolder").value_or(""), tmp_.file("y"));
}

TEST_F(MarkupExport, DrawingInfoGivesTheFileLinesAndThePageLine) {
  ASSERT_EQ(add("Site.DWG"), 0);
  // Five bytes, the size expected both in the returned number and in the fourth line.
  write(tmp_.file("Site.DWG"), "12345");
  int32_t markups = 1, size = 0;
  drawing_file_info(markups, size);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(get_cstring(1), "Drawing Name:       Site.DWG");
  EXPECT_EQ(get_cstring(2), "Location:           " + tmp_.path() + "/");
  EXPECT_EQ(get_cstring(3), "Markups Folder:     " + tmp_.path() + "/");
  EXPECT_EQ(get_cstring(4), "File Size:          5 bytes");
  // Turns off the markups line and, with the file removed below, the size line. Both slots must
  // come back empty instead of keeping the text of the first call.
  markups = 0;
  std::filesystem::remove(tmp_.file("Site.DWG"));
  drawing_file_info(markups, size);
  EXPECT_EQ(get_cstring(3), "");
  EXPECT_EQ(get_cstring(4), "") << "no size line for a missing file";
  EXPECT_EQ(format_page_count(2, 7), "Page            2/7");
}

}  // namespace
