#include "database/link_cells.h"

#include <vector>

#include <gtest/gtest.h>

#include "database/entity_state.h"
#include "database/renumber_maps.h"
#include "database/store_accessors.h"
#include "database/testing/fresh_database.h"
#include "runtime/fakes/graphics_fakes_messages.h"
#include "runtime/testing/trace_capture.h"

namespace {

// Appends id to the end of the list whose head is cell.
void append(int32_t cell, int32_t id) {
  int32_t value = 0, next = 0;
  for (LPTBRK(cell, value, next); value != 0; LPTBRK(cell, value, next)) cell = next;
  LPTSTO(id, cell);
}

std::vector<int32_t> values(int32_t head, int32_t mode = 0) {
  int32_t list[64], max = 64, n = 0;
  POINTR(head, list, max, mode, n);
  return std::vector<int32_t>(list, list + n);
}

}  // namespace

using LinkCells = FreshDatabase;

TEST_F(LinkCells, CellsOutsideWhatWasWrittenReadZero) {
  int32_t value = 9, next = 9;
  for (int32_t cell : {0, -4, 5, 80000001, 120000000}) {
    int32_t c = cell;
    LPTBRK(c, value, next);
    EXPECT_EQ(value, 0) << cell;
    EXPECT_EQ(next, 0) << cell;
  }
  int32_t cell = 120000000, v = 1, nx = 2;
  ScopedTraceCapture trace;
  LPTPCK(cell, v, nx);  // family 7 has no link-cell store
  EXPECT_NE(trace.take().find("LPTPCK"), std::string::npos);
}

TEST_F(LinkCells, UserListsGrowAndShrinkInOrder) {
  append(3, 1);
  append(3, 40000002);
  append(3, 100000005);
  EXPECT_EQ(values(3), (std::vector<int32_t>{1, 40000002, 100000005}));
  EXPECT_EQ(values(3, 1), (std::vector<int32_t>{5}));  // planes only, as plane numbers
  EXPECT_EQ(XJNEXT.next_cell, kFirstSpareCell + 3);

  // Removing the middle user keeps the others in order.
  int32_t one = 1, point = 3, id = 40000002;
  LCONDENSE_PTR_LINKS_LIST(one, &point, id);
  EXPECT_EQ(values(3), (std::vector<int32_t>{1, 100000005}));
  // Removing the first leaves the second in the head cell.
  id = 1;
  LCONDENSE_PTR_LINKS_LIST(one, &point, id);
  int32_t value = 0, next = 0;
  LPTBRK(point, value, next);
  EXPECT_EQ(value, 100000005);
  // Removing the only user leaves head value 0: active with no users.
  id = 100000005;
  LCONDENSE_PTR_LINKS_LIST(one, &point, id);
  LPTBRK(point, value, next);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(next, 0);
  EXPECT_TRUE(values(3).empty());
  // An id not in the list changes nothing; appending works again.
  append(3, 7);
  id = 8;
  LCONDENSE_PTR_LINKS_LIST(one, &point, id);
  EXPECT_EQ(values(3), (std::vector<int32_t>{7}));
}

TEST_F(LinkCells, QaListModeMarksThePointMapsInstead) {
  append(4, 1);
  markup_fake.list_building = 1;
  int32_t points[3] = {4, 0, 6}, n = 3, id = 1, four = 4, six = 6;
  LCONDENSE_PTR_LINKS_LIST(n, points, id);
  EXPECT_EQ(NEWPT(four), 1000);
  EXPECT_EQ(NEWPT(six), 1000);
  EXPECT_EQ(values(4), (std::vector<int32_t>{1}));
}

TEST_F(LinkCells, PointrReportsAFullList) {
  reset_fake_graphics_messages();
  append(2, 1);
  append(2, 2);
  append(2, 3);
  int32_t list[2], max = 2, mode = 0, n = 0, head = 2;
  POINTR(head, list, max, mode, n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(list[1], 2);
  // Engine message 1040 with the maximum as its value.
  ASSERT_EQ(g_fake_graphics_messages.status_lines.size(), 1u);
  EXPECT_NE(g_fake_graphics_messages.status_lines[0].find("Vistrane"), std::string::npos);
  EXPECT_NE(g_fake_graphics_messages.status_lines[0].find("2"), std::string::npos);
}

TEST_F(LinkCells, TheCellCounterIsRefusedPastItsLastFamily) {
  XJNEXT.next_cell = kLastCell;
  append(9, 1);  // takes cell 119,999,999
  EXPECT_EQ(XJNEXT.next_cell, kLastCell + 1);
  ScopedTraceCapture trace;
  append(9, 2);  // the terminator would need cell 120,000,000: refused
  EXPECT_NE(trace.take().find("no link cell left"), std::string::npos);
  EXPECT_EQ(XJNEXT.next_cell, kLastCell + 1);
  EXPECT_EQ(values(9), (std::vector<int32_t>{1}));
}

TEST_F(LinkCells, AttributeCellsMarkIntegerKeys) {
  int32_t cell = 20000000 * 2 + 4, key = 10005, value = 77, aux = 0, next = 120000001;
  PUTLNG(cell, key, value, aux, next);
  int32_t k = 0, is_int = 0, v = 0, a = 0, nx = 0;
  LGTLNG(cell, k, is_int, v, a, nx);
  EXPECT_EQ(k, 5);
  EXPECT_EQ(is_int, 1);
  EXPECT_EQ(v, 77);
  EXPECT_EQ(nx, 120000001);
  key = 10000;
  PUTLNG(cell, key, value, aux, next);
  LGTLNG(cell, k, is_int, v, a, nx);
  EXPECT_EQ(k, 10000);
  EXPECT_EQ(is_int, 0);
}

TEST_F(LinkCells, DeletingAPointMarksItAndDropsItsAttributes) {
  int32_t ierr = 0, p = 0;
  PTSINC(ierr, p);
  double xyz[3] = {1, 2, 3};
  PUTXYZ(p, xyz);
  append(p, 1);
  int32_t head = p, key = 10001, value = 5, aux = 0, next = 120000001;
  PUTLNG(head, key, value, aux, next);  // an attribute of point p (kind 1)

  LPTDEL(p);
  GETXYZ(p, xyz);
  EXPECT_EQ(xyz[0], -1e19);
  EXPECT_EQ(xyz[1], 2);
  EXPECT_EQ(XJCONT.count[kPoint - 1], 0);
  int32_t v = 0, nx = 0;
  LPTBRK(p, v, nx);
  EXPECT_EQ(v, kDeletedPointHead);
  EXPECT_EQ(nx, kFirstSpareCell);  // the head keeps its next
  int32_t k = 0, is_int = 0;
  LGTLNG(head, k, is_int, v, aux, nx);
  EXPECT_EQ(k, 0);
  EXPECT_TRUE(G_PTINAC(p));
}
