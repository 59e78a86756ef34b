// A record's DXF name is one kept copy per name: names equal by text are the
// same copy whichever way and on whichever thread they were made, names that
// differ stay apart, and the text reads back as given.
#include "dwgkit/type_name.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "dwgkit/kit.h"

namespace dwgkit {
namespace {

TEST(TypeName, EqualTextsShareOneCopyAndDifferentTextsStayApart) {
  const std::string built = std::string("LW") + "POLYLINE";
  const TypeName a("LWPOLYLINE"), b(built), c{std::string_view(built)}, d("LWPOLYLINEX");
  EXPECT_EQ(&a.str(), &b.str());
  EXPECT_EQ(&a.str(), &c.str());
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == d);
  EXPECT_FALSE(a == TypeName("lwpolyline"));
  EXPECT_EQ(a.str(), "LWPOLYLINE");
  EXPECT_EQ(d.str(), "LWPOLYLINEX");
  EXPECT_TRUE(a < d);
  // A name longer than a string's own buffer, and the empty name.
  const std::string long_name(100, 'Q');
  EXPECT_EQ(TypeName(long_name).str(), long_name);
  EXPECT_EQ(&TypeName(long_name).str(), &TypeName(long_name.c_str()).str());
  EXPECT_TRUE(TypeName().empty());
  EXPECT_TRUE(TypeName("") == TypeName());
  EXPECT_FALSE(TypeName("") == a);
}

TEST(TypeName, ThreadsMakingTheSameNamesGetTheSameCopies) {
  // Each thread makes names in its own order, alternating so that the last
  // name each thread saw is rarely the one it asks for next.
  constexpr int kThreads = 4, kNames = 256;  // odd steps through 256 names visit each once
  std::vector<std::vector<const std::string*>> seen(kThreads, std::vector<const std::string*>(kNames));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &seen] {
      for (int k = 0; k < kNames; ++k) {
        const int i = (k * (2 * t + 1)) % kNames;
        seen[t][i] = &TypeName("THREADNAME" + std::to_string(i)).str();
      }
    });
  for (std::thread& th : threads) th.join();
  for (int i = 0; i < kNames; ++i) {
    ASSERT_EQ(*seen[0][i], "THREADNAME" + std::to_string(i));
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t][i], seen[0][i]) << i;
  }
}

TEST(TypeName, RecordsReadFromAFileCarryTheirNames) {
  const char text[] =
      "0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n8\n0\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n"
      "0\nCIRCLE\n8\n0\n10\n1\n20\n2\n30\n0\n40\n1\n"
      "0\nLINE\n8\n0\n10\n7\n20\n8\n30\n0\n11\n9\n21\n10\n31\n0\n"
      "0\nENDSEC\n0\nEOF\n";
  LoadResult r = load_memory(text, sizeof text - 1, "names.dxf");
  ASSERT_EQ(r.error, LoadError::None) << r.message;
  std::vector<const Record*> lines, circles;
  EntityWalk walk(*r.drawing, *r.drawing->model_space());
  while (const Record* e = walk.next()) {
    if (e->kind == Kind::Line) lines.push_back(e);
    if (e->kind == Kind::Circle) circles.push_back(e);
  }
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(lines[0]->type.str(), "LINE");
  EXPECT_EQ(&lines[0]->type.str(), &lines[1]->type.str());
  EXPECT_EQ(circles[0]->type.str(), "CIRCLE");
  // A copy of a record outlives its drawing with its name.
  const Record copy = *circles[0];
  r.drawing.reset();
  EXPECT_EQ(copy.type, "CIRCLE");
}

}  // namespace
}  // namespace dwgkit
