// The Inquire dispatcher, Inquire > Entity and Inquire > Attributes.
#include "inquiry/inquiry_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/entity_ids.h"
#include "documents/document_kinds.h"
#include "inquiry/testing/pick_fixture.h"
#include "runtime/engine_messages.h"
#include "runtime/fakes/app_fakes_messages.h"

namespace {

class InquiryCommand : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    reset_fake_dialogs();
  }
  void TearDown() override {
    int32_t none = 0;
    SET_SHAPEFILE_TYPE(none);
    set_converter_shapefile_type(0);
    XJMENU.popup_state = 0;
    XJMENU.line_count = 0;
    PickTest::TearDown();
  }
  // The lines of every window shown: a small dialog's texts or the list
  // dialog's lines.
  static std::vector<std::string> shown_lines() {
    std::vector<std::string> lines;
    for (const std::string& call : g_fake_dialogs.calls)
      if (call.rfind("static", 0) == 0) lines.push_back(call.substr(call.find('|') + 1, call.size() - call.find('|') - 2));
    lines.insert(lines.end(), g_fake_dialogs.text_lines.begin(), g_fake_dialogs.text_lines.end());
    return lines;
  }
  static int32_t windows() {
    int32_t n = 0;
    for (const std::string& call : g_fake_dialogs.calls)
      n += call.rfind("text list", 0) == 0 || call.rfind("create", 0) == 0 ? 1 : 0;
    return n;
  }
  static void inquire(int32_t option, int32_t argument) { XJ13X(option, argument); }
};

// Each item of the Inquire menu reaches its inquiry: those that pick show
// their first prompt and, ended there by the right button or Escape, no
// window; Drawing Info without a current drawing shows nothing.
TEST_F(InquiryCommand, EachOptionReachesItsInquiryAndAnEndAtTheFirstPromptShowsNoWindow) {
  line_at(10, 10, 50, 10);
  circle_at(5, 40, 2);
  curve_through({50, 20, 60, 20});
  surface({0, 0, 4, 0, 4, 4});
  reference_box(10, 40, 14, 44, kCodeText);
  reference_box(20, 40, 24, 44);
  reference_box(30, 40, 34, 44, kCodeImage);
  struct Case {
    int32_t option, argument;
    const char* shows;  // the first prompt (a line of its own), or nothing
  };
  const Case cases[] = {
      {1, 1, "Locate Point\n"},  {2, 1, "Measuring Point to Point distance"},
      {4, 1, "Locate Line"},   {13, 2, "Select Entity"},
      {11, 3, "Select Entity"}, {5, 1, "Locate Circle/Arc"},
      {6, 1, "Select Surface by locating inside Surface"},
      {7, 1, "Select Text or Symbol"},
      {7, 3, "Select Text or Symbol"},
      {7, 4, "Select Bitmap or PDF document"},
      {8, 1, "Select Curve"},  {13, 1, nullptr},
  };
  for (const Case& c : cases) {
    for (int32_t end : {kEnd, kOtherEnd}) {
      forget_shown();
      reset_fake_dialogs();
      click_at(end, 30, 30);
      inquire(c.option, c.argument);
      if (c.shows != nullptr)
        EXPECT_EQ(shown(c.shows), 1) << c.option << " " << c.argument << " ended by " << end;
      else
        EXPECT_EQ(trace_->take(), "") << c.option << " " << c.argument;
      EXPECT_EQ(windows(), 0) << c.option << " " << c.argument;
      script_.clear();
    }
  }
  // Drawing Info runs its report alone: no pick of an entity or a point.
  forget_shown();
  inquire(13, 1);
  EXPECT_EQ(shown("Select Entity"), 0);
  EXPECT_EQ(shown("Locate Point"), 0);
  EXPECT_EQ(overruns_, 0);
}

// Options without an item do nothing at all: no prompt, no window, no call.
TEST_F(InquiryCommand, OptionsWithoutAnInquiryDoNothing) {
  line_at(10, 10, 50, 10);
  for (int32_t option : {3, 9, 10, 12, 0, 14}) {
    forget_shown();
    inquire(option, 1);
    EXPECT_EQ(trace_->take(), "") << option;
    EXPECT_EQ(windows(), 0) << option;
  }
  EXPECT_EQ(overruns_, 0);
}

