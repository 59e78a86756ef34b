// Records packed into the drawing's arena: a DXF read leaves every record's
// lists packed, a packed record grows, shrinks and changes without touching
// its neighbours' values, and a copy of a record outlives its drawing.
#include "dwgkit/record_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  // (The test owns the drawing: its records may be changed.)
  Record& first = const_cast<Record&>(*e[0]);
  Record& text = const_cast<Record&>(*e[1]);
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

// The rare entity properties: none kept for an entity that sets none, the
// ones set packed with the record and read back, kept by a copy of the
// record after its drawing closes, and changed in place without touching
// another entity's.
TEST(RecordArena, RareEntityPropertiesAreKeptOnlyWhereSetAndPacked) {
  const char text[] =
      "0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n8\n0\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n"
      "0\nCIRCLE\n8\n0\n420\n1193046\n440\n33554559\n347\n2A\n390\n2B\n"
      "10\n1\n20\n2\n30\n0\n40\n1\n210\n0\n220\n0.6\n230\n0.8\n"
      "0\nCIRCLE\n8\n0\n62\n3\n210\n0\n220\n0\n230\n-1\n10\n5\n20\n6\n30\n0\n40\n2\n"
      "0\nENDSEC\n0\nEOF\n";
  LoadResult r = load_memory(text, sizeof text - 1, "rare.dxf");
  ASSERT_EQ(r.error, LoadError::None) << r.message;
  std::vector<const Record*> e;
  EntityWalk walk(*r.drawing, *r.drawing->model_space());
  while (const Record* x = walk.next())
    if (x->kind == Kind::Line || x->kind == Kind::Circle) e.push_back(x);
  ASSERT_EQ(e.size(), 3u);
  // The line sets none: it carries none, and reads the defaults.
  EXPECT_TRUE(e[0]->entity.rare_list.empty());
  const EntityRare& none = e[0]->entity.rare();
  EXPECT_FALSE(none.has_extrusion);
  EXPECT_DOUBLE_EQ(none.extrusion.z, 1);
  EXPECT_EQ(none.true_colour, -1);
  EXPECT_EQ(none.transparency, -1);
  EXPECT_EQ(none.material, 0u);
  EXPECT_EQ(none.plot_style, 0u);
  // The first circle sets every one of them.
  ASSERT_EQ(e[1]->entity.rare_list.size(), 1u);
  EXPECT_TRUE(e[1]->entity.rare_list.packed());
  const EntityRare& all = e[1]->entity.rare();
  EXPECT_TRUE(all.has_extrusion);
  EXPECT_DOUBLE_EQ(all.extrusion.x, 0);
  EXPECT_DOUBLE_EQ(all.extrusion.y, 0.6);
  EXPECT_DOUBLE_EQ(all.extrusion.z, 0.8);
  EXPECT_EQ(all.true_colour, 0x123456);
  EXPECT_EQ(all.transparency, 0x0200007F);
  EXPECT_EQ(all.material, 0x2Au);
  EXPECT_EQ(all.plot_style, 0x2Bu);
  // The second its extrusion alone.
  EXPECT_TRUE(e[2]->entity.rare().has_extrusion);
  EXPECT_DOUBLE_EQ(e[2]->entity.rare().extrusion.z, -1);
  EXPECT_EQ(e[2]->entity.rare().true_colour, -1);
  EXPECT_EQ(e[2]->entity.colour, 3);
  // Changed in place: the other circle's stay.
  Record& second = const_cast<Record&>(*e[2]);
  second.entity.edit_rare().true_colour = 0xFF0000;
  EXPECT_TRUE(second.entity.rare_list.packed());
  EXPECT_EQ(e[2]->entity.rare().true_colour, 0xFF0000);
  EXPECT_EQ(e[1]->entity.rare().true_colour, 0x123456);
  EXPECT_DOUBLE_EQ(e[1]->entity.rare().extrusion.y, 0.6);
  // A copy keeps them after the drawing closes; a copy of the line has none.
  const Record copy = *e[1], plain = *e[0];
  r.drawing.reset();
  EXPECT_FALSE(copy.entity.rare_list.packed());
  EXPECT_EQ(copy.entity.rare().plot_style, 0x2Bu);
  EXPECT_DOUBLE_EQ(copy.entity.rare().extrusion.z, 0.8);
  EXPECT_TRUE(plain.entity.rare_list.empty());
}

