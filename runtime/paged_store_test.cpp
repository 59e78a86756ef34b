/*
 * Checks the paged stores through their inline calls and through what they leave in the header:
 * page count, shift, mask and page size. The fixture resets the app fakes before each test and
 * releases `store` and the global point store after it, so a test that makes further stores frees
 * them itself. Trace text, exit codes and failing allocations are handled by scoped helpers, whose
 * effect lasts until the end of their block.
 */
#include "runtime/paged_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/fakes/app_fakes.h"
#include "runtime/testing/alloc_failure.h"
#include "runtime/testing/exit_capture.h"
#include "runtime/testing/trace_capture.h"

namespace {

// The sizes are taken by value because parray_create wants references to variables. The status
// starts at -1 so that a creation that never sets it fails the check. EXPECT_EQ does not stop the
// test, so a failed creation still returns its null header.
parray_header* make(int32_t element_size, int32_t per_page) {
  parray_header* h = nullptr;
  int32_t status = -1;
  parray_create(h, element_size, per_page, status);
  EXPECT_EQ(status, 0);
  return h;
}

class PagedStore : public ::testing::Test {
 protected:
  void SetUp() override { reset_app_fakes(); }
  // Runs even when an ASSERT has left the test body early. In tests that never fill `store` the
  // pointer passed here is null.
  void TearDown() override {
    parray_free(store);
    pnt_store_free();
  }
  parray_header* store = nullptr;
};

TEST_F(PagedStore, ElementsPerPageRoundUpToAPowerOfTwo) {
  // The shift is log2 of the rounded count: 200 per page becomes 256, shift 8, mask 255, and 3
  // becomes 4, shift 2, mask 3.
  struct Case {
    int32_t size, per_page, shift;
  } cases[] = {{4, 1024, 10}, {8, 512, 9}, {32, 128, 7}, {12, 200, 8}, {4, 1000, 10}, {1, 1, 0}, {16, 3, 2}};
  for (const Case& c : cases) {
    parray_header* h = make(c.size, c.per_page);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->index_shift, c.shift) << c.per_page;
    EXPECT_EQ(h->index_mask, (1u << c.shift) - 1) << c.per_page;
    // The page size follows the rounded count, not the requested one: 4-byte elements at 1000 per
    // page give 4 << 10 = 4096 bytes, not 4000.
    EXPECT_EQ(h->page_size, c.size << c.shift) << c.per_page;
    EXPECT_EQ(h->page_count, 0u);
    parray_free(h);
    EXPECT_EQ(h, nullptr);
  }
}

TEST_F(PagedStore, PageAbove4096BytesEndsTheProgram) {
  // 300 per page rounds to 512: 512 x 12 = 6144 bytes.
  for (int32_t size : {12, 4097}) {
    // An element of 4097 bytes is already one byte over the limit with a single element to the
    // page.
    int32_t per_page = size == 12 ? 300 : 1;
    int32_t status = 0;
    parray_header* h = nullptr;
    EXPECT_EQ(exit_code_of([&] { parray_create(h, size, per_page, status); }), 1);
    EXPECT_EQ(h, nullptr);
  }
}

TEST_F(PagedStore, BadSizesAndFailedHeaderGiveStatus1) {
  ScopedTraceCapture trace;
  // Starts as a non-null address that is never read through, so the null found afterwards must
  // have been written by parray_create.
  parray_header* h = reinterpret_cast<parray_header*>(&trace);
  int32_t status = 0, size = 0, per_page = 8;
  parray_create(h, size, per_page, status);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(status, 1);
  // Drops what the zero size traced, so that the loop compares the text of the failed allocations
  // alone.
  trace.take();
  size = 4;
  for (int succeed : {0, 1}) {  // the header fails, then the page table
    ScopedAllocFailure fail(succeed);
    parray_create(h, size, per_page, status);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(trace.take(), "!! ?? header :MEMORY_ERROR\n");
  }
}

