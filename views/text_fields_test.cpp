#include <gtest/gtest.h>

#include <string>

#include "dwgread/field_expressions.h"
#include "runtime/fixed_text.h"
#include "text/upcalls.h"

namespace {

struct FieldCase {
  std::string text;
  int32_t length;
  std::string shown;
  int32_t shown_length;
  std::string buffer;  // the whole buffer afterwards, without trailing blanks
};

TEST(TextFields, DollarFieldsAreEvaluatedOthersKept) {
  reset_diesel_vars();
  set_diesel_path_vars("/plans/site/plan.dwg");
  const FieldCase cases[] = {
      {"$$:$(+,1,2)", 11, "3", 1, "3"},
      {"$$:$(getvar,dwgname)", 20, "plan.dwg", 8, "plan.dwg"},
      {"$$:A-$(getvar,dwgname)", 22, "A-plan.dwg", 10, "A-plan.dwg"},
      // Trailing blanks of the expression belong to it.
      {"$$:ab  ", 7, "ab  ", 4, "ab"},
      // Only a text that begins with the marker is a field.
      {"x$$:$(+,1,2)", 12, "x$$:$(+,1,2)", 12, "x$$:$(+,1,2)"},
      {"$(+,1,2)", 8, "$(+,1,2)", 8, "$(+,1,2)"},
      {"$$", 2, "$$", 2, "$$"},
      // The length given, not the buffer, says what the text is.
      {"$$:$(+,1,2)", 2, "$$", 2, "$$:$(+,1,2)"},
  };
  for (const FieldCase& c : cases) {
    FixedText<64> text;
    text.assign(c.text);
    int32_t length = c.length;
    CKDATI(text, length);
    EXPECT_EQ(length, c.shown_length) << c.text;
    EXPECT_EQ(std::string(text.ref().prefix(length)), c.shown) << c.text;
    EXPECT_EQ(text.str(), c.buffer) << c.text << ": nothing of the expression left behind";
  }
  reset_diesel_vars();
}

}  // namespace
