#pragma once
// Test helper: a fresh database with its layer table as the clear leaves it
// and the fakes of the layer services at their defaults.
#include <algorithm>
#include <string>

#include "database/fakes/clear_hooks_log.h"
#include "database/fakes/layer_services_fakes.h"
#include "geometry/fakes/view_fake_log.h"
#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/testing/fresh_database.h"
#include "runtime/fakes/app_fakes_cursor.h"
#include "runtime/fakes/display_fakes.h"
#include "runtime/fakes/graphics_fakes_messages.h"
#include "runtime/fixed_text.h"

class LayerTableTest : public FreshDatabase {
 protected:
  // Times the block list was discarded (INIBLK) since the test began.
  static int block_list_resets() {
    const auto& c = clear_hooks_fake.calls;
    return static_cast<int>(std::count(c.begin(), c.end(), std::string("reset_block_list_counters")));
  }
  void SetUp() override {
    FreshDatabase::SetUp();
    layer_services_fake = LayerServicesFake{};
    layer_fake_log().clear();
    parray_free(clear_hooks_fake.block_list);
    clear_hooks_fake.calls.clear();
    LAYDLG = LayersDialogBlock{};
    reset_fake_graphics_messages();
    g_hourglass_calls.clear();
    g_in_refsym = 0;
  }
  void TearDown() override {
    // The block list a layer switch made (INIBLK) goes with the test.
    parray_free(clear_hooks_fake.block_list);
    FreshDatabase::TearDown();
  }

  // The layer name as a 56-character field.
  static FixedText<kLayerNameLength> name(const std::string& s) { return FixedText<kLayerNameLength>(s); }

  // Adds (or finds) a layer through ADD_CHANGE_LAYER with the values given
  // (-1 keeps one); returns its index.
  static int32_t add(const std::string& s, int32_t pen = -1, int32_t thickness = -1, int32_t line_type = -1,
                     int32_t on = -1, int32_t lock = -1) {
    int32_t idx = 0;
    auto n = name(s);
    ADD_CHANGE_LAYER(idx, n, pen, thickness, line_type, on, lock);
    return idx;
  }

  static LayerRecord record(int32_t i) {
    LayerRecord rec;
    read_layer_record(i, rec);
    return rec;
  }

  // Sets layer i's stored properties word and its state entry together.
  static void set_props(int32_t i, int32_t props) {
    LayerRecord rec = record(i);
    rec.props() = props;
    write_layer_record(i, rec);
    XJLAY0.state_array[i - 1] = props % 16;
  }

  static int32_t state_of(int32_t i) { return XJLAY0.state_array[i - 1]; }
};
