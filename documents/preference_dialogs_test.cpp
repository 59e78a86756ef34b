// The Preferences, Advanced Settings and Drawing Units dialogs, driven
// headless: what OK writes and changes at once, what Cancel puts back, and
// the refused inputs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "display/imaging_settings.h"
#include "documents/fakes/app_fakes.h"
#include "documents/fakes/plotimport_fakes.h"
#include "documents/menu_commands.h"
#include "documents/permissions.h"
#include "documents/preference_dialogs.h"
#include "documents/preferences.h"
#include "documents/upcalls.h"
#include "documents/raster_search_paths.h"
#include "documents/testing/dialog_test.h"
#include "dwgread/reader_settings.h"
#include "dwgread/xref_cache.h"
#include "graphics/kernel.h"
#include "resources/dialogs.h"
#include "runtime/folders.h"
#include "runtime/ini_file.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"

namespace {

// Opens the real dialogs without a user and checks both the settings in memory and the INI files
// they write. The fixture points the INI paths at a temporary folder and resets the shared
// settings and the recording fakes before each test. A test passes one function that opens a
// dialog and another that clicks its controls by id while it is modal; the second has to end with
// a button that closes the dialog, 1 for OK or 2 for Cancel, because the opening call returns only
// then. Checks on controls sit inside that second function, checks on results after it.
class PreferenceDialogs : public DialogTest {
 protected:
  void SetUp() override {
    ensure_qt_app();
    set_main_ini_path(tmp_.file("vistrane.ini"));
    set_user_ini_path(tmp_.file("vtuser.ini"));
    // The reader's dxf6.ini in the work folder.
    set_work_dir(tmp_.path());
    // The advanced dialog loads this key as it opens, so it needs a known starting value.
    ASSERT_TRUE(profile_write(tmp_.file("dxf6.ini"), "DefaultsIn", "UseWeights2000", "1"));
    reset_settings();
    documents_app_fakes.menu_shown = 1;
    // -1 means the menu was not touched; 0 would not do, since removing down to 0 entries is a
    // real outcome.
    documents_app_fakes.recent_built = documents_app_fakes.recent_removed_from = -1;
    documents_app_fakes.quits = 0;
    // -2 rather than -1, because -1 is an index the advanced dialog can pass when it has no units
    // combo.
    g_plot_settings_written_unit = -2;
  }
  void TearDown() override {
    // The temporary folder belongs to this one test, so the global paths must not go on naming it.
    set_main_ini_path("");
    set_user_ini_path("");
    set_work_dir("");
    reset_settings();
  }
  // Every value the dialogs change back at its built-in value (before and
  // after each test, so that no other test sees them changed).
  static void reset_settings() {
    // These are globals shared by the whole test program; assigning fresh objects also resets
    // members that no dialog touches.
    dxfin_settings = DxfInSettings{};
    viewer_prefs = ViewerPrefs{};
    imaging_settings = ImagingSettings{};
    plot_import_settings() = PlotImportSettings{};
    XJMODX = XjModxBlock{};
  }
  std::string user(const char* section, const char* key) {
    // The marker keeps a key that was never written apart from one written with an empty value.
    return profile_read(tmp_.file("vtuser.ini"), section, key).value_or("(none)");
  }
  TempDir tmp_;
};

bool same_prefs(const ViewerPrefs& a, const ViewerPrefs& b) {
  // A value is compared only if it is named here, so a new preference needs its own term before
  // the Cancel test can notice it.
  return a.zoom_cad == b.zoom_cad && a.zoom_bmp == b.zoom_bmp && a.rotate_bmp == b.rotate_bmp &&
         a.rotate_tif == b.rotate_tif && a.tracking == b.tracking && a.axes == b.axes &&
         a.confirm_quit == b.confirm_quit && a.page_orientation == b.page_orientation &&
         a.search_bitmaps == b.search_bitmaps && a.ignore_not_found_xrefs == b.ignore_not_found_xrefs &&
         a.xrefs_cache == b.xrefs_cache && a.use_style_sheet == b.use_style_sheet && a.draw_order == b.draw_order &&
         a.rotate_hpg == b.rotate_hpg && a.rotate_all_pages == b.rotate_all_pages &&
         a.launch_without_asking == b.launch_without_asking && a.recent_files == b.recent_files &&
         a.units_type == b.units_type && a.units_precision == b.units_precision && a.arch_coords == b.arch_coords;
}

TEST_F(PreferenceDialogs, CancelPutsBackEveryValueTheDialogsChanged) {
  // Each of the three dialogs is opened on its own, changed and then cancelled with button 2, and
  // each must leave the values as in this copy.
  const ViewerPrefs before = viewer_prefs;
  // Preferences: several buttons and combos, then the Advanced Settings and
  // the units dialog changed and confirmed, then Cancel on the Preferences.
  EXPECT_EQ(run([] { return preferences_dialog(nullptr); },
                [](QDialog* d) {
                  EXPECT_EQ(d->windowTitle(), "Preferences");
                  click(d, 5153);
                  click(d, 5157);
                  click(d, 5161);
                  click(d, 5160);
                  click(d, 5171);
                  click(d, 5167);
                  click(d, 5174);
                  click(d, 5176);
                  choose(d, 5186, 2);
                  choose(d, 5181, 3);
                  // Checked while the dialog is still open, which proves that the values really
                  // changed and that Cancel has something to put back.
                  EXPECT_EQ(viewer_prefs.zoom_cad, 2) << "a button changes the value in memory at once";
                  EXPECT_EQ(viewer_prefs.rotate_bmp, 2);
                  click(d, 2);
                }),
            2);
  EXPECT_TRUE(same_prefs(viewer_prefs, before));
  EXPECT_EQ(user("Prefs", "ZoomCad"), "(none)") << "Cancel writes nothing";

  EXPECT_EQ(run([] { return advanced_settings_dialog(nullptr); },
                [](QDialog* d) {
                  EXPECT_EQ(d->windowTitle(), "Advanced Settings");
                  // 5001 and 5005 are left out because the dialog hides them.
                  for (int32_t id : {5004, 5002, 5020, 5006, 5007, 5008, 5016, 5017, 5009, 5010, 5015}) click(d, id);
                  choose(d, 4999, 1);
                  choose(d, 4998, 1);
                  // The two text fields and the units combo 4998 are read only at OK, so these
                  // entries must leave no trace after Cancel.
                  get<QLineEdit>(d, 4996)->setText("2");
                  get<QLineEdit>(d, 4997)->setText("3");
                  click(d, 2);
                }),
            2);
  EXPECT_TRUE(same_prefs(viewer_prefs, before));
  // same_prefs covers only ViewerPrefs, so the settings kept in other structures are checked one
  // by one against their built-in values.
  EXPECT_EQ(imaging_settings.greyscale_images, 1);
  EXPECT_EQ(plot_import_settings().ignore_nr, 0);
  EXPECT_EQ(plot_import_settings().keep_white_surface, 1);
  EXPECT_EQ(plot_import_settings().prefer_solid_fill, 0);
  EXPECT_EQ(plot_import_settings().ignore_rotate, 0);
  EXPECT_DOUBLE_EQ(plot_import_settings().scale_factor, 1.0);
  EXPECT_EQ(XJMODX.thick_lines, 0);
  // Still the starting marker, so the plot settings were not written.
  EXPECT_EQ(g_plot_settings_written_unit, -2);

  EXPECT_EQ(run([] { return units_dialog(nullptr); },
                [](QDialog* d) {
                  // Architectural is chosen first because that is what makes the check box 5433
                  // visible.
                  choose(d, 431, 0);
                  choose(d, 433, 2);
                  click(d, 5433);
                  click(d, 2);
                }),
            2);
  EXPECT_TRUE(same_prefs(viewer_prefs, before));
  EXPECT_EQ(user("Units", "Type"), "(none)");
}

TEST_F(PreferenceDialogs, PreferencesOkWritesTheKeysAndSetsTheEngineModes) {
  EXPECT_EQ(run([] { return preferences_dialog(nullptr); },
                [](QDialog* d) {
                  // These three checks pin the built-in values from which the clicks below depart.
                  EXPECT_TRUE(get<QRadioButton>(d, 5152)->isChecked());  // ZoomCad 1
                  EXPECT_TRUE(get<QRadioButton>(d, 5187)->isChecked());  // orientation 3
                  EXPECT_TRUE(get<QCheckBox>(d, 5163)->isChecked());     // menus shown
                  click(d, 5154);
                  click(d, 5161);
                  click(d, 5160);
                  click(d, 5170);
                  click(d, 5165);
                  // Entry 1 of the rotation list is 90 degrees, and that is the number expected in
                  // the file.
                  choose(d, 5180, 1);
                  click(d, 5163);
                  click(d, 1);
                }),
            1);
  EXPECT_EQ(user("display options", "mainmenu"), "off");
  EXPECT_EQ(documents_app_fakes.menu_shown, 0) << "the menu bar goes at once";
  EXPECT_EQ(user("Prefs", "ZoomCad"), "0");
  EXPECT_EQ(user("Prefs", "Axes"), "1");
  EXPECT_EQ(user("Prefs", "Tracking"), "0");
  EXPECT_EQ(user("Print", "initPageOrient"), "1");
  EXPECT_EQ(user("Prefs", "SearchBitmaps"), "2");
  EXPECT_EQ(user("Rotate", "Jpg"), "90");
  // Not changed in this run, yet written: OK writes all of the dialog's keys, not only the changed
  // ones.
  EXPECT_EQ(user("Rotate", "Tif"), "0");
  // The last two checks look at the engine's own block, which shows that OK passes the modes on as
  // well as storing them.
  EXPECT_EQ(XJMODX.axes_mode, 1);
  EXPECT_EQ(XJMODX.tracking, 0);
}

TEST_F(PreferenceDialogs, TooManyRecentFilesKeepTheAdvancedSettingsOpenWithTheReason) {
  bool stayed = false;
  std::string status;
  EXPECT_EQ(run([] { return advanced_settings_dialog(nullptr); },
                [&](QDialog* d) {
                  EXPECT_EQ(get<QLineEdit>(d, 4996)->text(), "5");
                  // One above the limit of 10.
                  get<QLineEdit>(d, 4996)->setText("11");
                  click(d, 1);
                  // Taken inside the function, because the dialog no longer exists once the run
                  // has returned.
                  stayed = d->isVisible();
                  status = get<QLabel>(d, 114)->text().toStdString();
                  // The refused OK left the dialog open, so a Cancel is needed to end the run.
                  click(d, 2);
                }),
            2);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(status, "Number of recent files on File Menu value must be between 0-10");
  EXPECT_EQ(user("RecentlyUsed", "MRU"), "(none)");
}

TEST_F(PreferenceDialogs, AScaleFactorOutsideItsRangeIsDroppedSilently) {
  // Differs from the built-in 1.0, so a fall back to the default would not pass for a kept value.
  plot_import_settings().scale_factor = 2.5;
  // 0 and 0.000009 lie below the least scale of 0.00001, 2e6 lies above the largest of 1e6, and
  // abc is not a number. OK still closes with 1 in each case.
  for (const char* typed : {"0", "2e6", "abc", "0.000009"}) {
    EXPECT_EQ(run([] { return advanced_settings_dialog(nullptr); },
                  [typed](QDialog* d) {
                    EXPECT_EQ(get<QLineEdit>(d, 4997)->text(), "2.5000");
                    get<QLineEdit>(d, 4997)->setText(typed);
                    click(d, 1);
                  }),
              1)
        << typed;
    EXPECT_DOUBLE_EQ(plot_import_settings().scale_factor, 2.5) << typed;
  }
  // The range includes both ends, so these two are stored.
  for (const char* typed : {"0.00001", "1e6"}) {
    run([] { return advanced_settings_dialog(nullptr); },
        [typed](QDialog* d) {
          get<QLineEdit>(d, 4997)->setText(typed);
          click(d, 1);
        });
    EXPECT_DOUBLE_EQ(plot_import_settings().scale_factor, std::stod(typed)) << "a bound is accepted";
    // Back to a value other than the next bound, so that each pass has to store its own.
    plot_import_settings().scale_factor = 2.5;
  }
}

TEST_F(PreferenceDialogs, AdvancedOkWritesThePreferencesAndThePlotSettings) {
  std::string draw_order_note;
  EXPECT_EQ(run([] { return advanced_settings_dialog(nullptr); },
                [&](QDialog* d) {
                  EXPECT_TRUE(get<QWidget>(d, 5005)->isHidden());
                  EXPECT_TRUE(get<QWidget>(d, 5001)->isHidden());
                  // The box is bound inverted: ignore_nr = 0 shows as ticked, and the click below
                  // stores 1.
                  EXPECT_TRUE(get<QCheckBox>(d, 5006)->isChecked()) << "NR separates pages unless ignored";
                  click(d, 5020);
                  // Read straight after the click, because the next check box clears the status
                  // line.
                  draw_order_note = get<QLabel>(d, 114)->text().toStdString();
                  click(d, 5006);
                  click(d, 5015);
                  click(d, 5008);
                  choose(d, 4998, 1);
                  choose(d, 4999, 3);
                  // The lower limit is accepted: 0 is a valid count.
                  get<QLineEdit>(d, 4996)->setText("0");
                  click(d, 1);
                }),
            1);
  // The box for this key was not clicked, so the seeded 1 must survive being loaded and written
  // back.
  EXPECT_EQ(profile_read(tmp_.file("dxf6.ini"), "DefaultsIn", "UseWeights2000").value_or(""), "1");
  // The dialog has no control for this key; OK writes the value the reader settings hold.
  EXPECT_EQ(profile_read(tmp_.file("dxf6.ini"), "DefaultsIn", "PaperSpaceEntities").value_or(""), "1");
  EXPECT_EQ(draw_order_note, "Note:  New DrawOrder method will be activated the next time the software is started");
  EXPECT_EQ(user("Prefs", "Draworder"), "1");
  EXPECT_EQ(user("Prefs", "GrayScaleImages"), "0");
  EXPECT_EQ(user("Prefs", "ThickLines"), "1");
  EXPECT_EQ(user("RecentlyUsed", "MRU"), "0");
  EXPECT_EQ(user("Rotate", "Hpg"), "270");
  EXPECT_EQ(plot_import_settings().ignore_nr, 1);
  // Choosing entry 1, inch, stores about 0.03937 as the factor, and the index itself goes to the
  // plot settings file.
  EXPECT_DOUBLE_EQ(plot_import_settings().units_factor, 1.0 / 25.4);
  EXPECT_EQ(g_plot_settings_written_unit, 1);
  EXPECT_EQ(XJMODX.thick_lines, 1) << "the engine re-reads its plot-line preferences";
}

TEST_F(PreferenceDialogs, FewerRecentFilesRemoveTheirMenuEntriesAndMoreRebuildTheList) {
  viewer_prefs.recent_files = 5;
  const auto set_recent = [](const char* count) {
    // The handler for the inner dialog is registered before the click on 5172, since that click
    // returns only when the inner dialog has closed.
    when_modal_shown([count](QWidget* w) {
      auto* d = qobject_cast<QDialog*>(w);
      when_modal_shown([count](QWidget* inner) {
        auto* a = qobject_cast<QDialog*>(inner);
        get<QLineEdit>(a, 4996)->setText(count);
        click(a, 1);
      });
      click(d, 5172);
      // The outer dialog needs OK too: its Cancel would put the old count back and the menu would
      // not change.
      click(d, 1);
    });
    show_preferences_dialog();
  };
  set_recent("0");
  // From 5 down to 0 the entries from 0 on are removed, and the untouched -1 below shows that no
  // rebuild took place.
  EXPECT_EQ(documents_app_fakes.recent_removed_from, 0);
  EXPECT_EQ(documents_app_fakes.recent_built, -1);
  // The count is now 0 in memory from the first round, so 7 is an increase and the list is
  // rebuilt.
  set_recent("7");
  EXPECT_EQ(documents_app_fakes.recent_built, 7);
}

TEST_F(PreferenceDialogs, UnitsTypeChangesRefillThePrecisionAndOkWritesTheUnits) {
  // The last decimal entry, chosen because the architectural list is too short to hold it.
  viewer_prefs.units_precision = 12;
  EXPECT_EQ(run([] { return units_dialog(nullptr); },
                [](QDialog* d) {
                  EXPECT_EQ(d->windowTitle(), "Drawing Units");
                  EXPECT_EQ(get<QComboBox>(d, 431)->currentText(), "Decimal");
                  EXPECT_EQ(get<QComboBox>(d, 433)->count(), 13);
                  EXPECT_EQ(get<QComboBox>(d, 433)->currentText(), "0.000000000000");
                  // The check box applies to architectural units only and so starts hidden with
                  // decimal.
                  EXPECT_TRUE(get<QCheckBox>(d, 5433)->isHidden());
                  choose(d, 431, 0);
                  EXPECT_FALSE(get<QCheckBox>(d, 5433)->isHidden());
                  EXPECT_EQ(get<QComboBox>(d, 433)->count(), 9);
                  // The finest fraction stands for a decimal precision beyond it.
                  EXPECT_EQ(get<QComboBox>(d, 433)->currentIndex(), 8);
                  EXPECT_EQ(get<QComboBox>(d, 433)->itemText(0), "0'-0\"");
                  EXPECT_EQ(get<QComboBox>(d, 433)->itemText(8), "0'-0 1/256\"");
                  click(d, 5433);
                  click(d, 1);
                }),
            1);
  EXPECT_EQ(user("Units", "Type"), "0");
  EXPECT_EQ(user("Units", "Precision"), "8");
  EXPECT_EQ(user("Units", "ArchCoords"), "1");
  EXPECT_EQ(get_units_type(), 0);

  // Back to decimal keeps the index.
  run([] { return units_dialog(nullptr); },
      [](QDialog* d) {
        // Entry 3 means 1/8 in the architectural list and three decimals in the other; the index
        // is carried over, not the size.
        choose(d, 433, 3);
        choose(d, 431, 1);
        EXPECT_EQ(get<QComboBox>(d, 433)->currentText(), "0.000");
        click(d, 1);
      });
  EXPECT_EQ(user("Units", "Precision"), "3");
}

// Clear cache marks the external-reference cache for rebuilding and Clear
// Search Paths empties the raster search paths, each only after OK.
TEST_F(PreferenceDialogs, TheClearButtonsAskFirst) {
  reset_xref_cache_run();
  reset_dxfbitmap_ini();
  // One search path is seeded so that clearing has something visible to remove.
  ASSERT_TRUE(profile_write(tmp_.file("dxfbitmap.ini"), "SearchPaths", "num", "1"));
  ASSERT_TRUE(profile_write(tmp_.file("dxfbitmap.ini"), "SearchPaths", "1", "/maps"));
  ScopedBoxRecorder boxes;
  const auto press = [](std::initializer_list<int32_t> ids) {
    run([] { return preferences_dialog(nullptr); },
        [ids](QDialog* d) {
          for (int32_t id : ids) click(d, id);
          // The preferences are closed with Cancel in both rounds, so the second also proves that
          // a confirmed clearing is not undone by it.
          click(d, 2);
        });
  };
  // First both questions are refused: they must be asked, and the files must stay as they were.
  boxes.answer() = kIdCancel;
  press({5158, 5159});
  // ASSERT rather than EXPECT, since the lines below index into the list.
  ASSERT_EQ(boxes.requests().size(), 2u);
  EXPECT_EQ(boxes.requests()[0].caption, "Clear Cache");
  EXPECT_EQ(boxes.requests()[1].caption, "Clear Raster Image Search Paths");
  EXPECT_FALSE(profile_read(tmp_.file("dxfxref.ini"), "Xrefs", "regen"));
  EXPECT_EQ(profile_read(tmp_.file("dxfbitmap.ini"), "SearchPaths", "1").value_or(""), "/maps");
  boxes.answer() = kIdOk;
  press({5158, 5159});
  EXPECT_EQ(profile_read(tmp_.file("dxfxref.ini"), "Xrefs", "regen").value_or(""), "1");
  EXPECT_FALSE(profile_read(tmp_.file("dxfbitmap.ini"), "SearchPaths", "1"));
  reset_xref_cache_run();
  reset_dxfbitmap_ini();
}

TEST_F(PreferenceDialogs, QuittingAfterAPermissionChangeClosesThePreferencesFirst) {
  ScopedBoxRecorder boxes;  // "Press OK to exit Vistrane now": OK
  viewer_prefs.zoom_cad = 1;
  when_modal_shown([](QWidget* w) {
    auto* d = qobject_cast<QDialog*>(w);
    click(d, 5153);  // changed, not confirmed: lost with the quit
    // Three dialogs nest here: the preferences, the password and the permissions. Each handler is
    // registered before the click that opens its dialog, because that click does not return until
    // the dialog closes.
    when_modal_shown([](QWidget* pw) {
      auto* p = qobject_cast<QDialog*>(pw);
      qobject_cast<QLineEdit*>(dialog_item(p, 331))->setText("plume");
      when_modal_shown([](QWidget* aw) {
        auto* a = qobject_cast<QDialog*>(aw);
        click(a, 5902);
        click(a, 1);
      });
      click(p, 1);
    });
    click(d, 5179);
  });
  show_preferences_dialog();
  EXPECT_EQ(documents_app_fakes.quits, 1);
  // The permission change is written and kept even though the preferences close as if cancelled.
  EXPECT_EQ(user("Run", "FileSave"), "0");
  // Back from 2 to 1: the pending quit closes the preferences with 2, which restores the copy, and
  // no key is written.
  EXPECT_EQ(viewer_prefs.zoom_cad, 1);
  EXPECT_EQ(user("Prefs", "ZoomCad"), "(none)");
}

}  // namespace
