#include "dwgread/field_expressions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "dwgread/item_stream.h"
#include "dwgread/testing/reader_fixture.h"
#include "dwgread/testing/walk_driver.h"
#include "platform/user_folders.h"
#include "runtime/string_slots.h"
#include "runtime/upcalls.h"

namespace {

struct Result {
  int32_t rc;
  std::string text;
};

Result eval(const std::string& input) {
  char out[kFieldArea];
  std::memset(out, 'x', sizeof out);
  const int32_t rc = diesel_eval(input.c_str(), out);
  EXPECT_LT(std::strlen(out), size_t(kFieldArea)) << input;
  return {rc, out};
}

class FieldExpressions : public ::testing::Test {
 protected:
  void SetUp() override { reset_diesel_vars(); }
  void TearDown() override { reset_diesel_vars(); }
};

TEST_F(FieldExpressions, EvaluateToTheirResultText) {
  struct Case {
    const char* input;
    const char* output;
  } cases[] = {
      // Literal text and quotes.
      {"", ""},
      {"plain text", "plain text"},
      {"\"$(+,1,2)\"", "$(+,1,2)"},
      {"say \"\"hi\"\"", "say hi"},
      {"\"a \"\"quoted\"\" word\"", "a \"quoted\" word"},
      // Numbers: twelve decimals, trailing zeros and a final ".0" removed.
      {"$(+,1,2)", "3"},
      {"$(/,1,3)", "0.333333333333"},
      {"$(-,0,1e-15)", "-0"},
      {"$(+)", "0"},
      {"$(*)", "1"},
      {"$(/)", "1"},
      {"$(-,10,1,2)", "7"},
      {"$(-,4)", "4"},
      {"$(*,2.5,4)", "10"},
      {"$(+,0.5,0.25)", "0.75"},
      {"$(+, 1, 0x10)", "17"},
      {"x=$(+,1,2)mm", "x=3mm"},
      {"$(+,1,$(*,2,3))", "7"},
      // Comparisons: "=" within 1e-10, the others exact.
      {"$(=,$(+,0.1,0.2),0.3)", "1"},
      {"$(=,0.30000000000000004,0.3)", "1"},
      {"$(!=,0.30000000000000004,0.3)", "0"},
      {"$(!=,0.3000000001,0.3)", "1"},
      {"$(>,0.30000000000000004,0.3)", "1"},
      {"$(<,0.3,0.30000000000000004)", "1"},
      {"$(<=,2,2)", "1"},
      {"$(>=,1,2)", "0"},
      // Bits and text comparison.
      {"$(and)", "1"},
      {"$(or)", "0"},
      {"$(xor)", "0"},
      {"$(and,12,10)", "8"},
      {"$(or,12,10)", "14"},
      {"$(xor,12,10)", "6"},
      {"$(or,010)", "8"},
      {"$(eq,abc,abc)", "1"},
      {"$(eq,abc,ABC)", "0"},
      // Branches, lists and texts.
      {"$(if,1,yes,no)", "yes"},
      {"$(if,0,yes,no)", "no"},
      {"$(if,0,yes)", ""},
      {"$(if,0,$(unknown),fine)", "fine"},
      {"$(fix,3.9)", "3"},
      {"$(fix,-3.9)", "-3"},
      {"$(index,1,\"a,b,c\")", "b"},
      {"$(index,0,\"a,b,c\")", "a"},
      {"$(index,2,\"a,b\")", ""},
      {"$(nth,0,a,b,c)", "a"},
      {"$(nth,2,a,b,c)", "c"},
      {"$(nth,1,a,b,$(unknown))", "b"},
      {"$(strfill,ab,3)", "ababab"},
      {"$(strfill,ab,0)", ""},
      {"$(strlen,hello)", "5"},
      {"$(strlen,)", "0"},
      {"$(substr,hello,2,3)", "ell"},
      {"$(substr,hello,2)", "ello"},
      {"$(substr,hello,9)", ""},
      {"$(substr,hello,0)", ""},
      {"$(substr,hello,1,0)", ""},
      {"$(substr,hello,4,99)", "lo"},
      {"$(upper,Mixed Case 1)", "MIXED CASE 1"},
      {"$(UpPeR,x)", "X"},
      {"$(eval,\"$(+,2,2)\")", "4"},
      {"$(getprop,Title)", "(Title)"},
      {"$(getprop, author)", "(Author)"},
      {"$(getprop,Cust1)", ""},
      {"$(getprop,)", ""},
      // Julian 2451545.5 is Saturday 1 January 2000, 12:00:00.
      {"$(edtime,2451545.5,DD.MO.YYYY HH:MM:SS)", "01.01.2000 12:00:00"},
      {"$(edtime,2451545.5,DDDD DDD MONTH MON YY)", "Saturday Sat January Jan 00"},
      {"$(edtime,2451545.5,D/M H)", "1/1 12"},
      {"$(edtime,2451545.25,H:MM AM/PM)", "6:00 AM"},
      {"$(edtime,2451545.75,H:MM am/pm)", "6:00 pm"},
      {"$(edtime,2451545.0,H a/p)", "12 a"},
      {"$(edtime,2451545.5,DD,MO)", "0101"},
  };
  for (const Case& c : cases) {
    const Result r = eval(c.input);
    EXPECT_EQ(r.rc, 0) << c.input;
    EXPECT_EQ(r.text, c.output) << c.input;
  }
}

TEST_F(FieldExpressions, ErrorsStopWithTheirMarkerAndColumn) {
  struct Case {
    const char* input;
    int32_t rc;
    const char* output;
  } cases[] = {
      // A quote never closed: -1, the text copied without it.
      {"open \"quote", -1, "open quote"},
      // The end of the input inside a call.
      {"ab$(+,1", 7, "ab$?"},
      // Ten arguments after the name: an eleventh text.
      {"$(+,1,2,3,4,5,6,7,8,9,10)", 22, "$?"},
      // Nine are fine.
      {"$(+,1,2,3,4,5,6,7,8,9)", 0, "45"},
      // Unknown function: its name in upper case; nothing after it evaluated.
      {"x$(nosuch,1)y$(+,1,2)", 12, "x $(NOSUCH)?? "},
      // Failing functions: wrong counts, arguments that do not convert,
      // division by 0, bad indexes.
      {"$(+,a)", 6, " $(+,?\?) "},
      {"$(/,1,0)", 8, " $(/,?\?) "},
      {"$(/,1,$(-,2,2))", 15, " $(/,?\?) "},
      {"$(=,1)", 6, " $(=,?\?) "},
      {"$(strlen)", 9, " $(STRLEN,?\?) "},
      {"$(index,-1,a)", 13, " $(INDEX,?\?) "},
      {"$(nth,3,a,b)", 12, " $(NTH,?\?) "},
      {"$(nth,-1,a,b)", 13, " $(NTH,?\?) "},
      {"$(getvar,nosuch)", 16, " $(GETVAR,?\?) "},
      {"$(getprop,nosuch)", 17, " $(GETPROP,?\?) "},
      {"$(time,1)", 9, " $(TIME,?\?) "},
      {"$(fix,1e300)", 12, " $(FIX,?\?) "},
      // An argument whose evaluation fails fails the function.
      {"$(strlen,\"$(+\")", 15, " $(STRLEN,?\?) "},
      // The name itself fails to evaluate.
      {"$($(+,a))", 9, "$?"},
  };
  for (const Case& c : cases) {
    const Result r = eval(c.input);
    EXPECT_EQ(r.rc, c.rc) << c.input;
    EXPECT_EQ(r.text, c.output) << c.input;
  }
}

TEST_F(FieldExpressions, OutputStaysWithinItsArea) {
  // One long literal run: cut after 237 characters with the marker; the
  // evaluation ends there successfully.
  Result r = eval(std::string(300, 'a'));
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.text, std::string(237, 'a') + " $(++)");
  // Several literal runs between calls are bounded as a whole.
  std::string several;
  for (int i = 0; i < 5; ++i) several += std::string(100, 'b') + "$(+,1)";
  r = eval(several);
  EXPECT_EQ(r.rc, 0);
  EXPECT_LE(r.text.size(), 255u);
  EXPECT_EQ(r.text.substr(r.text.size() - 6), " $(++)");
  // A call result that no longer fits stops the evaluation.
  r = eval(std::string(230, 'c') + "$(upper,abcdefghij)");
  EXPECT_EQ(r.text, std::string(230, 'c') + " $(++)");
  EXPECT_GT(r.rc, 0);
  // A too long call is not collected.
  r = eval("$(strlen," + std::string(240, 'd') + ")");
  EXPECT_EQ(r.text, "$?");
  EXPECT_GT(r.rc, 0);
  // STRFILL reaching 236 characters gives the marker but goes on.
  r = eval("$(strfill,abcd,59)!");
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.text, " $(++)!");
  EXPECT_EQ(eval("$(strlen,$(strfill,abcd,58))").text, "232");
  // A huge number is written as the marker instead of 300 digits.
  EXPECT_EQ(eval("$(*,1e250,1)").text, " $(++)");
  // A long unknown name is bounded too.
  r = eval("$(" + std::string(200, 'q') + ")");
  EXPECT_LE(r.text.size(), 255u);
  EXPECT_GT(r.rc, 0);
}

