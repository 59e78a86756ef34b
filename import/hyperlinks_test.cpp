#include <gtest/gtest.h>

#include <string>

#include "database/clear_database.h"
#include "database/entity_ids.h"
#include "database/record_stores.h"
#include "database/testing/empty_database.h"
#include "database/upcalls.h"
#include "files/upcalls.h"
#include "import/import_steps.h"
#include "runtime/engine_trace.h"
#include "runtime/testing/engine_trace_on.h"
#include "runtime/testing/scoped_lock_folder.h"
#include "runtime/testing/temp_dir.h"

namespace {

class Hyperlinks : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    reset_hyperlink_count();
  }
  void TearDown() override {
    reset_hyperlink_count();
    end_empty_database();
  }
  static int32_t code_at(int32_t word, int32_t i) { return checked_ilist_get(word, i, 120000000); }
  TempDir tmp_;
  ScopedLockFolder lock_folder_{tmp_.path()};
};

// Every kind is kept by its entity code and comes back as the same kind
// and number, a point as kind 1 (it is listed as the "other" kind so that
// its code differs from a line's).
TEST_F(Hyperlinks, EntitiesAreKeptByTheirCodesAndComeBackAsTheyWent) {
  struct Case {
    int32_t kind, n, code;
  } cases[] = {
      {kPoint, 7, 120000007}, {kLine, 7, 7},           {kCurve, 3, 40000003},
      {kCircle, 4, 60000004}, {kSymbol, 5, 80000005}, {kPlane, 6, 100000006},
  };
  for (Case c : cases) STORE_HYPER_ENT(c.kind, c.n);
  ASSERT_EQ(hyperlink_count(), 6);
  for (int32_t i = 0; i < 6; ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(code_at(store_word::kHyperList1, i), c.code) << i;
    int32_t kind = 0, n = 0;
    GET_HYPER_ENT(i, kind, n);
    EXPECT_EQ(kind, c.kind) << i;
    EXPECT_EQ(n, c.n) << i;
  }
}

// The temporary list is written at the position given and leaves the count
// alone; the drawing's clear empties both lists.
TEST_F(Hyperlinks, TheTemporaryListTakesPositionsAndTheClearEmptiesBoth) {
  int32_t kind = kCurve, n = 12, position = 5;
  STORE_HYPER_ENT(kind, n);
  int32_t point = kPoint, p = 9;
  STORE_HYPER_ENT_TMP(position, point, p);
  EXPECT_EQ(hyperlink_count(), 1);
  int32_t k = 0, m = 0;
  GET_HYPER_ENT_TMP(position, k, m);
  EXPECT_EQ(k, kPoint);
  EXPECT_EQ(m, 9);
  int32_t unset = 2;
  GET_HYPER_ENT_TMP(unset, k, m);
  EXPECT_EQ(k, 0) << "a position never written is empty";
  EXPECT_EQ(m, 0);
  int32_t full = 1;
  XJCLR(full);
  EXPECT_EQ(hyperlink_count(), 0);
  EXPECT_EQ(code_at(store_word::kHyperList1, 0), 0);
  EXPECT_EQ(code_at(store_word::kHyperList2, 5), 0);
}

TEST_F(Hyperlinks, TheTraceListsEveryEntry) {
  EngineTraceOn trace;
  int32_t point = kPoint, p = 3, symbol = kSymbol, s = 8;
  STORE_HYPER_ENT(point, p);
  STORE_HYPER_ENT(symbol, s);
  TRACE_HYPERLINK_ENTS();
  EXPECT_EQ(trace.lines(),
            "TRACE_HYPERLINK_ENTS\n"
            "NENTS_W_HYPERLINKS=          2\n"
            "I,IENTYP,IENT=          0         1         3\n"
            "I,IENTYP,IENT=          1         5         8\n");
}

}  // namespace
