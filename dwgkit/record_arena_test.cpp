// Records packed into the drawing's arena: a DXF read leaves every record's
// lists packed, a packed record grows, shrinks and changes without touching
// its neighbours' values, and a copy of a record outlives its drawing.
#include "dwgkit/record_arena.h"

#include <gtest/gtest.h>

#include <string>

#include "dwgkit/kit.h"

namespace dwgkit {
namespace {

// Two lines and a text with extended data, R12 style.
const char kDrawing[] =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n"
    "0\nTEXT\n8\n0\n10\n5\n20\n6\n30\n0\n40\n2.5\n1\nHello there\n1001\nAPP\n1000\nsome data\n"
    "0\nLINE\n8\n0\n10\n7\n20\n8\n30\n0\n11\n9\n21\n10\n31\n0\n"
    "0\nENDSEC\n0\nEOF\n";

std::unique_ptr<Drawing> read() {
  LoadResult r = load_memory(kDrawing, sizeof kDrawing - 1, "arena.dxf");
  EXPECT_EQ(r.error, LoadError::None) << r.message;
  return std::move(r.drawing);
}

std::vector<const Record*> entities(const Drawing& d) {
  std::vector<const Record*> out;
  EntityWalk walk(d, *d.model_space());
  while (const Record* r = walk.next())
    if (r->kind == Kind::Line || r->kind == Kind::Text) out.push_back(r);
  return out;
}

TEST(RecordArena, ADxfReadPacksEveryRecordAndACopyOutlivesItsDrawing) {
  std::unique_ptr<Drawing> d = read();
  ASSERT_TRUE(d);
  const std::vector<const Record*> e = entities(*d);
  ASSERT_EQ(e.size(), 3u);
  for (const Record* r : e) EXPECT_TRUE(r->groups.packed()) << r->type;
  EXPECT_TRUE(e[1]->texts.packed());
  EXPECT_TRUE(e[1]->xdata.packed());
  EXPECT_EQ(e[1]->text(1), "Hello there");
  Record copy = *e[1];
  EXPECT_FALSE(copy.groups.packed());
  d.reset();  // the arena is gone: the copy keeps its own values
  EXPECT_EQ(copy.text(1), "Hello there");
  EXPECT_DOUBLE_EQ(copy.real(40), 2.5);
  ASSERT_EQ(copy.xdata.size(), 2u);
  EXPECT_EQ(copy.text_of(copy.xdata[1]), "some data");
}

TEST(RecordArena, APackedRecordChangesWithoutTouchingItsNeighbours) {
  std::unique_ptr<Drawing> d = read();
  ASSERT_TRUE(d);
  const std::vector<const Record*> e = entities(*d);
  ASSERT_EQ(e.size(), 3u);
  Record& first = d->at(uint32_t(e[0] - d->records.data()));
  Record& text = d->at(uint32_t(e[1] - d->records.data()));
  const Point3 after_before = e[2]->point(10);
  // Growth copies out of the arena; the values stay, in order.
  first.add_integer(62, 3);
  first.groups.insert(first.groups.begin(), first.groups[1]);
  EXPECT_FALSE(first.groups.packed());
  ASSERT_EQ(first.groups.size(), 4u);
  EXPECT_EQ(first.groups[0].code, 11);
  EXPECT_EQ(first.groups[1].code, 10);
  EXPECT_DOUBLE_EQ(first.groups[1].point[1], 2);
  EXPECT_EQ(first.integer(62), 3);
  first.groups.erase(first.groups.begin());
  EXPECT_EQ(first.groups[0].code, 10);
  // A text added to a packed pool keeps the texts before it.
  text.add_text(3, "more");
  EXPECT_EQ(text.text(1), "Hello there");
  EXPECT_EQ(text.text(3), "more");
  EXPECT_EQ(text.text_of(text.xdata[1]), "some data");
  // In place and shrinking: the list stays packed.
  text.groups[0].point[0] = 50;
  text.xdata.pop_back();
  EXPECT_TRUE(text.xdata.packed());
  EXPECT_EQ(text.xdata.size(), 1u);
  const Point3 after = e[2]->point(10);
  EXPECT_DOUBLE_EQ(after.x, after_before.x);
  EXPECT_DOUBLE_EQ(after.y, after_before.y);
  EXPECT_DOUBLE_EQ(e[2]->point(11).y, 10);
}

TEST(RecordArena, AListTakesPartsOfItself) {
  RecordArena arena;
  ArenaList<char> text;
  text.append(std::string_view("abcdef"));
  text.append(text.data() + 1, 3);  // may move while it grows
  EXPECT_EQ(std::string(text.begin(), text.end()), "abcdefbcd");
  arena.pack(text);
  EXPECT_TRUE(text.packed());
  text.assign(text.data() + 3, text.data() + 6);
  EXPECT_EQ(std::string(text.begin(), text.end()), "def");
  ArenaList<char> other = text;
  text.append(std::string_view("gh"));
  EXPECT_EQ(std::string(other.begin(), other.end()), "def");
  EXPECT_EQ(std::string(text.begin(), text.end()), "defgh");
}

}  // namespace
}  // namespace dwgkit