TEST_F(PagedStore, IntegerListReadsZerosAndNeverAllocatesOnRead) {
  store = make(4, 1024);
  // With no page allocated every one of these misses, up to 1 << 30, which would lie in page
  // 1048576.
  for (int32_t i : {0, 1, 1023, 1024, 5000, 1 << 30}) EXPECT_EQ(ilist_get(store, i), 0);
  EXPECT_EQ(store->page_count, 0u);

  // Element 5000 is slot 904 of page 4 (5000 >> 10 = 4, 5000 & 1023 = 904).
  int32_t at = 5000, value = -77;
  ilist_put(store, at, value);
  // Every page up to the written one exists: pages 0..4 hold elements 0..5119.
  EXPECT_EQ(store->page_count, 5u);
  for (int32_t i = 0; i < 5120; ++i) ASSERT_EQ(ilist_get(store, i), i == 5000 ? -77 : 0) << i;
  // The first element of page 5, one past the last allocated slot.
  int32_t beyond = 5120;
  EXPECT_EQ(ilist_get(store, beyond), 0);
  EXPECT_EQ(store->page_count, 5u);
}

TEST_F(PagedStore, EveryFamilyStoresAndReadsBack) {
  // Fill a few pages of each family and read everything back.
  parray_header* list = make(4, 1024);
  parray_header* pairs = make(8, 512);
  parray_header* v4 = make(32, 128);
  parray_header* records = make(12, 256);
  // 3000 elements cross page borders in each family: 3 pages of integers, 6 of pairs, 24 of
  // four-double records and 12 of 12-byte records.
  for (int32_t i = 0; i < 3000; ++i) {
    int32_t v = i * 7 - 1;
    ilist_put(list, i, v);
    int32_t pair[2] = {i, -i};
    ipair_put(pairs, i, pair);
    double rec[4] = {i + 0.5, -i * 1e10, 1.0 / (i + 1), -0.0};
    v4_put(v4, i, rec);
    int32_t r[3] = {i, i + 1, i + 2};
    parray_put(records, i, r);
  }
  // Each family has room for 3072 elements in its pages. Elements 3000 to 3071 therefore read
  // zero-filled slots, and 3072 to 3099 read beyond the pages; both must give zeros.
  for (int32_t i = 0; i < 3100; ++i) {
    bool stored = i < 3000;
    ASSERT_EQ(ilist_get(list, i), stored ? i * 7 - 1 : 0);
    // The nines show that a read beyond the pages writes zeros instead of leaving the destination
    // alone.
    int32_t pair[2] = {9, 9};
    ipair_get(pairs, i, pair);
    ASSERT_EQ(pair[0], stored ? i : 0);
    ASSERT_EQ(pair[1], stored ? -i : 0);
    double rec[4] = {9, 9, 9, 9};
    v4_get(v4, i, rec);
    double want[4] = {i + 0.5, -i * 1e10, 1.0 / (i + 1), -0.0};
    if (!stored) std::memset(want, 0, sizeof want);
    // Compared as bytes because -0.0 == 0.0 would hide a lost sign.
    ASSERT_EQ(std::memcmp(rec, want, 32), 0) << i;
    int32_t r[3] = {9, 9, 9};
    parray_get(records, i, r);
    ASSERT_EQ(r[2], stored ? i + 2 : 0);
  }
  EXPECT_EQ(records->page_count, 12u);  // 256 per page: elements 0..2999
  for (parray_header* h : {list, pairs, v4, records}) parray_free(h);
}

TEST_F(PagedStore, NegativeElementNumbersAreRefusedAndTraced) {
  ScopedTraceCapture trace;
  store = make(4, 1024);
  // The smallest 32-bit number is written as a difference because 2147483648 does not fit an int
  // literal.
  int32_t neg = -1, big_neg = -2147483647 - 1, value = 5;
  ilist_put(store, neg, value);
  ilist_put(store, big_neg, value);
  EXPECT_EQ(store->page_count, 0u);
  EXPECT_EQ(ilist_get(store, neg), 0);
  EXPECT_EQ(trace.take(),
            "ilist_put: negative element number -1 refused\n"
            "ilist_put: negative element number -2147483648 refused\n"
            "ilist_get: negative element number -1 refused\n");
  int32_t zero = 0;
  // Allocates page 0, so the next read runs against a store that has a page. Taken as unsigned, -1
  // >> 10 is 4194303, still far beyond page_count.
  ilist_put(store, zero, value);
  EXPECT_EQ(ilist_get(store, neg), 0);  // a negative number never reaches a page
  double rec[4] = {1, 2, 3, 4};
  // Reading an integer store as four-double records does no harm here: the negative number misses
  // before any slot is worked out.
  v4_get(store, neg, rec);
  EXPECT_EQ(rec[0], 0.0);
  double x = 1, y = 1, z = 1;
  // No point store has been created; the negative number is refused before the paged part is
  // looked at. pnt_get clears x, y and z before it refuses, which turns the ones into zeros.
  pnt_put(neg, x, y, z);
  pnt_get(neg, x, y, z);
  EXPECT_EQ(x + y + z, 0.0);
  EXPECT_EQ(trace.take(),
            "ilist_get: negative element number -1 refused\n"
            "v4_get: negative element number -1 refused\n"
            "pnt_put: negative point number -1 refused\n"
            "pnt_get: negative point number -1 refused\n");
}

