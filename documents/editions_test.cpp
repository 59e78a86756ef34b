// The session fixture comes before Qt, whose "slots" keyword it uses as a name.
#include "documents/testing/session_fixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "database/layer_table.h"
#include "database/upcalls.h"
#include "display/upcalls.h"
#include "documents/editions.h"
#include "documents/fakes/edition_fakes.h"
#include "documents/menu_commands.h"
#include "graphics/fakes/input_fakes.h"
#include "graphics/upcalls.h"
#include "import/fakes/upcall_fakes.h"
#include "runtime/ini.h"
#include "runtime/testing/trace_capture.h"
#include "views/view_state.h"

namespace {

// Sends edition commands through edition_command and checks what they leave behind: the calls
// recorded in edition_fakes and engine state such as the line-types switch, the chosen grey level
// and the current layer. The helper run() picks the edition, empties the record and dispatches one
// command, so an expectation after it sees that command's calls alone. Engine state is not reset
// by run(), so later steps in a test build on earlier ones. The point-import test also has to
// schedule its answer to the file dialog before the command, which blocks until the dialog closes.
class EditionTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    edition_fakes = EditionFakes{};
    // Set after the reset above, which would discard it. The grey-level test reads the kept level
    // back from this file.
    edition_fakes.ini_path = tmp_.file("EDITION.ini");
    fill_greys() = FillGreys{};
    // Centring and the line-types switch live outside the fixture, so a test that left them
    // changed would alter the starting state of the next one.
    set_gps_autocentre(0);
    int32_t on = 1;
    set_linetypes_on(on);
  }
  void TearDown() override {
    edition_fakes = EditionFakes{};
    fill_greys() = FillGreys{};
    SessionTest::TearDown();
  }
  // The recorded calls other than the command bracket's.
  static std::vector<std::string> actions() {
    // Drops the entries that surround a command, so "running 1", "export_qa_coords", "running 0"
    // comes back as just "export_qa_coords". Tests about the bracket itself read
    // edition_fakes.calls directly.
    std::vector<std::string> out;
    for (const std::string& c : edition_fakes.calls)
      if (c != "running 1" && c != "running 0" && c != "repost") out.push_back(c);
    return out;
  }
  static void run(int32_t edition, int32_t id) {
    edition_fakes.edition = edition;
    // Emptied before the dispatch, so calls made while a test prepares its state do not count.
    edition_fakes.calls.clear();
    edition_command(id);
  }
};

using Calls = std::vector<std::string>;

TEST_F(EditionTest, EveryCommandRunsAsAnEngineCommandAndPostsAWaitingOneAfterwards) {
  run(kEditionTosvela, 503);
  EXPECT_EQ(edition_fakes.calls, (Calls{"running 1", "export_qa_coords", "running 0"}));
  // A command that arrived meanwhile is posted again; without an edition
  // nothing else runs.
  fake_input_world().command_interrupt = 1;
  run(0, 501);
  // Put back at once, because run() does not reset it and a later command would record a repost as
  // well.
  fake_input_world().command_interrupt = 0;
  EXPECT_EQ(edition_fakes.calls, (Calls{"running 1", "running 0", "repost"}));
}

TEST_F(EditionTest, GpsConnectsDisconnectsAndTogglesCentring) {
  run(kEditionGps, 501);
  // The record gives the first item of a group, its last item and the one that gets the mark: of
  // 501 to 502, item 501.
  EXPECT_EQ(actions(), (Calls{"check 501 502 501"}));
  EXPECT_EQ(XJZPAR.gps_status, 1);
  run(kEditionGps, 502);
  EXPECT_EQ(actions(), (Calls{"check 501 502 502"}));
  EXPECT_EQ(XJZPAR.gps_status, 0);

  // 503 twice comes back to the first state; the item and the engine follow.
  run(kEditionGps, 503);
  EXPECT_EQ(gps_auto_centring(), 1);
  EXPECT_EQ(XJZPAR.gps_autocen, 1);
  // Here the item is given by its offset from 501, so command 503 appears as 2, and the last
  // number is the checked state.
  EXPECT_EQ(actions(), (Calls{"check 2 2 1"}));
  // The hold is set while centring is on, so that the next toggle has something to end.
  set_gps_hold(1);
  run(kEditionGps, 503);
  EXPECT_EQ(gps_auto_centring(), 0);
  EXPECT_EQ(XJZPAR.gps_autocen, 0);
  EXPECT_EQ(gps_hold(), 0);  // switching centring off ends the hold
  EXPECT_EQ(actions(), (Calls{"check 2 2 0"}));

  // The two toggles above left centring off, so this call switches it on and the second one meets
  // it already on.
  set_gps_autocentre(1);
  set_gps_hold(1);
  set_gps_autocentre(1);  // on again: the hold stays
  EXPECT_EQ(gps_hold(), 1);
}

