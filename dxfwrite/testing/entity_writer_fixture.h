#pragma once
// Test fixture of the kit entity writers: the export fixture with an output
// drawing begun (line types, applications, layers 1 "0", 2 "Walls" and 3
// "Mark up", the block layer 1), for writers called directly.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dxfwrite/entity_writers.h"
#include "dxfwrite/output_drawing.h"
#include "dxfwrite/testing/export_fixture.h"
#include "runtime/string_slots.h"

// wdxf_init and wdxf_new_drawing of the file, line types, applications,
// styles, layers 1 "0", 2 "Walls" and 3 "Mark up", block layer 1.
inline void begin_test_output(const std::string& file) {
  int32_t lp = 0, dims = 0, ver = 0, engine = 0, layers = 4, n = 0, filters = 0, status = -9;
  double r1 = 0, r2 = 0;
  wdxf_init(lp, dims, ver, engine, layers, n, r1, r2, filters, status);
  ASSERT_EQ(status, 0);
  put_cstring(1, file.c_str());
  wdxf_new_drawing(status);
  ASSERT_EQ(status, 0);
  wdxf_init_styles(status);
  wdxf_add_ltypes();
  wdxf_add_regapps();
  for (auto [index, name] : std::vector<std::pair<int32_t, const char*>>{{1, "0"}, {2, "Walls"}, {3, "Mark up"}}) {
    put_cstring(1, name);
    int32_t i = index, pen = 7, ltype = 1, state = 1;
    int16_t weight = 0;
    wdxf_add_layer(i, pen, ltype, state, weight);
  }
  int32_t block_layer = 1;
  wdxf_set_block_layer(block_layer);
}

class EntityWritersTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    begin_test_output(tmp_.file("out.vtm"));
  }
  // A POINT begun with the values given, appended to model space.
  static void point(int32_t layer, int32_t pen, int32_t ltype, int32_t slot = kModelSlot) {
    dwgkit::Record r = wdxf_begin_entity(dwgkit::Kind::Point, layer, pen, ltype, slot);
    ASSERT_NE(wdxf_add_entity(kModelSlot, std::move(r), 200), 0u);
  }
};