TEST_F(FieldExpressions, EvalNestsAtMost32Deep) {
  // A title that evaluates itself again and again.
  set_diesel_title("$(eval,$(getvar,title))");
  const Result r = eval("$(eval,$(getvar,title))");
  EXPECT_GT(r.rc, 0);
  EXPECT_NE(r.text.find(" $(EVAL,?\?) "), std::string::npos);
  // The depth counter is back to 0: a plain EVAL works afterwards.
  EXPECT_EQ(eval("$(eval,$(+,1,1))").text, "2");
}

TEST_F(FieldExpressions, VariablesAreReadCaseInsensitivelyAndBounded) {
  set_diesel_path_vars("/drawings/site/plan.dwg");
  EXPECT_EQ(eval("$(getvar,dwgprefix)").text, "/drawings/site/");
  EXPECT_EQ(eval("$(getvar, DWGNAME)").text, "plan.dwg");
  set_diesel_path_vars("");
  EXPECT_EQ(eval("[$(getvar,dwgprefix)$(getvar,dwgname)]").text, "[]");
  set_diesel_title("Sheet 1");
  EXPECT_EQ(eval("$(getvar,title)").text, "Sheet 1");
  set_diesel_header_vars(2451545.5, 2451544.25);
  EXPECT_EQ(eval("$(getvar,tdupdate)").text, "2451545.500000");
  EXPECT_EQ(eval("$(getvar,tdcreate)").text, "2451544.250000");
  EXPECT_EQ(eval("$(getvar,loginname)").text, current_user_name().substr(0, 127));
  EXPECT_EQ(eval("$(edtime,$(getvar,tdupdate),YYYY-MO-DD)").text, "2000-01-01");
  // A setter copies at most 255 characters.
  set_diesel_title(std::string(400, 't').c_str());
  EXPECT_EQ(std::string(diesel_var(5)), std::string(255, 't'));
  // The opened drawing's path comes from string slot 1.
  put_cstring(1, "/work/a/b.dxf");
  set_diesel_vars_for_open();
  EXPECT_EQ(std::string(diesel_var(0)), "/work/a/");
  EXPECT_EQ(std::string(diesel_var(1)), "b.dxf");
}