// A drawing converted from a points shapefile holds only points: Entity
// runs the point inquiry and its argument becomes the point inquiry's.
TEST_F(InquiryCommand, EntityOnAPointsShapefileRunsThePointInquiry) {
  struct Case {
    int32_t shapefile_type;
    const char* prompt;
    int32_t argument_after;
  };
  const Case cases[] = {{1, "Locate Point\n", 1}, {18, "Locate Point\n", 1}, {3, "Select Entity", 2}, {0, "Select Entity", 2}};
  for (const Case& c : cases) {
    set_converter_shapefile_type(c.shapefile_type);
    int32_t on = 1;
    SET_SHAPEFILE_TYPE(on);
    forget_shown();
    click_at(kEnd, 30, 30);
    int32_t option = 13, argument = 2;
    XJ13X(option, argument);
    EXPECT_EQ(shown(c.prompt), 1) << c.shapefile_type;
    EXPECT_EQ(shown(c.prompt[0] == 'L' ? "Select Entity" : "Locate Point"), 0) << c.shapefile_type;
    EXPECT_EQ(argument, c.argument_after) << c.shapefile_type;
  }
  EXPECT_EQ(overruns_, 0);
}

// Inquire > Entity hands each picked entity to the report of its kind, and
// asks again after each report until the user ends.
TEST_F(InquiryCommand, EntityReportsEachPickByItsKind) {
  line_at(10, 10, 50, 10);
  circle_at(30, 30, 5);
  curve_through({50, 20, 60, 20, 60, 40});
  struct Case {
    const char* what;
    int32_t x, y;
    const char* first_line;
  };
  const Case cases[] = {
      {"a line", 30, 10, " Line #     1"},
      {"a circle", 35, 30, " Circle      1"},
      {"a curve", 55, 20, " Curve #     1      Polyline"},
  };
  for (const Case& c : cases) {
    forget_shown();
    reset_fake_dialogs();
    click_at(kAccept, c.x, c.y);
    click_at(kEnd, 5, 40);
    INQENT();
    const std::vector<std::string> lines = shown_lines();
    ASSERT_FALSE(lines.empty()) << c.what;
    EXPECT_EQ(lines.front(), c.first_line) << c.what;
    EXPECT_EQ(windows(), 1) << c.what;
    EXPECT_EQ(shown("Select Entity"), 2) << c.what;
  }
  // A locate on nothing reports nothing and asks again.
  forget_shown();
  reset_fake_dialogs();
  click_at(kAccept, 5, 40);
  click_at(kEnd, 5, 40);
  INQENT();
  EXPECT_EQ(windows(), 0);
  EXPECT_GE(shown("Select Entity"), 2);
  EXPECT_EQ(overruns_, 0);
}

// Inquire > Attributes: the picked entity's attributes after an empty line,
// or the note that it has none; both closed by an empty line.
TEST_F(InquiryCommand, AttributesListThePickedEntitysAttributesOrSayThereAreNone) {
  line_at(10, 10, 50, 10);
  const int32_t tagged = line_at(10, 30, 50, 30);
  const int32_t emptied = line_at(10, 20, 50, 20);
  int32_t kind = kLine, n = tagged, key = attribute_name_key("TAG"), len = 5;
  FixedText<16> value("P-101");
  PUTNGA(kind, n, key, value, len);
  // An attribute whose text was emptied is not shown.
  n = emptied;
  PUTNGA(kind, n, key, value, len);
  len = 0;
  PUTNGA(kind, n, key, value, len);
  struct Case {
    const char* what;
    int32_t y;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"no attributes", 10, {"No Attributes attached to this entity", ""}},
      {"one attribute", 30, {"", " TAG                  P-101", ""}},
      {"only an emptied text", 20, {"No Attributes attached to this entity", ""}},
  };
  for (const Case& c : cases) {
    forget_shown();
    reset_fake_dialogs();
    click_at(kAccept, 30, c.y);
    click_at(kEnd, 5, 40);
    int32_t option = 11, argument = 3;
    XJ13X(option, argument);
    EXPECT_EQ(shown_lines(), c.lines) << c.what;
    EXPECT_EQ(windows(), 1) << c.what;
  }
  EXPECT_EQ(overruns_, 0);
}

}  // namespace