TEST_F(EditionTest, GreyLevelsAreKeptAsLastAndMarked) {
  // The level is the command's distance from the first item of the edition's group. So 505 means
  // level 1 where the group starts at 504, but level 2 in MURDAX_FILL, whose group starts at 503.
  const struct {
    int32_t edition, id, level;
    const char* mark;
  } cases[] = {{kEditionMurdax, 504, 0, "check 504 506 504"},
               {kEditionMurdax, 506, 2, "check 504 506 506"},
               {kEditionMurdaxCoords, 505, 1, "check 504 506 505"},
               {kEditionMurdaxFill, 503, 0, "check 503 505 503"},
               {kEditionMurdaxFill, 505, 2, "check 503 505 505"}};
  for (const auto& c : cases) {
    run(c.edition, c.id);
    EXPECT_EQ(actions(), (Calls{c.mark})) << c.id;
    EXPECT_EQ(fill_greys().chosen, c.level);
    // The ini reader works on a selected file and section, so both are chosen before the read. The
    // default of -1 is no level and makes a missing entry fail the check.
    ini_set_file(edition_fakes.ini_path.c_str());
    ini_set_section("Grays");
    EXPECT_EQ(ini_get_int("last", -1), c.level) << c.id;
  }
  // The menu-state update puts the mark on the kept level.
  fill_greys().chosen = 1;
  edition_fakes.calls.clear();
  edition_fakes.edition = kEditionMurdax;
  show_grey_level_buttons();
  edition_fakes.edition = kEditionMurdaxFill;
  show_grey_level_buttons();
  // The GPS edition has no grey-level group, so this third call must add nothing to the two marks
  // expected below. With level 1 those are 504 + 1 = 505 and 503 + 1 = 504.
  edition_fakes.edition = kEditionGps;
  show_grey_level_buttons();
  EXPECT_EQ(edition_fakes.calls, (Calls{"check 504 506 505", "check 503 505 504"}));
}

TEST_F(EditionTest, TheLineTypesToggleChecksItsItemWhileLinesAreSolid) {
  // SetUp left line types on, so the first toggle turns them off and checks the item: the mark is
  // the inverse of the switch.
  run(kEditionMurdax, 502);
  EXPECT_EQ(inq_linetypes_on(), 0);
  EXPECT_EQ(actions(), (Calls{"check 1 1 1"}));
  run(kEditionMurdax, 502);
  EXPECT_EQ(inq_linetypes_on(), 1);
  EXPECT_EQ(actions(), (Calls{"check 1 1 0"}));
  run(kEditionMurdaxFill, 501);
  EXPECT_EQ(inq_linetypes_on(), 0);
  EXPECT_EQ(actions(), (Calls{"check 0 0 1"}));

  // A drawing's header value sets the switch and the edition's item.
  edition_fakes.calls.clear();
  // The edition is still MURDAX_FILL from the last run, so its item at offset 0 loses the mark
  // when line types come on.
  int32_t on = 1;
  set_linetypes_on(on);
  EXPECT_EQ(inq_linetypes_on(), 1);
  EXPECT_EQ(edition_fakes.calls, (Calls{"check 0 0 0"}));
  // This edition has no line-types item: the switch must change without a menu call.
  edition_fakes.edition = kEditionTosvela;
  edition_fakes.calls.clear();
  on = 0;
  set_linetypes_on(on);
  EXPECT_EQ(inq_linetypes_on(), 0);
  EXPECT_TRUE(edition_fakes.calls.empty());
}

TEST_F(EditionTest, CoordinateExportsAndFillsReachTheirSubsystems) {
  run(kEditionMurdax, 501);
  EXPECT_EQ(actions(), (Calls{"export_qa_coords"}));
  run(kEditionMurdaxCoords, 501);
  EXPECT_EQ(actions(), (Calls{"export_qa_coords"}));
  // The fill without a raster image ends at once and marks nothing.
  run(kEditionMurdax, 503);
  run(kEditionMurdaxFill, 502);
  EXPECT_TRUE(actions().empty());
  EXPECT_EQ(is_tosvela_edition(), 0);
  edition_fakes.edition = kEditionTosvela;
  EXPECT_EQ(is_tosvela_edition(), 1);
}

// Chooses a file in the point-import dialog once it is open (or cancels it
// with an empty name).
void choose_in_open_dialog(const std::string& path) {
  // The dialog runs its own event loop inside the command, so only something already scheduled can
  // answer it. The timer has no parent and disposes of itself after the first match, with
  // deleteLater because its own timeout handler is still running.
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, path] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog || !dialog->isVisible() || dialog->objectName() != QStringLiteral("vt_open_dialog")) continue;
      poll->stop();
      poll->deleteLater();
      if (path.empty()) {
        dialog->reject();
      } else {
        dialog->selectFile(QString::fromStdString(path));
        // QFileDialog declares accept as protected while QDialog has it public; the call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
      }
      return;
    }
  });
  poll->start();
}

TEST_F(EditionTest, TosvelaImportsAPointFileOnTheMarkupLayerAsMarkups) {
  const std::string points = tmp_.write("survey.xyz", "1 2 3\n4 5 6\n");
  import_upcall_fakes.log.clear();
  choose_in_open_dialog(points);
  run(kEditionTosvela, 501);
  EXPECT_EQ(actions(), (Calls{"XYZ_IMPORT 0"}));
  EXPECT_EQ(edition_fakes.imported, points);
  // The flag is on while the importer runs and off again once the command has returned, which the
  // next line checks.
  EXPECT_EQ(edition_fakes.import_active_seen, 1);
  EXPECT_EQ(inq_edition_import_active(), 0);
  EXPECT_EQ(markup_layer_exists(), 1);
  EXPECT_EQ(XJLAY0.current_layer, markup_layer_index());
  EXPECT_NE(std::find(import_upcall_fakes.log.begin(), import_upcall_fakes.log.end(), "FLAG_MARKUPS_NEED_SAVE"),
            import_upcall_fakes.log.end());

  // Cancelling the dialog imports nothing and flags nothing.
  import_upcall_fakes.log.clear();
  choose_in_open_dialog("");
  run(kEditionTosvela, 502);
  EXPECT_TRUE(actions().empty());
  EXPECT_EQ(inq_edition_import_active(), 0);
  EXPECT_EQ(std::find(import_upcall_fakes.log.begin(), import_upcall_fakes.log.end(), "FLAG_MARKUPS_NEED_SAVE"),
            import_upcall_fakes.log.end());
}

}  // namespace