TEST_F(PagedStore, AbsentStoreIsTracedNotUsed) {
  ScopedTraceCapture trace;
  parray_header* none = nullptr;
  int32_t i = 3, value = 1;
  ilist_put(none, i, value);
  EXPECT_EQ(ilist_get(none, i), 0);
  EXPECT_EQ(trace.take(),
            "ilist_put: store does not exist (element 3)\n"
            "ilist_get: store does not exist (element 3)\n");
}

TEST_F(PagedStore, FailedPageOrPageTableEndsThroughTheAllocator) {
  ScopedTraceCapture trace;
  store = make(4, 1024);
  // Element 2048 is in page 2, so the write needs pages 0, 1 and 2. In the second round the page
  // table and page 0 succeed and page 1 fails, which leaves page_count at 1.
  int32_t at = 2048, value = 1;
  for (int succeed : {0, 2}) {  // the page table fails, then the second page
    ScopedAllocFailure fail(succeed);
    EXPECT_EQ(exit_code_of([&] { ilist_put(store, at, value); }), 1);
  }
  EXPECT_EQ(trace.take(), "!new_data\nmalloc fails\n");
  ASSERT_EQ(app_fakes.ask_ok_cancel_calls.size(), 2u);
  EXPECT_EQ(app_fakes.ask_ok_cancel_calls[1].first, "Memory Allocation Failed");
  EXPECT_EQ(app_fakes.ask_ok_cancel_calls[1].second, "Exiting Application");
  // The page that was allocated is kept whole; nothing was stored.
  EXPECT_EQ(store->page_count, 1u);
  EXPECT_EQ(ilist_get(store, at), 0);
}

TEST_F(PagedStore, PointStoreSplitsAtPoint2730) {
  // 32 bytes match kPntStride, and 128 of them fill a page of 4096 bytes exactly.
  int32_t size = 32, per_page = 128;
  pnt_store_init(size, per_page);
  ASSERT_NE(pnt_store.paged, nullptr);
  int32_t n = 2731;
  double x = 9, y = 9, z = 9;
  pnt_get(n, x, y, z);
  EXPECT_EQ(x + y + z, 0.0);

  // The numbers sit on the borders: 2730 is the last static point, 2731 the first paged one, and
  // 2858 is paged element 128, the first slot of page 1. Point 100000 is element 97270, in page
  // 759.
  struct Case {
    int32_t n;
    double x, y, z;
  } cases[] = {{0, 1, 2, 3}, {2730, 4, 5, 6}, {2731, 7, 8, 9}, {2730 + 128, -1, -2, -3}, {100000, 1e300, -0.5, 0.25}};
  for (Case& c : cases) pnt_put(c.n, c.x, c.y, c.z);
  EXPECT_EQ(pnt_store.fixed[2730][2], 6.0);
  // Point 2731 is paged element 1 (paged element 0 stays unused).
  int32_t e = 1;
  double rec[4];
  // v4_get can read the paged points because both use 32-byte elements, 128 to a page; x, y and z
  // are the first three doubles.
  v4_get(pnt_store.paged, e, rec);
  EXPECT_EQ(rec[0], 7.0);
  EXPECT_EQ(rec[2], 9.0);
  for (Case& c : cases) {
    pnt_get(c.n, x, y, z);
    EXPECT_EQ(x, c.x) << c.n;
    EXPECT_EQ(y, c.y) << c.n;
    EXPECT_EQ(z, c.z) << c.n;
  }
  // A fresh store forgets the paged points.
  pnt_store_init(size, per_page);
  // x still holds 1e300 from the last case, so the zero must come from this read.
  pnt_get(n, x, y, z);
  EXPECT_EQ(x, 0.0);
}

}  // namespace
