// The QA dialogs driven headless: the start number and increment asked
// before QA symbols are placed, the renumbering dialog, QA Settings and the
// Symbol Attributes dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/testing/empty_database.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "documents/fakes/app_fakes.h"
#include "documents/testing/dialog_test.h"
#include "inquiry/pen_pickers.h"
#include "markup/attdef_ini.h"
#include "markup/markup_commands.h"
#include "markup/markup_state.h"
#include "markup/qa_attdef.h"
#include "markup/qa_attribs_dialog.h"
#include "markup/qa_attributes.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_numbering.h"
#include "markup/qa_numbering_dialogs.h"
#include "markup/qa_settings.h"
#include "markup/qa_settings_dialog.h"
#include "markup/qa_tags.h"
#include "runtime/dialog_controls.h"
#include "runtime/folders.h"
#include "runtime/string_slots.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "markup/testing/fake_qa_clock.h"

namespace {

// Opens each QA dialog through its own entry function and plays the user in a callback that reads
// controls, types, clicks and finally closes the dialog. The call returns after that, so the
// result code, the global settings and the ini files are checked behind it. Those globals outlive
// a test, so the base fixture resets them before and after each one, and gives every test a fake
// clock and ini files in a temporary folder. The derived fixtures add a list of numbers, a mark-up
// layer or a picked symbol for the dialogs that need them. Controls are addressed by their numeric
// resource ids.
constexpr int32_t kStartField = 299, kIncrement = 5247, kStatus = 114;
const char* const kWrongIncrement = "Error:  Increment must be between 1-1000";


// Counts the modal dialogs that come while it lives and closes each with
// Cancel, so that a dialog that should not come cannot hang a test.
class ModalCounter {
 public:
  // Works because a modal dialog runs its own event loop, in which the timer still fires. Every 10
  // ms the active modal widget is looked up and rejected, so the blocked call returns and count()
  // can be read straight after it. The timer needs the Qt application that SetUp creates.
  ModalCounter() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++count_;
        d->reject();
      }
    });
    timer_.start(10);
  }
  int count() const { return count_; }

 private:
  QTimer timer_;
  int count_ = 0;
};

// Base of all the fixtures here. It supplies the clean state and the small helpers that read and
// fill controls by id.
class QaDialogTest : public DialogTest {
 protected:
  // The application comes first, since no widget can exist without it. The user ini starts as a
  // bare [QA] section, so a test can compare the whole file to show that nothing was written.
  void SetUp() override {
    ensure_qt_app();
    start_empty_database();
    reset_text_store();
    QA = QaBlock{};
    qa_settings = QaSettings{};
    qa_numbering = QaNumbering{};
    qa_renumbering = QaRenumbering{};
    qa_attrib_tables = QaAttribTables{};
    fake_qa_now = 100000;
    // The former clock is kept because the clock is process-wide; TearDown puts it back so that
    // later tests do not run on frozen time.
    old_clock_ = set_qa_clock(&fake_qa_clock);
    reset_qa_state();
    set_user_ini_path(tmp_.write("vtuser.ini", "[QA]\n"));
    documents_app_fakes.black_canvas = 0;
  }
  // Undoes SetUp, with the text store freed before the database is ended, the reverse of the order
  // they were started in. SKETCH is reset here as well, because markup_layer() stores a layer
  // index in it that means nothing in the next database.
  void TearDown() override {
    set_qa_clock(old_clock_);
    free_qa_number_list();
    QA = QaBlock{};
    SKETCH = SketchBlock{};
    qa_settings = QaSettings{};
    qa_numbering = QaNumbering{};
    qa_renumbering = QaRenumbering{};
    qa_attrib_tables = QaAttribTables{};
    documents_app_fakes.black_canvas = 1;
    set_user_ini_path("");
    set_attdef_ini_path("");
    free_text_store();
    end_empty_database();
  }
  // May be called several times in a test: the file is written under the same name, and the tables
  // are cleared before reading so that a table of 3 tags after one of 8 starts from empty.
  void attdef(const std::string& text) {
    set_attdef_ini_path(tmp_.write("attdef.ini", text));
    clear_qa_attrib_tables();
    READ_QA_TAGS_FROM_ATTDEF_INI();
  }
  // Serves line edits and editable combo boxes alike; an id that is neither is passed over
  // silently, so a wrong id shows up in a later expectation. The text is replaced as a whole, not
  // typed key by key.
  static void type(QDialog* d, int32_t id, const std::string& text) {
    if (auto* e = qobject_cast<QLineEdit*>(dialog_item(d, id)))
      e->setText(QString::fromStdString(text));
    else if (auto* c = qobject_cast<QComboBox*>(dialog_item(d, id)))
      c->setEditText(QString::fromStdString(text));
  }
  static std::vector<std::string> items(QDialog* d, int32_t id) {
    std::vector<std::string> texts;
    if (auto* c = get<QComboBox>(d, id))
      for (int i = 0; i < c->count(); ++i) texts.push_back(c->itemText(i).toStdString());
    return texts;
  }
  static std::string text(QDialog* d, int32_t id) { return dlg_get_text(d, id); }
  // A missing control counts as disabled, so a false answer does not by itself show that the
  // control exists.
  static bool enabled(QDialog* d, int32_t id) { return dialog_item(d, id) != nullptr && dialog_item(d, id)->isEnabled(); }
  std::string user_ini() const { return tmp_.read("vtuser.ini"); }
  // Returns the answer of ask_qa_start_number once act has closed the dialog. The answer starts at
  // -1, which neither OK (1) nor Cancel (0) gives, so a result that was not set is noticed. The
  // local copy f is needed because the function takes its argument by reference.
  static int32_t start_number(int32_t force, const std::function<void(QDialog*)>& act) {
    return run(
        [force] {
          int32_t f = force, result = -1;
          ask_qa_start_number(f, result);
          return result;
        },
        act);
  }
  TempDir tmp_;
  QaClock old_clock_ = nullptr;
};