TEST_F(FieldExpressions, DateIsTheMomentOfEvaluation) {
  // "date" is set afresh by every evaluation: its day is today's.
  set_diesel_date(1.0);
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char today[48];
  std::snprintf(today, sizeof today, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  const std::string from_var = eval("$(edtime,$(getvar,date),YYYY-MO-DD)").text;
  const std::string from_zero = eval("$(edtime,0,YYYY-MO-DD)").text;
  // Around midnight the two may straddle the date change; one of them is today.
  EXPECT_TRUE(from_var == today || from_zero == today) << from_var << " " << from_zero;
  // "M" is the month, "MM" the minutes.
  const std::string m = eval("$(edtime,0,M)").text;
  EXPECT_GE(std::atoi(m.c_str()), 1);
  EXPECT_LE(std::atoi(m.c_str()), 12);
  const std::string mm = eval("$(edtime,0,MM)").text;
  EXPECT_EQ(mm.size(), 2u);
  // TIME gives the seconds since 1970.
  const long seconds = std::atol(eval("$(time)").text.c_str());
  EXPECT_LE(std::labs(seconds - long(std::time(nullptr))), 5);
}

TEST_F(FieldExpressions, EnvironmentValues) {
  ::setenv("VT_FIELD_TEST", "value 1", 1);
  ::setenv("VT_FIELD_LONG", std::string(300, 'v').c_str(), 1);
  ::unsetenv("VT_FIELD_NONE");
  EXPECT_EQ(eval("$(getenv,  VT_FIELD_TEST)").text, "value 1");
  EXPECT_EQ(eval("<$(getenv,VT_FIELD_NONE)>").text, "<>");
  EXPECT_EQ(eval("$(getenv,VT_FIELD_LONG)").text, " $(++)");
  ::unsetenv("VT_FIELD_TEST");
  ::unsetenv("VT_FIELD_LONG");
}

TEST(LoginName, IsTheUserFromTheUserDatabaseCutAt127) {
  get_login_name();
  EXPECT_EQ(get_cstring(1), current_user_name().substr(0, 127));
  EXPECT_EQ(cstring_len(1), int32_t(std::min<size_t>(current_user_name().size(), 127)));
}

}  // namespace

namespace {

class FieldHeaderDates : public ReaderTest {};

// The header reader hands the drawing's dates to the field expressions.
TEST_F(FieldHeaderDates, AreTheDrawingsTdcreateAndTdupdate) {
  reset_diesel_vars();
  const std::string text = dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "9", "$TDCREATE",
                                     "40", "2451545.25", "9", "$TDUPDATE", "40", "2460000.5", "0", "ENDSEC", "0",
                                     "EOF"});
  ASSERT_EQ(init(), 0);
  ASSERT_EQ(open(tmp_.write("dates.dxf", text)), 0);
  read_header_and_tables();
  EXPECT_EQ(eval("$(getvar,tdcreate)").text, "2451545.250000");
  EXPECT_EQ(eval("$(edtime,$(getvar,tdcreate),YYYY-MO-DD HH:MM)").text, "2000-01-01 06:00");
  EXPECT_EQ(eval("$(getvar,tdupdate)").text, "2460000.500000");
  EXPECT_EQ(eval("$(getvar,loginname)").text, current_user_name().substr(0, 127));
  reset_diesel_vars();
}

}  // namespace
