// A drawing's records in pages: records keep their places while the store
// grows past its pages, and records given back free their pages and their
// stretches of the arena while the records around them read as before.
#include "dwgkit/record_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dwgkit/kit.h"

namespace dwgkit {
namespace {

Record numbered(size_t n) {
  Record r;
  r.kind = Kind::Line;
  r.handle = Handle(n + 1);
  r.add_point(10, double(n), 0.5 * double(n), 0);
  r.add_text(1, "record " + std::to_string(n));
  return r;
}

void expect_numbered(const Record& r, size_t n) {
  EXPECT_EQ(r.handle, Handle(n + 1));
  EXPECT_DOUBLE_EQ(r.point(10).y, 0.5 * double(n));
  EXPECT_EQ(r.text(1), "record " + std::to_string(n));
}

TEST(RecordStore, RecordsKeepTheirPlacesAndPagesGoOnlyWhenAllTheirRecordsAreGivenBack) {
  RecordStore store;
  const size_t first = RecordStore::kFirstPage, large = RecordStore::kLargePage;
  const size_t count = first + 2 * large + 10;  // the small page, two large ones and part of a third
  std::vector<const Record*> places;
  for (size_t n = 0; n < count; ++n) {
    if (n % 2 == 0) store.push_back(numbered(n));
    else store.emplace_back() = numbered(n);
    places.push_back(&store.back());
  }
  ASSERT_EQ(store.size(), count);
  EXPECT_EQ(store.pages_held(), 4u);
  size_t walked = 0;
  for (const Record& r : store) {
    EXPECT_EQ(&r, places[walked]);  // nothing moved as the store grew
    ++walked;
  }
  EXPECT_EQ(walked, count);
  for (size_t n : {size_t(0), first - 1, first, first + large - 1, first + large, count - 1})
    expect_numbered(store[n], n);

  // The first large page given back but one record: it stays; that record
  // too, and the page is gone.
  for (size_t n = first; n < first + large - 1; ++n) store.release(n);
  EXPECT_EQ(store.pages_held(), 4u);
  EXPECT_TRUE(store.released(first));
  EXPECT_FALSE(store.released(first + large - 1));
  store.release(first);  // twice: nothing
  expect_numbered(store[first + large - 1], first + large - 1);
  store.release(first + large - 1);
  EXPECT_EQ(store.pages_held(), 3u);
  EXPECT_TRUE(store.any_released());
  // The records beside it read as before.
  expect_numbered(store[first - 1], first - 1);
  expect_numbered(store[first + large], first + large);

  // The last record stays, however asked; records still come after it.
  EXPECT_FALSE(store.releasable(count - 1));
  store.release(count - 1);
  EXPECT_FALSE(store.released(count - 1));
  store.push_back(numbered(count));
  expect_numbered(store[count], count);

  // Taking records off the end frees the last page when it empties.
  while (store.size() > first + 2 * large) store.pop_back();
  EXPECT_EQ(store.pages_held(), 2u);
  store.push_back(numbered(first + 2 * large));
  expect_numbered(store.back(), first + 2 * large);
  EXPECT_EQ(store.pages_held(), 3u);
  // Cleared with records given back among them (the sanitizers see that
  // each record is destroyed once and every page freed).
  store.clear();
  EXPECT_TRUE(store.empty());
  EXPECT_FALSE(store.any_released());
}

// Many texts of 600 bytes each, with handles from 0x1000 on: an arena of
// several large chunks.
constexpr size_t kTexts = 40000;
const std::string kFiller(590, 'x');

std::string texts_drawing() {
  std::string s = "0\nSECTION\n2\nENTITIES\n";
  char handle[32];
  for (size_t n = 0; n < kTexts; ++n) {
    std::snprintf(handle, sizeof handle, "%zX", 0x1000 + n);
    s += "0\nTEXT\n5\n" + std::string(handle) + "\n8\n0\n10\n" + std::to_string(n) + "\n20\n0\n30\n0\n40\n1\n1\n" +
         std::to_string(n) + kFiller + "\n";
  }
  return s + "0\nENDSEC\n0\nEOF\n";
}

TEST(RecordStore, RecordsGivenBackLeaveTheDrawingWithTheirTextsButTheRestReadsOn) {
  const std::string text = texts_drawing();
  LoadResult r = load_memory(text.data(), text.size(), "texts.dxf");
  ASSERT_EQ(r.error, LoadError::None) << r.message;
  Drawing& d = *r.drawing;
  const Block& model = *d.model_space();
  ASSERT_EQ(model.entities.size(), kTexts + 2);  // BLOCK, the texts, ENDBLK
  const size_t reserved = d.arena.reserved();
  ASSERT_GT(reserved, size_t(24) << 20);
  const size_t pages = d.records.pages_held();

  // Every text given back but two.
  const auto kept = [](size_t n) { return n == 9999 || n == 29999; };
  for (size_t n = 0; n < kTexts; ++n)
    if (!kept(n)) d.release(model.entities[n + 1]);
  // The arena keeps the chunks of the two texts kept and the chunk being
  // filled (4 MB at most each); the records their pages.
  EXPECT_LE(d.arena.reserved(), size_t(3 * 4) << 20);
  EXPECT_LT(d.records.pages_held(), pages);
  for (size_t n = 0; n < kTexts; ++n) {
    const uint32_t at = model.entities[n + 1];
    const Handle h = 0x1000 + Handle(n);
    if (!kept(n)) {
      ASSERT_TRUE(d.released(at));
      ASSERT_EQ(d.index_of(h), kNone) << n;
      ASSERT_EQ(d.find(h), nullptr) << n;
      continue;
    }
    ASSERT_FALSE(d.released(at));
    ASSERT_EQ(d.find(h), &d.at(at));
    EXPECT_EQ(d.at(at).text(1), std::to_string(n) + kFiller);
    EXPECT_DOUBLE_EQ(d.at(at).point(10).x, double(n));
  }
  // Tables and blocks read on.
  EXPECT_NE(d.find_by_name(TableKind::Layer, "0"), nullptr);
  EXPECT_EQ(d.at(model.entities.back()).kind, Kind::EndBlk);
}

}  // namespace
}  // namespace dwgkit