using Texts = std::vector<std::string>;

// ---- Start number ----

TEST_F(QaDialogTest, TheStartFieldAndIncrementAreTakenOnOk) {
  qa_settings.ask_start = 1;
  const int32_t result = start_number(0, [](QDialog* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "QA Start number / Increment");
    EXPECT_EQ(text(d, 5245), "Start number");
    EXPECT_EQ(text(d, kStartField), "1");
    // The typed text is split into the prefix "P" and the number 10. The increment does not touch
    // the first number: the next text is still "P10", not "P15".
    type(d, kStartField, "P10");
    type(d, kIncrement, "5");
    click(d, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(qa_numbering.next, 10);
  EXPECT_EQ(qa_numbering.prefix, "P");
  EXPECT_EQ(qa_settings.increment, 5);
  EXPECT_NE(user_ini().find("QANumIncr=5"), std::string::npos);
  EXPECT_EQ(next_qa_number_text(), "P10");
}

TEST_F(QaDialogTest, AWrongIncrementKeepsTheDialogOpen) {
  qa_settings.ask_start = 1;
  const int32_t result = start_number(0, [](QDialog* d) {
    // 0 and 1001 lie just outside the range 1-1000, and "x" is no number at all; 1000 below is the
    // highest value accepted.
    for (const char* wrong : {"0", "1001", "x"}) {
      // Without this the message left by the previous wrong value would satisfy the check for the
      // next one.
      dlg_clear_text(d, kStatus);
      type(d, kIncrement, wrong);
      click(d, 1);
      EXPECT_TRUE(d->isVisible()) << wrong;
      EXPECT_EQ(text(d, kStatus), kWrongIncrement) << wrong;
    }
    type(d, kIncrement, "1000");
    click(d, 1);
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(qa_settings.increment, 1000);
}

// The current increment is merged into the fixed choices 1, 5 and 10: 7 goes between 5 and 10, 25
// goes to the end, and 5 is not listed twice. An increment of 0 adds nothing and selects 1.
TEST_F(QaDialogTest, TheIncrementListHoldsTheIncrementInOrder) {
  struct Case {
    int32_t increment;
    Texts items;
    const char* selected;
  };
  const Case cases[] = {{7, {"1", "5", "7", "10"}, "7"}, {25, {"1", "5", "10", "25"}, "25"},
                        {5, {"1", "5", "10"}, "5"},      {0, {"1", "5", "10"}, "1"}};
  for (const Case& c : cases) {
    qa_settings.ask_start = 1;
    qa_settings.increment = c.increment;
    // Force 1 asks for the dialog whatever the settings say, and Cancel closes it so that no case
    // changes the increment of the next.
    start_number(1, [&c](QDialog* d) {
      EXPECT_EQ(items(d, kIncrement), c.items) << c.increment;
      EXPECT_EQ(text(d, kIncrement), c.selected) << c.increment;
      click(d, 2);
    });
  }
}

// Both fields are edited before Cancel, so 12 and 3 coming back shows that neither 40 nor 7 was
// kept.
TEST_F(QaDialogTest, CancelPutsTheNumberAndIncrementBack) {
  qa_settings.ask_start = 1;
  qa_numbering.next = 12;
  qa_settings.increment = 3;
  const int32_t result = start_number(0, [](QDialog* d) {
    EXPECT_EQ(text(d, kStartField), "12");
    type(d, kStartField, "40");
    type(d, kIncrement, "7");
    click(d, 2);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(qa_numbering.next, 12);
  EXPECT_EQ(qa_settings.increment, 3);
}

// Any one of three reasons is enough to ask: the setting, the force argument, or an idle time
// above the time-out. The limit itself does not count: with a time-out of 60 seconds, 60 idle
// seconds ask nothing and 61 do. When nothing is asked the answer is 1, so placing can go on.
TEST_F(QaDialogTest, TheStartNumberIsAskedWhenAskedForOrAfterTheTimeOut) {
  struct Case {
    int32_t always, force;
    std::time_t idle;  // seconds since the last QA activity
    int dialogs;
  };
  const Case cases[] = {{0, 0, 10, 0}, {0, 0, 60, 0}, {0, 0, 61, 1}, {0, 1, 10, 1}, {1, 0, 10, 1}};
  for (const Case& c : cases) {
    qa_settings.ask_start = c.always;
    qa_settings.reask_timeout = 60;
    fake_qa_now = 100000;
    // Stamps the activity at the fake time 100000; moving the clock on afterwards makes the idle
    // time exactly c.idle. Advancing it first would leave an idle time of 0.
    touch_qa_time();
    fake_qa_now += c.idle;
    ModalCounter counter;
    int32_t force = c.force, result = -1;
    ask_qa_start_number(force, result);
    EXPECT_EQ(counter.count(), c.dialogs) << c.always << c.force << " " << c.idle;
    EXPECT_EQ(result, c.dialogs == 0 ? 1 : 0) << "a dialog closed without OK answers 0";
  }
  // The last case left an activity stamp just 10 seconds old, well within the time-out, so the
  // dialog that follows is due to the reset alone.
  reset_qa_state();  // a cleared drawing
  qa_settings.ask_start = 0;
  ModalCounter counter;
  int32_t force = 0, result = -1;
  ask_qa_start_number(force, result);
  EXPECT_EQ(counter.count(), 1) << "the first placement after a clear asks";
}

// ---- Renumbering ----

class QaRenumberDialogTest : public QaDialogTest {
 protected:
  // Builds the list without going through GET_QA_NUMS_LIST, so no symbols are needed.
  // GET_QANUM_STRING has to run before add_qa_number for the same entity, as it does there: the
  // text is not an argument of add_qa_number. Every entry gets symbol size 8.
  void list_of(const Texts& texts) {
    clear_qa_number_list();
    for (const std::string& t : texts) {
      int32_t n = build::symbol(kCodeText, t);
      GET_QANUM_STRING(n);
      double size = 8;
      add_qa_number(n, size);
    }
  }
  // Gives 1 for OK and 2 for Cancel; 2 is the value on which QA_RENUMBER stops without changing
  // anything.
  static int32_t renumber(const std::function<void(QDialog*)>& act) {
    return run(
        [] {
          int32_t result = 0;
          ask_renumber_sequence(result);
          return result;
        },
        act);
  }
};

// The method matters when a number has a dot followed by a digit, as 4.1 has. In that case the
// dialog with the two radio buttons comes, 5791 for method 0 and 5792 for method 1; otherwise the
// plain one is shown.
TEST_F(QaRenumberDialogTest, TheMethodIsAskedOnlyWhenANumberHasSubitems) {
  list_of({"1", "4.1", "4.2"});
  qa_settings.renum_method = 0;
  EXPECT_EQ(renumber([](QDialog* d) {
              EXPECT_EQ(d->windowTitle().toStdString(), "QA Start number / Increment");
              ASSERT_NE(dialog_item(d, 5792), nullptr);
              EXPECT_TRUE(get<QRadioButton>(d, 5791)->isChecked());
              EXPECT_EQ(text(d, 5794), "1,  4.1,  4.3  -->  1,  2.1,  2.2");
              click(d, 5792);
              click(d, 1);
            }),
            1);
  EXPECT_EQ(qa_settings.renum_method, 1);
  EXPECT_NE(user_ini().find("RenumMethod=1"), std::string::npos);

  // The saved method is now 1. Choosing method 0 and cancelling must leave it at 1, in contrast to
  // the OK above.
  EXPECT_EQ(renumber([](QDialog* d) {
              click(d, 5791);
              click(d, 2);
            }),
            2);
  EXPECT_EQ(qa_settings.renum_method, 1) << "Cancel restores the method";

  // "1.x" has a dot but no digit behind it, so it does not count as a subitem and the radio
  // buttons are absent.
  list_of({"1", "4", "1.x"});
  EXPECT_EQ(renumber([](QDialog* d) {
              EXPECT_EQ(dialog_item(d, 5791), nullptr) << "no dot followed by a digit: dialog 5244";
              click(d, 2);
            }),
            2);
}

// The dialog just collects the new numbering; the list is rewritten by the calls after it. Typing
// "P1" replaces the prefix "Q" set beforehand and gives start 1.
TEST_F(QaRenumberDialogTest, TheNewStartAndIncrementAreApplied) {
  list_of({"P2", "P10", "P9"});
  qa_numbering.prefix = "Q";
  EXPECT_EQ(renumber([](QDialog* d) {
              EXPECT_EQ(text(d, kStartField), "1");
              type(d, kStartField, "P1");
              type(d, kIncrement, "2");
              click(d, 1);
            }),
            1);
  EXPECT_EQ(qa_renumbering.start, 1);
  EXPECT_EQ(qa_renumbering.increment, 2);
  EXPECT_EQ(qa_numbering.prefix, "P");
  // Same order as in QA_RENUMBER: numbers are handed out along the list, so it is sorted first.
  // With start 1 and increment 2 the three entries become 1, 3 and 5, each with the prefix P.
  sort_qa_number_list();
  renumber_qa_list();
  Texts texts;
  for (const QaNumberEntry& e : qa_number_list()) texts.push_back(e.text);
  EXPECT_EQ(texts, (Texts{"P1", "P3", "P5"}));

  // With letters in use the start field opens on the letter "A". Typing a digit instead turns the
  // letters off, and switched_to_plain records that this happened.
  list_of({"C", "A"});
  qa_settings.alpha = 1;
  qa_settings.alpha_start = "A";
  EXPECT_EQ(renumber([](QDialog* d) {
              EXPECT_EQ(text(d, kStartField), "A");
              type(d, kStartField, "3");
              click(d, 1);
            }),
            1);
  EXPECT_EQ(qa_renumbering.switched_to_plain, 1);
  EXPECT_EQ(qa_settings.alpha, 0);
  EXPECT_EQ(qa_renumbering.start, 3);
}

// ---- QA Settings ----

class QaSettingsDialogTest : public QaDialogTest {
 protected:
  // Returns the code the settings dialog closed with, which is 2 for Cancel. The dialog is opened
  // without a parent window.
  static int32_t settings(const std::function<void(QDialog*)>& act) {
    return run([] { return qa_settings_dlg(nullptr); }, act);
  }
  // Must run before a symbol is placed on the mark-up layer, since the placing reads its index
  // from SKETCH.markup_layer. The value -1 in keep is passed for the three layer properties the
  // test does not care about.
  static void markup_layer() {
    FixedText<kLayerNameLength> name("_MARKUP");
    int32_t idx = 0, keep = -1, on = 1, unlocked = 0;
    ADD_CHANGE_LAYER(idx, name, keep, keep, keep, on, unlocked);
    SKETCH.markup_layer = idx;
  }
};

// Two pairs of controls depend on each other. Auto size (5482) enables the adjustment list 5239
// and disables the fixed size 312, and 5483 does the reverse; 5493 is enabled while 5486 is
// checked. The start field shows prefix and number joined, "P" and 7 as "P7".
TEST_F(QaSettingsDialogTest, ControlsShowTheSettingsAndEnableAsTheyAreChosen) {
  qa_settings.size = 2.5;
  qa_settings.size_adjust = 2;
  qa_numbering.prefix = "P";
  qa_numbering.next = 7;
  settings([](QDialog* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "QA Settings");
    EXPECT_EQ(text(d, 5482), "Auto size");
    EXPECT_EQ(text(d, 500), "Leader");
    EXPECT_EQ(text(d, 312), "2.5000");
    EXPECT_EQ(items(d, 5239), (Texts{"Small", "Medium", "Large"}));
    EXPECT_EQ(text(d, 5239), "Large");
    EXPECT_EQ(text(d, kStartField), "P7");
    EXPECT_TRUE(get<QRadioButton>(d, 5482)->isChecked());
    EXPECT_TRUE(enabled(d, 5239));
    EXPECT_FALSE(enabled(d, 312));
    click(d, 5483);
    EXPECT_FALSE(enabled(d, 5239));
    EXPECT_TRUE(enabled(d, 312));
    EXPECT_FALSE(enabled(d, 5493)) << "capture needs attached attributes";
    click(d, 5486);
    EXPECT_TRUE(enabled(d, 5493));
    click(d, 5486);
    EXPECT_FALSE(enabled(d, 5493));
    EXPECT_TRUE(get<QRadioButton>(d, 5499)->isChecked());
    click(d, 2);
  });
}

// The check boxes are toggled from their defaults, so one click turns the leader and the header
// off but the separator and the attached attributes on. Clicks that enable a control come before
// its use: 5483 before the size field, 5486 before 5493.
TEST_F(QaSettingsDialogTest, OkWritesSectionQa) {
  settings([](QDialog* d) {
    click(d, 5483);
    type(d, 312, "3.75");
    click(d, 500);
    click(d, 5485);
    click(d, 5486);
    click(d, 5493);
    click(d, 5492);
    click(d, 5500);
    choose(d, 523, 4);
    choose(d, 5239, 0);
    click(d, 1);
  });
  const QaSettings& s = qa_settings;
  EXPECT_EQ(s.size_auto, 0);
  EXPECT_DOUBLE_EQ(s.size, 3.75);
  EXPECT_EQ(s.leader, 0);
  EXPECT_EQ(s.ask_start, 1);
  EXPECT_EQ(s.attach, 1);
  EXPECT_EQ(s.capture_dimval, 1);
  EXPECT_EQ(s.header, 0);
  EXPECT_EQ(s.separator, 1);
  EXPECT_EQ(s.size_adjust, 0);
  EXPECT_EQ(s.working_pen, picker_colour_number(4));
  EXPECT_EQ(s.pen, s.working_pen) << "the working pen became the active one";
  EXPECT_EQ(QA.pen, s.pen) << "and the engine has it";
  // The ini text is compared literally, so the number format counts too: the size is written with
  // six decimals, although the dialog shows four.
  const std::string ini = user_ini();
  for (const std::string key :
       {"QASymSizeAuto=0", "QASymSizeAutoAdjust=0", "QASymSize=3.750000", "QASymLeader=0", "CaptureDimval=1",
        "QASymAskStartNumber=1", "AttachAttribs=1", "Separator=1", "AttribsHeader=0", "QANumIncr=1"})
    EXPECT_NE(ini.find(key), std::string::npos) << key << "\n" << ini;
  EXPECT_NE(ini.find("Pen=" + std::to_string(s.pen)), std::string::npos);
}

// Each case starts at 8.0, so 8.0 afterwards means that the entry was refused. 0.00001 and 1000000
// are refused while 0.00002 and 999999 are taken; text that is no number and a negative size leave
// the old size as well.
TEST_F(QaSettingsDialogTest, AFixedSizeOutOfRangeLeavesTheSize) {
  const std::pair<const char*, double> cases[] = {
      {"0.00001", 8.0}, {"1000000", 8.0}, {"size", 8.0}, {"-2", 8.0}, {"0.00002", 0.00002}, {"999999", 999999.0}};
  for (const auto& [typed, size] : cases) {
    qa_settings.size = 8.0;
    settings([typed = typed](QDialog* d) {
      click(d, 5483);
      type(d, 312, typed);
      click(d, 1);
    });
    EXPECT_DOUBLE_EQ(qa_settings.size, size) << typed;
  }
}

// Changes nearly every control first, so that a value missing from what Cancel restores shows up.
// Comparing the whole user ini with its starting text covers keys that are not named here.
TEST_F(QaSettingsDialogTest, CancelPutsEveryValueBack) {
  qa_settings.working_pen = qa_settings.pen = 3;
  const QaSettings before = qa_settings;
  qa_numbering.next = 4;
  EXPECT_EQ(settings([](QDialog* d) {
              click(d, 5483);
              click(d, 500);
              click(d, 5485);
              click(d, 5486);
              click(d, 5492);
              click(d, 5500);
              choose(d, 523, 9);
              type(d, kStartField, "90");
              click(d, 2);
            }),
            2);
  const QaSettings& s = qa_settings;
  EXPECT_EQ(s.size_auto, before.size_auto);
  EXPECT_EQ(s.leader, before.leader);
  EXPECT_EQ(s.ask_start, before.ask_start);
  EXPECT_EQ(s.attach, before.attach);
  EXPECT_EQ(s.header, before.header);
  EXPECT_EQ(s.separator, before.separator);
  EXPECT_EQ(s.working_pen, 3);
  EXPECT_EQ(qa_numbering.next, 4);
  EXPECT_EQ(user_ini(), "[QA]\n") << "nothing written";
}

// OK with another table rewrites the Table entry in attdef.ini and reads the tags again, which
// takes the tag count from 1 to 2. Once a QA symbol stands on the mark-up layer the list is
// disabled, and a choice forced on it is ignored.
TEST_F(QaSettingsDialogTest, TheTableListChoosesTheTableUntilTheDrawingHasQaSymbols) {
  attdef("[QAAttribs]\nTable=Inspection\n[Tables]\nnum=2\n1=Inspection\n2=Parts\n"
         "[Inspection]\nnum=1\n1=Description\n[Parts]\nnum=2\n1=Material\n2=Size\n");
  ASSERT_EQ(IGET_NUM_USER_TAGS(), 1);
  settings([](QDialog* d) {
    EXPECT_EQ(items(d, 273), (Texts{"Inspection", "Parts"}));
    EXPECT_EQ(text(d, 273), "Inspection");
    EXPECT_TRUE(enabled(d, 273));
    choose(d, 273, 1);
    click(d, 1);
  });
  EXPECT_NE(tmp_.read("attdef.ini").find("Table=Parts"), std::string::npos);
  EXPECT_EQ(IGET_NUM_USER_TAGS(), 2) << "the chosen table's tags were read";
  // User tags start at position 7, so 7 asks for the first one, and its name is fetched from
  // string slot 1.
  int32_t first = 7;
  GET_USER_TAG(first);
  EXPECT_EQ(get_cstring(1), "Material");

  markup_layer();
  build::placed_symbol("QASYM8|", {.code = kCodeInsert, .layer = SKETCH.markup_layer, .height = 2.5, .width = 2.5});
  settings([](QDialog* d) {
    EXPECT_FALSE(enabled(d, 273));
    choose(d, 273, 0);
    click(d, 1);
  });
  EXPECT_NE(tmp_.read("attdef.ini").find("Table=Parts"), std::string::npos) << "a disabled list changes nothing";
}

TEST_F(QaSettingsDialogTest, ThePreviewDrawsInTheWorkingPen) {
  const int w = 260, h = 150;
  // Draws the preview into a fresh image and samples two points: 30 pixels left of the centre lies
  // on the rim of the circle, 100 pixels right of it on the leader. A new QImage has undefined
  // pixels, so the white expected without a leader must come from the drawing itself.
  const auto circle_pixel = [&](int32_t position) {
    qa_settings.working_pen = picker_colour_number(position);
    QImage image(w, h, QImage::Format_RGB32);
    QPainter dc(&image);
    draw_qa_preview(dc, w, h);
    dc.end();
    const QPoint c = qa_preview_centre(&image, w, h);
    return std::pair{image.pixelColor(c.x() - 30, c.y()), image.pixelColor(c.x() + 100, c.y())};
  };
  qa_settings.leader = 1;
  for (int32_t position : {0, 4, 9}) {
    const auto [rim, leader] = circle_pixel(position);
    EXPECT_EQ(rim, picker_position_colour(position)) << position;
    EXPECT_EQ(leader, picker_position_colour(position)) << position;
  }
  qa_settings.leader = 0;
  EXPECT_EQ(circle_pixel(4).second, QColor(Qt::white)) << "no leader";

  // Checks the preview inside the dialog, which has to follow the pen list at once, before OK. The
  // widget has its own size, so the centre is worked out again from that.
  settings([](QDialog* d) {
    QWidget* preview = dialog_item(d, kPreviewId);
    ASSERT_NE(preview, nullptr);
    choose(d, 523, 4);
    QImage image(preview->size(), QImage::Format_RGB32);
    preview->render(&image);
    const QPoint c = qa_preview_centre(&image, preview->width(), preview->height());
    EXPECT_EQ(image.pixelColor(c.x() - 30, c.y()), picker_position_colour(4));
    click(d, 2);
  });
}

// ---- Symbol Attributes ----

class QaAttribsDialogTest : public QaDialogTest {
 protected:
  // Returns 1 when OK brought a change, 0 when OK changed nothing and -1 for Cancel. A number of 0
  // means that there is no number text.
  static int32_t attributes(int32_t number, int32_t flags, const std::function<void(QDialog*)>& act) {
    return run(
        [number, flags] {
          int32_t n = number, f = flags;
          return edit_qa_attributes(n, f);
        },
        act);
  }
  // A QA symbol with stored values of the user tags, picked for editing.
  int32_t picked_symbol(const std::vector<std::pair<int32_t, std::string>>& values) {
    // Positions count from 1 and the keys from 0, so the first user tag, position 7, is stored
    // under QA.key[6]. The symbol is not an argument of edit_qa_attributes; it is left in
    // QA.last_picked instead.
    const int32_t sym = build::symbol(kCodeInsert, "QASYM8|");
    for (const auto& [position, value] : values) {
      int32_t kind = 5, n = sym, len = int32_t(value.size());
      FixedText<256> v(value);
      PUTNGA(kind, n, QA.key[position - 1], v.ref(), len);
    }
    QA.last_picked = sym;
    return sym;
  }
  // Writes a table T of n tags with their defaults, for instance "1=Tag1" and "D1=d1", so a test
  // can tell from a text which row it came from.
  static std::string tags(int n) {
    std::string ini = "[QAAttribs]\nTable=T\n[T]\nnum=" + std::to_string(n) + "\n";
    for (int i = 1; i <= n; ++i) ini += std::to_string(i) + "=Tag" + std::to_string(i) + "\nD" + std::to_string(i) + "=d" + std::to_string(i) + "\n";
    return ini;
  }
};

// The mark compares the field with the text it opened with, not with whether it was touched, so
// typing "steel" back clears it. The second tag has the default "d2", but an existing symbol
// without that value shows an empty field.
TEST_F(QaAttribsDialogTest, TheMarkFollowsTheOpeningValue) {
  attdef(tags(2));
  picked_symbol({{7, "steel"}});
  const int32_t number = build::symbol(kCodeText, "12");
  const int32_t result = attributes(number, 1, [](QDialog* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "Add/Edit QA Symbol Attributes");
    EXPECT_EQ(text(d, 741), "12");
    EXPECT_EQ(text(d, 721), "Tag1");
    EXPECT_EQ(text(d, 711), "steel");
    EXPECT_EQ(text(d, 712), "") << "a symbol without the value shows none";
    EXPECT_EQ(text(d, 731), "");
    type(d, 711, "brass");
    EXPECT_EQ(text(d, 731), "*");
    type(d, 711, "steel");
    EXPECT_EQ(text(d, 731), "") << "the opening value typed back";
    type(d, 741, "13");
    EXPECT_EQ(text(d, 740), "*");
    type(d, 741, "12");
    EXPECT_EQ(text(d, 740), "");
    EXPECT_FALSE(enabled(d, 5702));
    EXPECT_FALSE(enabled(d, 5703));
    click(d, 1);
  });
  EXPECT_EQ(result, 0) << "nothing changed";
  EXPECT_EQ(get_cstring(1), "12");
}

// The fields for positions 7 and 8 end up in current[0] and current[1], with outer blanks removed:
// "  c " is stored as "c". Button 5704 makes the values shown the new defaults, and a changed
// number text alone is enough for the answer 1.
TEST_F(QaAttribsDialogTest, OkTakesTheValuesAndCancelStoresNothing) {
  attdef(tags(2));
  picked_symbol({{7, "a"}, {8, "b"}});
  EXPECT_EQ(attributes(0, 1, [](QDialog* d) {
              type(d, 712, "  c ");
              click(d, 1);
            }),
            1);
  EXPECT_EQ(qa_attrib_tables.current[0], "a");
  EXPECT_EQ(qa_attrib_tables.current[1], "c");
  // This index counts from 0, so 1 asks for the second tag, unlike the positions that start at 7.
  int32_t k = 1;
  get_qa_attrib_value(k);
  EXPECT_EQ(get_cstring(1), "c");

  EXPECT_EQ(attributes(0, 1, [](QDialog* d) {
              type(d, 711, "z");
              click(d, 2);
            }),
            -1);
  EXPECT_EQ(qa_attrib_tables.current[0], "a") << "Cancel stores nothing";

  EXPECT_EQ(attributes(0, 1, [](QDialog* d) {
              type(d, 711, "new default");
              click(d, 5704);
              click(d, 1);
            }),
            1);
  int32_t position = 7;
  GET_USER_DEFVAL(position);
  EXPECT_EQ(get_cstring(1), "new default") << "handed to the engine as the default";

  EXPECT_EQ(attributes(0, 1, [](QDialog* d) {
              type(d, 741, "5B");
              click(d, 1);
            }),
            1)
      << "a changed number text";
  EXPECT_EQ(get_cstring(1), "5B");
}

// OK with a change writes every tag of the table in use, an empty value as
// an attribute of length 0, and leaves attributes of other tags alone; the
// edited number text is fitted to its symbol. Cancel changes nothing.
TEST_F(QaAttribsDialogTest, AttachWritesTheCurrentTagsOnly) {
  attdef(tags(2));
  int32_t sym = picked_symbol({{7, "a"}});
  // The size belongs to the stored record: GSTSTR loads it into XJTEXT.rec, and PSTSTR must write
  // it back, or fitting the number text would not see 6.0.
  GSTSTR(sym);
  XJTEXT.rec.set_dbl(symbol_word::kSize2, 6.0);
  PSTSTR(sym);
  // An attribute under a name that table T does not have, to show later that attaching passes over
  // it.
  int32_t old_key = attribute_name_key("OLD_TAG"), kind = 5, n = sym, len = 1;
  FixedText<256> x("x");
  PUTNGA(kind, n, old_key, x.ref(), len);
  const int32_t number = build::symbol(kCodeText, "12");
  auto attach = [sym, number](int32_t& ok, int32_t& cancelled) {
    int32_t s = sym, t = number, flags = 1;
    ATTACH_ATTRIBS(s, t, flags, ok, cancelled);
    return ok;
  };
  auto value = [sym](int32_t key) {
    FixedText<256> text;
    int32_t k = 5, e = sym, kk = key, l = -1;
    GETNGA(k, e, kk, text.ref(), l);
    return l < 0 ? std::string("<none>") : std::string(text.ref().prefix(l));
  };
  int32_t ok = -1, cancelled = -1;
  run([&] { return attach(ok, cancelled); }, [](QDialog* d) {
    type(d, 741, "13");
    click(d, 2);
  });
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(value(QA.key[7]), "<none>") << "Cancel writes nothing";

  run([&] { return attach(ok, cancelled); }, [](QDialog* d) {
    type(d, 741, "13");
    click(d, 1);
  });
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(value(QA.key[6]), "a");
  EXPECT_EQ(value(QA.key[7]), "") << "an empty value is an attribute of length 0";
  EXPECT_EQ(value(old_key), "x") << "a tag of an older table stays untouched";
  FixedText<256> text;
  int32_t t = number;
  EXPECT_EQ(IGET_TEXTVAL(t, text.ref()), 2);
  EXPECT_EQ(text.str(), "13");
  // The expected height is worked out for the two characters of "13" in a symbol of size 6.0.
  // GSTSTR then loads the number text, so the comparison reads its record and not that of the
  // symbol.
  int32_t chars = 2;
  double size = 6.0, height = 0, width = 0;
  fit_qa_number_text(chars, size, height, width);
  GSTSTR(t);
  EXPECT_DOUBLE_EQ(XJTEXT.rec.dbl(symbol_word::kSize1), height);
}

// The symbol holds values for the dimension and the plus tolerance. With flags 2 and 4 both are
// shown in place of the defaults and the dimension row is marked; with 2 alone the dimension is
// still taken, but without a mark, and the tolerance row falls back to its empty default. The
// blanks around "see drawing" are dropped.
TEST_F(QaAttribsDialogTest, ANewSymbolShowsDefaultsAndCapturedValues) {
  attdef("[QAAttribs]\nTable=T\n[T]\nnum=3\n1=Dimension\nD1=x\n2=Note\nD2=  see drawing \n3=PlusTol\n");
  const int32_t sym = picked_symbol({{7, "12.5"}, {9, "0.2"}});
  QA.last_symbol = sym;
  attributes(0, 2 | 4, [](QDialog* d) {
    EXPECT_EQ(text(d, 711), "12.5");
    EXPECT_EQ(text(d, 731), "*");
    EXPECT_EQ(text(d, 712), "see drawing");
    EXPECT_EQ(text(d, 713), "0.2");
    EXPECT_EQ(text(d, 741), " ");
    click(d, 2);
  });
  attributes(0, 2, [](QDialog* d) {
    EXPECT_EQ(text(d, 711), "12.5");
    EXPECT_EQ(text(d, 731), "") << "no mark on the dimension row for a captured value alone";
    EXPECT_EQ(text(d, 713), "") << "the plus tolerance was not captured: its default";
    click(d, 2);
  });
}

// A fixed list (850) cannot show a stored value it does not contain, so "Copper" opens as the
// first entry, "Steel". With static=0 an editable list (750) is used and the unknown value is put
// in front, selected and unmarked.
TEST_F(QaAttribsDialogTest, ValuesListsAreFixedOrEditable) {
  const std::string table = "[QAAttribs]\nTable=T\n[T]\nnum=1\n1=Material\n";
  const std::string list = "[Material]\ntype=valueslist\nnum=3\n1=Steel\n2=Brass\n3=Alloy\n";
  attdef(table + list);
  picked_symbol({{7, "Copper"}});
  attributes(0, 1, [](QDialog* d) {
    EXPECT_TRUE(get<QComboBox>(d, 850)->isVisibleTo(d));
    EXPECT_FALSE(get<QLineEdit>(d, 711)->isVisibleTo(d));
    EXPECT_EQ(items(d, 850), (Texts{"Steel", "Brass", "Alloy"}));
    EXPECT_EQ(text(d, 850), "Steel");
    choose(d, 850, 1);
    EXPECT_EQ(text(d, 731), "*");
    click(d, 1);
  });
  EXPECT_EQ(qa_attrib_tables.current[0], "Brass");

  // The added line falls into the [Material] section because that section ends the text; tables
  // placed after it would take the setting instead.
  attdef(table + list + "static=0\n");
  picked_symbol({{7, "Copper"}});
  attributes(0, 1, [](QDialog* d) {
    EXPECT_TRUE(get<QComboBox>(d, 750)->isVisibleTo(d));
    EXPECT_EQ(items(d, 750), (Texts{"Copper", "Steel", "Brass", "Alloy"}));
    EXPECT_EQ(text(d, 750), "Copper");
    EXPECT_EQ(text(d, 731), "");
    click(d, 2);
  });
  picked_symbol({{7, "brass"}});
  attributes(0, 1, [](QDialog* d) {
    EXPECT_EQ(text(d, 750), "Brass") << "found without regard to case";
    click(d, 2);
  });
}

// Measures the dialog with all 8 rows filled and takes the row pitch from two neighbouring fields.
// With 3 tags the other 5 rows are hidden, and the dialog must be lower by exactly 5 pitches.
TEST_F(QaAttribsDialogTest, RowsWithoutATagTakeNoRoom) {
  attdef(tags(8));
  int full = 0, pitch = 0;
  attributes(0, 0, [&](QDialog* d) {
    full = d->height();
    pitch = get<QLineEdit>(d, 712)->y() - get<QLineEdit>(d, 711)->y();
    click(d, 2);
  });
  attdef(tags(3));
  attributes(0, 0, [&](QDialog* d) {
    EXPECT_FALSE(get<QLabel>(d, 724)->isVisibleTo(d));
    EXPECT_FALSE(get<QLineEdit>(d, 714)->isVisibleTo(d));
    EXPECT_EQ(full - d->height(), 5 * pitch);
    click(d, 2);
  });
  // With a pitch of 0 the height check above would also hold for a dialog that had not shrunk at
  // all.
  EXPECT_GT(pitch, 0);
}

// A page has 8 rows, so 10 tags need two: on the second page rows 1 and 2 show Tag9 and Tag10 and
// the rest are hidden. The same field ids thus serve different tags, and 712 typed there ends up
// in current[9]. Tag9 is not edited and keeps its default "d9" on OK.
TEST_F(QaAttribsDialogTest, NextAndPreviousPageThroughEveryTag) {
  attdef(tags(10));
  const int32_t result = attributes(0, 0, [](QDialog* d) {
    EXPECT_FALSE(enabled(d, 5702));
    EXPECT_TRUE(enabled(d, 5703));
    EXPECT_EQ(text(d, 728), "Tag8");
    type(d, 718, "eight");
    click(d, 5703);
    EXPECT_EQ(text(d, 721), "Tag9");
    EXPECT_EQ(text(d, 711), "d9");
    EXPECT_FALSE(get<QLabel>(d, 723)->isVisibleTo(d));
    EXPECT_TRUE(enabled(d, 5702));
    EXPECT_FALSE(enabled(d, 5703));
    type(d, 712, "ten");
    click(d, 5702);
    EXPECT_EQ(text(d, 718), "eight") << "a value typed on another page stays";
    click(d, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(qa_attrib_tables.current[7], "eight");
  EXPECT_EQ(qa_attrib_tables.current[8], "d9");
  EXPECT_EQ(qa_attrib_tables.current[9], "ten");
}

}  // namespace
