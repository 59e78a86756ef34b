// The README's switch table and the command-line parser agree: every switch
// the parser knows has its row, and every row names a switch the parser
// takes.
#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "testing/test_paths.h"

namespace {

// The first backticked word of each table row of the "## Command line"
// section, up to the next section.
std::vector<std::string> switch_rows(const std::string& readme) {
  std::vector<std::string> rows;
  std::istringstream in(readme);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) inside = line == "## Command line";
    if (!inside || line.rfind("| `/", 0) != 0) continue;
    const size_t end = line.find('`', 3);
    if (end != std::string::npos) rows.push_back(line.substr(3, end - 3));
  }
  return rows;
}

bool starts_with_any_case(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// What is wrong between the rows and the parser: a form without a row, a row
// the parser does not take as a switch.
std::vector<std::string> disagreements(const std::vector<std::string>& rows) {
  std::vector<std::string> problems;
  for (const std::string& form : known_switch_forms()) {
    const bool with_value = form.back() == '=';
    bool listed = false;
    for (const std::string& row : rows)
      listed = listed || (with_value ? starts_with_any_case(row, form) : row == form);
    if (!listed) problems.push_back("not in the README: " + form);
  }
  for (const std::string& row : rows)
    if (is_switch_argument(row) == 0) problems.push_back("not a switch of the parser: " + row);
  return problems;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CommandLineSwitches, TheReadmeListsExactlyTheSwitchesTheParserKnows) {
  const std::string readme = file_text(std::string(VT_TESTDATA) + "/../README.md");
  ASSERT_FALSE(readme.empty()) << "README.md not found beside testdata/";
  const std::vector<std::string> rows = switch_rows(readme);
  ASSERT_GE(rows.size(), known_switch_forms().size());
  for (const std::string& problem : disagreements(rows)) ADD_FAILURE() << problem;
}

// The check itself: a table that lacks a switch, or names one the parser
// does not know, is caught.
TEST(CommandLineSwitches, TheCheckFindsAMissingAndAnUnknownRow) {
  const std::string table =
      "## Command line\n| switch | what |\n|---|---|\n| `/h` | hidden |\n| `/pr=PRINTER` | printer |\n"
      "| `/hide` | not a switch |\n## Settings\n| `/ne` | outside the section |\n";
  const std::vector<std::string> rows = switch_rows(table);
  ASSERT_EQ(rows, (std::vector<std::string>{"/h", "/pr=PRINTER", "/hide"}));
  const std::vector<std::string> problems = disagreements(rows);
  auto has = [&](const std::string& p) { return std::find(problems.begin(), problems.end(), p) != problems.end(); };
  EXPECT_TRUE(has("not in the README: /ne"));
  EXPECT_TRUE(has("not in the README: /pdf"));
  EXPECT_TRUE(has("not a switch of the parser: /hide"));
  EXPECT_FALSE(has("not in the README: /h"));
  EXPECT_FALSE(has("not in the README: /pr="));
}

}  // namespace
