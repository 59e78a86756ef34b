// The QA settings: section "QA" of the program ini and then of the user ini
// with their defaults, the increment a drawing may set, and the coordinate
// texts put on the clipboard.
#include "markup/qa_settings.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "markup/qa_numbering.h"
#include "runtime/folders.h"
#include "runtime/string_slots.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "views/upcalls.h"

namespace {

// Runs the settings loader on ini files written to a temporary directory and checks the globals it
// fills. Settings, numbering, ini paths and clipboard formats are shared by the whole process, so
// each test starts from default structs and puts everything back afterwards. The load helper sets
// both paths before it calls the loader, which reads the program ini first and the user ini over
// it.
class QaSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qa_settings = QaSettings{};
    qa_numbering = QaNumbering{};
  }
  void TearDown() override {
    qa_settings = QaSettings{};
    qa_numbering = QaNumbering{};
    // The formats are kept outside the two structs, so resetting those is not enough: they are
    // rebuilt for the default four decimals.
    int32_t four = 4;
    build_clipboard_formats(four);
    set_main_ini_path("");
    set_user_ini_path("");
  }
  void load(const std::string& main_ini, const std::string& user_ini) {
    set_main_ini_path(tmp_.write("vistrane.ini", main_ini));
    set_user_ini_path(tmp_.write("vtuser.ini", user_ini));
    load_qa_settings();
  }
  TempDir tmp_;
};

TEST_F(QaSettingsTest, DefaultsThenTheProgramIniThenTheUserIni) {
  load("", "");
  // A reference to the global, so the checks after the second load see the new values.
  const QaSettings& s = qa_settings;
  EXPECT_EQ(s.capture_method, 1);
  EXPECT_EQ(s.num_start, 1);
  EXPECT_EQ(s.increment, 1);
  EXPECT_EQ(s.reask_timeout, 60);
  EXPECT_DOUBLE_EQ(s.zoom_factor, 10.0);
  EXPECT_EQ(s.alpha_start, "A");
  EXPECT_DOUBLE_EQ(s.text_ratio, 0.5);
  EXPECT_DOUBLE_EQ(s.size, 8.0);
  EXPECT_EQ(s.leader, 1);
  EXPECT_EQ(s.separator, 0);
  EXPECT_EQ(s.header, 1);
  EXPECT_EQ(s.pen, 1);
  EXPECT_EQ(s.clipboard_decimals, 4);
  EXPECT_EQ(s.auto_pixels[1], 40.0);
  double factor = 0;
  get_qa_zoom_params(factor);
  EXPECT_DOUBLE_EQ(factor, 10.0);

  // Back to the defaults, so that the results below come from the second pair of files alone.
  qa_settings = QaSettings{};
  // The alphanumeric start has 17 letters, A to Q, and is cut after the 15th, O. The size of 99
  // stands in the program ini, where it must be ignored.
  load("[QA]\nCaptureMethod=0\nQANumStart=5\nQANumIncr=2\nReAskTimeout=30\nzqFactor=4.5\n"
       "QAAlphaNumStart=ABCDEFGHIJKLMNOPQ\nQAAlphaNum=1\nQASymSize=99\n",
       "[QA]\nQANumIncr=3\nReAskTimeout=90\nPen=5\nQASymSize=2.5\nQASymLeader=0\nSeparator=1\n");
  EXPECT_EQ(s.capture_method, 0);
  EXPECT_EQ(s.num_start, 5) << "the user ini lacks it: the site's value stays";
  EXPECT_EQ(s.increment, 3) << "the user's value overrides the site's";
  EXPECT_EQ(s.reask_timeout, 90);
  EXPECT_DOUBLE_EQ(s.zoom_factor, 4.5);
  EXPECT_EQ(s.alpha_start, "ABCDEFGHIJKLMNO") << "at most 15 characters";
  EXPECT_EQ(s.alpha, 1);
  EXPECT_DOUBLE_EQ(s.size, 2.5) << "the symbol size is a user setting only";
  EXPECT_EQ(s.leader, 0);
  EXPECT_EQ(s.separator, 1);
  EXPECT_EQ(s.pen, 5);
  EXPECT_EQ(s.working_pen, 5);
  EXPECT_EQ(get_qa_pen(), 5);
  // Loading also seeds the numbering state from the start values.
  EXPECT_EQ(qa_numbering.next, 5);
  EXPECT_EQ(qa_numbering.alpha_text, "ABCDEFGHIJKLMNO");
}

TEST_F(QaSettingsTest, AnIncrementFromADrawingIsTakenOnlyFromOneTo10000) {
  // Values just outside both ends, and a negative one, must leave the default of 1 in place.
  for (int32_t bad : {0, -3, 10001}) {
    int32_t n = bad;
    set_qa_number_increment(n);
    EXPECT_EQ(get_qa_number_increment(), 1) << bad;
  }
  for (int32_t good : {1, 10000}) {
    int32_t n = good;
    set_qa_number_increment(n);
    EXPECT_EQ(get_qa_number_increment(), good);
  }
}

TEST_F(QaSettingsTest, CoordinatesAreFormattedWithTheClipboardDecimalsAndCopied) {
  struct Case {
    const char* user_ini;
    const char* text;
  };
  // One decimal turns 12.34 into 12.3. A negative count acts as 0, so 5.6 rounds to 6.
  const Case cases[] = {
      {"", "12.3400,5.6000"},
      {"[QA]\nCoordsFormat=3\n", "12.3400,5.6000,0.0000"},
      {"[QA]\nDecimalPlacesClipboard=1\n", "12.3,5.6"},
      {"[QA]\nDecimalPlacesClipboard=-2\n", "12,6"},
  };
  for (const Case& c : cases) {
    // Without this reset the three-coordinate format of one case could carry over into the next.
    qa_settings = QaSettings{};
    load("", c.user_ini);
    double x = 12.34, y = 5.6;
    format_qa_coords(x, y);
    EXPECT_EQ(get_cstring(6), c.text) << c.user_ini;
  }
  // The Qt clipboard needs an application object; the formatting above does not.
  ensure_qt_app();
  put_cstring(5, "12.3400,5.6000");
  copy_coords_to_clipboard();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "12.3400,5.6000");
}

}  // namespace