// A list written straight into the arena: its values stay where they were
// written until its chunk is full, move once to a new chunk then, and are
// the stretch that closing takes; what is taken next comes after it.
TEST(RecordArena, AnOpenListGrowsInTheArenaAndMovesOnlyWhenItsChunkIsFull) {
  RecordArena arena;
  const int64_t before[2] = {-1, -2};
  const int64_t* first = arena.copy(before, 2);
  size_t room = 0;
  Group* values = arena.open_list<Group>(room);
  EXPECT_EQ(reinterpret_cast<const char*>(values), reinterpret_cast<const char*>(first) + sizeof before);
  const size_t n = 20000;  // 640 KB: more than the first chunks hold
  size_t moves = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i == room) {
      Group* moved = arena.grow_list(values, i, room);
      EXPECT_NE(moved, values);
      EXPECT_GT(room, i);
      values = moved;
      ++moves;
    }
    Group& g = values[i];
    g = Group();
    g.code = int16_t(i % 1000);
    g.type = ValueType::Point;
    g.point[0] = double(i);
    g.point[2] = -double(i);
  }
  EXPECT_GE(moves, 1u);
  EXPECT_LE(moves, 5u);  // the room at least doubles with each move
  const Group* closed = arena.close_list(values, n);
  EXPECT_EQ(closed, values);
  for (size_t i = 0; i < n; ++i) {
    ASSERT_EQ(closed[i].point[0], double(i)) << i;
    ASSERT_EQ(closed[i].point[2], -double(i)) << i;
    ASSERT_EQ(closed[i].code, int16_t(i % 1000)) << i;
  }
  EXPECT_EQ(first[0], -1);
  EXPECT_EQ(first[1], -2);
  // What comes next lies behind the closed list; an empty list takes nothing.
  const char* after = arena.copy("x", 1);
  EXPECT_EQ(after, reinterpret_cast<const char*>(closed + n));
  Group* empty = arena.open_list<Group>(room);
  EXPECT_EQ(arena.close_list(empty, 0), nullptr);
  EXPECT_EQ(arena.copy("y", 1), after + 8);
  // The chunks the list alone filled before it moved are freed: the first
  // chunk (holding the two numbers) and the one the list ends in (at most
  // twice the list) are left.
  EXPECT_LE(arena.reserved(), (size_t(64) << 10) + 2 * n * sizeof(Group));
}

// A record of many groups read after others: its groups (written straight
// into the arena, moving to a new chunk on the way) keep every value, and
// the records before and after it theirs.
TEST(RecordArena, ARecordLargerThanAChunkIsReadWhole) {
  std::string text = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n";
  text += "0\nLWPOLYLINE\n8\n0\n90\n30000\n";
  for (int i = 0; i < 30000; ++i) text += "10\n" + std::to_string(i) + ".5\n20\n" + std::to_string(-i) + "\n";
  text += "0\nLINE\n8\n0\n10\n5\n20\n6\n30\n0\n11\n7\n21\n8\n31\n0\n0\nENDSEC\n0\nEOF\n";
  LoadResult r = load_memory(text.data(), text.size(), "long.dxf");
  ASSERT_TRUE(r.drawing) << r.message;
  std::vector<const Record*> e;
  EntityWalk walk(*r.drawing, *r.drawing->model_space());
  while (const Record* rec = walk.next())
    if (rec->kind == Kind::Line || rec->type == "LWPOLYLINE") e.push_back(rec);
  ASSERT_EQ(e.size(), 3u);
  const Record& poly = *e[1];
  ASSERT_EQ(poly.groups.size(), 30001u);
  EXPECT_TRUE(poly.groups.packed());
  EXPECT_EQ(poly.integer(90), 30000);
  for (int i = 0; i < 30000; ++i) {
    const Group& g = poly.groups[size_t(i) + 1];
    ASSERT_EQ(g.code, 10) << i;
    ASSERT_EQ(g.point[0], i + 0.5) << i;
    ASSERT_EQ(g.point[1], -i) << i;
    ASSERT_FALSE(g.has_z) << i;
  }
  EXPECT_EQ(e[0]->point(11).y, 4);
  EXPECT_EQ(e[2]->point(10).x, 5);
  EXPECT_EQ(e[2]->point(11).y, 8);
}

// Stretches given back one by one, the arena's chunks starting and going
// in between (each a large block mapped on its own, so a later one usually
// lies below an earlier one and moves it up the arena's list of chunks): a
// chunk goes exactly when the last of its stretches is given back, unless
// it is the one being filled.
TEST(RecordArena, AChunkGoesWhenItsLastStretchIsGivenBackAndOnlyThen) {
  constexpr size_t kBig = size_t(1536) << 10, kSmall = size_t(256) << 10, kChunk = kLargeBlock;
  RecordArena arena;
  const std::vector<char> bytes(kBig, 'x');
  const auto stretch = [&](size_t n) {
    ArenaList<char> list;
    list.view(arena.copy(bytes.data(), n), n);
    return list;
  };
  ArenaList<char> a1 = stretch(kBig), a2 = stretch(kSmall);  // chunk A
  EXPECT_EQ(arena.reserved(), kChunk);
  arena.give_back(a1);
  EXPECT_EQ(arena.reserved(), kChunk);  // A is being filled
  ArenaList<char> b1 = stretch(kBig), b2 = stretch(kSmall);  // chunk B
  EXPECT_EQ(arena.reserved(), 2 * kChunk);
  arena.give_back(a2);  // A's last
  EXPECT_EQ(arena.reserved(), kChunk);
  ArenaList<char> c1 = stretch(kBig);  // chunk C
  EXPECT_EQ(arena.reserved(), 2 * kChunk);
  arena.give_back(b2);
  EXPECT_EQ(arena.reserved(), 2 * kChunk);  // B holds b1
  ArenaList<char> c2 = stretch(kSmall);
  arena.give_back(b1);  // B's last
  EXPECT_EQ(arena.reserved(), kChunk);
  arena.give_back(c2);
  arena.give_back(c1);
  EXPECT_EQ(arena.reserved(), kChunk);  // C is being filled
  // A list of its own and an empty one give nothing back.
  ArenaList<char> own;
  own.append(std::string_view("own"));
  ArenaList<char> none;
  arena.give_back(own);
  arena.give_back(none);
  EXPECT_EQ(arena.reserved(), kChunk);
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
