/*
 * Checks that the toolbar table, its id arithmetic and its hints agree. The first test takes every
 * row to its id and word and back, then compares chosen rows and two hint texts with literal
 * values; the second feeds in words and ids that belong to no row.
 */
#include "app/toolbar_commands.h"

#include <gtest/gtest.h>

#include <set>

TEST(ToolbarCommands, RowsBindWordsIdsPathsAndHints) {
  load_toolbar_hints();
  std::set<std::string> words;
  for (int32_t row = 0; row < kToolbarCommandCount; ++row) {
    const ToolbarCommand& c = toolbar_command(row);
    // insert reports false for a repeated word; the search stops at the first match, so a second
    // row with that word could not be found.
    EXPECT_TRUE(words.insert(c.word).second) << c.word;
    EXPECT_EQ(toolbar_command_id(row), 4000 + 2 * row);
    EXPECT_EQ(toolbar_row_of_id(4000 + 2 * row), row);
    EXPECT_EQ(c.path[3], 0);
    EXPECT_FALSE(toolbar_hint(row).empty()) << c.word;
    EXPECT_EQ(find_toolbar_command(c.word), row);
  }
  struct Case {
    int32_t row;
    const char* word;
    int32_t menu, group, item, sub;
    const char* category;
  };
  // SYMBOL EDIT and PDF PAGE have a third path step, the other samples end after two.
  const Case cases[] = {
      {0, "OPEN DXF", 100, 10, 10, 0, "File"},          {13, "SYMBOL EDIT", 125, 102, 50, 20, "Symbols"},
      {25, "PDF PAGE", 137, 105, 5, 50, "View"},        {46, "DRAW POINTS", 163, 120, 33, 0, "DRAW"},
      {67, "DIMTOOL", 187, 126, 104, 0, "Edit"},        {86, "INQ ATTRIBS", 213, 140, 280, 0, "Inquire"},
      {89, "ABOUT", 222, 150, 150, 0, "File"},
  };
  for (const Case& c : cases) {
    const ToolbarCommand& t = toolbar_command(c.row);
    EXPECT_STREQ(t.word, c.word);
    EXPECT_EQ(t.menu_id, c.menu);
    EXPECT_EQ(t.path[0], c.group);
    EXPECT_EQ(t.path[1], c.item);
    EXPECT_EQ(t.path[2], c.sub);
    EXPECT_STREQ(toolbar_category_name(c.row), c.category);
  }
  EXPECT_EQ(toolbar_hint(0), "Open a Drawing file for viewing.");
  EXPECT_EQ(toolbar_hint(51), "Specify display scale  -  affects Linetype scaling.");
  free_toolbar_hints();
  // Once the list is freed, even a valid row reads as empty.
  EXPECT_EQ(toolbar_hint(0), "");
}

TEST(ToolbarCommands, UnknownWordsAndIdsHaveNoRowOfTheirOwn) {
  EXPECT_EQ(find_toolbar_command("About"), 89);  // matching is case-sensitive
  EXPECT_EQ(find_toolbar_command("NO SUCH"), 89);
  EXPECT_EQ(find_toolbar_command(""), 89);
  EXPECT_EQ(toolbar_row_of_id(4001), -1);  // a pressed-button bitmap id
  // The last row's id is 4178, so 4180 is the first one past the table.
  EXPECT_EQ(toolbar_row_of_id(4180), -1);
  EXPECT_EQ(toolbar_row_of_id(3998), -1);
}
