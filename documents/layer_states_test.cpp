// Layer-state files (written, read back, damaged files refused) and the
// Layers Manager driven headless: switching rows, applying a named state and
// "Default", and one "Default" per layout.
#include "documents/layer_state_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "database/layer_states.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "documents/testing/session_fixture.h"
#include "dwgread/drawing_objects.h"
#include "import/upcalls.h"
#include "resources/dialogs.h"
#include "runtime/engine_paths.h"
#include "runtime/ini_file.h"
#include "runtime/string_slots.h"

// Qt after the project headers: its "slots" keyword would clash with them.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace {

std::vector<LayerStateFileRecord> sample_states() {
  return {{"Plan", {{"WALLS", 0}, {"GONE", 1}, {"DOORS", 0}}}, {"Empty", {}}};
}

TEST(LayerStateFile, ReadsBackWhatItWritesAndRefusesEveryDamagedForm) {
  const std::string bytes = layer_states_file_bytes(sample_states());
  std::vector<LayerStateFileRecord> read;
  std::string error;
  ASSERT_TRUE(parse_layer_states_file(bytes, false, read, error)) << error;
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name, "Plan");
  ASSERT_EQ(read[0].layers.size(), 3u);
  EXPECT_EQ(read[0].layers[1].name, "GONE");
  EXPECT_EQ(read[0].layers[1].on, 1);
  EXPECT_EQ(read[0].layers[2].on, 0);
  EXPECT_TRUE(read[1].layers.empty());

  // Cut anywhere, the file is refused (the names alone survive a cut inside
  // the layer entries).
  for (size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_FALSE(parse_layer_states_file(bytes.substr(0, n), false, read, error)) << n;
    EXPECT_TRUE(read.empty());
  }
  // Lengths and counts beyond the limits or the file.
  auto patched = [&bytes](size_t at, uint8_t low, uint8_t high) {
    std::string b = bytes;
    b[at] = char(low);
    b[at + 1] = char(high);
    return b;
  };
  const size_t first_name = 2 + 2 * 2;
  for (const std::string& damaged : {patched(0, 0xff, 0xff), patched(2, 0xff, 0x7f), patched(first_name, 0x01, 0x01),
                                     patched(first_name, 0, 0), patched(first_name, 4, 0)}) {
    EXPECT_FALSE(parse_layer_states_file(damaged, false, read, error));
    EXPECT_FALSE(error.empty());
  }
  // A visibility other than 0 or 1.
  std::string wrong = bytes;
  const size_t first_visibility = bytes.find("WALLS") + 6;
  wrong[first_visibility] = 2;
  EXPECT_FALSE(parse_layer_states_file(wrong, false, read, error));
  // A name longer than a layer name may be is cut on writing.
  const std::string long_name(300, 'L');
  ASSERT_TRUE(parse_layer_states_file(layer_states_file_bytes({{long_name, {{long_name, 1}}}}), false, read, error));
  EXPECT_EQ(read[0].name.size(), 255u);
  EXPECT_EQ(read[0].layers[0].name.size(), 121u);

  std::vector<std::string> names;
  EXPECT_FALSE(parse_layout_file(std::string("\x02\x00\x02\x00" "A\0", 6), names, error)) << "two names announced, one there";
  EXPECT_TRUE(parse_layout_file(std::string("\x01\x00\x02\x00" "A\0", 6), names, error));
  EXPECT_EQ(names, std::vector<std::string>{"A"});
}

class LayersManager : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_EQ(add("site.dwg"), 0);
    folder_ = tmp_.file("work/blocks1/");
    // The engine's work folder, which the block-file folder is relative to.
    const std::string work = tmp_.file("work/");
    XJPAWD.work_dir.ref().assign(work);
    XJPAWD.work_dir_len = int32_t(work.size());
    std::filesystem::create_directories(folder_);
    ASSERT_TRUE(profile_write(user_ini_path(), "SubHist", std::to_string(IDX_CUR_HIST()).c_str(), "blocks1"));
    for (const char* n : {"WALLS", "DOORS", "TEXT", "GRID"}) layer(n);
    switch_layer("GRID", 0);
    free_layer_flag_sets();
    LAYDLG = LayersDialogBlock{};
  }
  void TearDown() override {
    free_layer_flag_sets();
    XJPAWD.work_dir_len = 0;
    SessionTest::TearDown();
  }
  static int32_t layer(const std::string& n) {
    int32_t idx = 0, keep = -1;
    FixedText<kLayerNameLength> name(n);
    ADD_CHANGE_LAYER(idx, name, keep, keep, keep, keep, keep);
    return idx;
  }
  static void switch_layer(const std::string& n, int32_t on) {
    FixedText<kLayerNameLength> name(n);
    int32_t idx = IDX_LAYER(name);
    IDX_ACTIVATE_LAY(idx, on);
  }
  void write_states() {
    std::ofstream(folder_ + "laystates.vt", std::ios::binary) << layer_states_file_bytes(sample_states());
  }
  // Runs the Layers Manager; act gets the dialog, its list and its states
  // while it is shown and ends it. The rows' texts at the end.
  int32_t run(std::function<void(QWidget*, QListWidget*, QComboBox*)> act, QStringList* texts = nullptr) {
    int32_t n = 0, cur = 0, result = 0;
    SORT_LAYER_NAMES(n, cur);
    when_modal_shown([act, texts](QWidget* d) {
      auto* list = qobject_cast<QListWidget*>(dialog_item(d, 301));
      auto* states = qobject_cast<QComboBox*>(dialog_item(d, 306));
      ASSERT_TRUE(list && states);
      act(d, list, states);
      if (texts) {
        texts->clear();
        for (int i = 0; i < list->count(); ++i) *texts << list->item(i)->text().trimmed();
      }
    });
    layers_dialog(LAYDLG.flags, n, LAYDLG.chosen, result);
    return result;
  }
  static void click(QWidget* d, int32_t id) { qobject_cast<QAbstractButton*>(dialog_item(d, id))->click(); }
  static void select(QListWidget* list, std::initializer_list<int> rows) {
    list->clearSelection();
    for (int r : rows) list->item(r)->setSelected(true);
  }
  static void choose(QComboBox* states, int index) {
    states->setCurrentIndex(index);
    emit states->activated(index);
  }
  std::string folder_;
};

// Sorted rows: DOORS, GRID, TEXT, WALLS (and the layer "0" the clear makes
// first, when there is one).
int row_of(QListWidget* list, const QString& name) {
  for (int i = 0; i < list->count(); ++i) {
    QString t = list->item(i)->text().trimmed();
    if (t == name || t == "(-)" + name) return i;
  }
  return -1;
}

TEST_F(LayersManager, RowsSwitchSinglyInGroupsAndAll) {
  QStringList texts;
  QString caption;
  EXPECT_EQ(run(
                [&caption](QWidget* d, QListWidget* list, QComboBox* states) {
                  caption = d->windowTitle();
                  EXPECT_EQ(states->count(), 1) << "without laystates.vt only Default";
                  EXPECT_EQ(states->itemText(0), "Default");
                  const int doors = row_of(list, "DOORS"), grid = row_of(list, "GRID");
                  // "+/-" inverts each selected row on its own.
                  select(list, {doors, grid});
                  click(d, 304);
                  EXPECT_TRUE(list->item(doors)->isSelected());
                  EXPECT_TRUE(list->item(grid)->isSelected());
                  click(d, 1);
                },
                &texts),
            0);
  EXPECT_EQ(caption, "Layers Manager");
  EXPECT_TRUE(texts.contains("(-)DOORS"));
  EXPECT_TRUE(texts.contains("GRID"));
  EXPECT_TRUE(texts.contains("TEXT"));
  int32_t n = 0, cur = 0;
  SORT_LAYER_NAMES(n, cur);
  for (int32_t p = 1; p <= n; ++p) {
    int32_t idx = XJLAY0.sorted[p - 1];
    FixedText<kLayerNameLength> name;
    GET_LAYER_NAME(idx, name);
    const std::string s = name.str();
    EXPECT_EQ(LAYDLG.flags[p - 1], s == "DOORS" ? 0 : 1) << s;
  }
  EXPECT_TRUE(std::filesystem::exists(folder_ + "Model.vtd")) << "OK records the layout's Default first";

  // "- -" all off, "++" all on, "++/- -" inverts all; "-" and "+" the
  // selection; Cancel gives -1 and no flags.
  LAYDLG.flags[0] = 7;
  EXPECT_EQ(run(
                [](QWidget* d, QListWidget* list, QComboBox*) {
                  click(d, 308);
                  for (int i = 0; i < list->count(); ++i) EXPECT_TRUE(list->item(i)->text().startsWith("(-)"));
                  click(d, 307);
                  for (int i = 0; i < list->count(); ++i) EXPECT_FALSE(list->item(i)->text().startsWith("(-)"));
                  click(d, 309);
                  for (int i = 0; i < list->count(); ++i) EXPECT_TRUE(list->item(i)->text().startsWith("(-)"));
                  select(list, {0});
                  click(d, 305);
                  EXPECT_FALSE(list->item(0)->text().startsWith("(-)"));
                  click(d, 303);
                  EXPECT_TRUE(list->item(0)->text().startsWith("(-)"));
                  click(d, 2);
                }),
            -1);
  EXPECT_EQ(LAYDLG.flags[0], 7);
}

TEST_F(LayersManager, ANamedStateAppliesIgnoringDeletedLayersAndDefaultRestores) {
  write_states();
  // The layout's Default is recorded with GRID off, as the import does.
  int32_t count = XJLAY0.layer_count;
  read_layer_states(count);
  switch_layer("TEXT", 0);  // a change by hand since
  QStringList texts;
  run(
      [](QWidget* d, QListWidget*, QComboBox* states) {
        ASSERT_EQ(states->count(), 3);
        EXPECT_EQ(states->itemText(1), "Plan");
        EXPECT_EQ(states->itemText(2), "Empty");
        choose(states, 1);
        click(d, 1);
      },
      &texts);
  // Plan: WALLS and DOORS off; GONE no longer exists; the rest as Default.
  EXPECT_TRUE(texts.contains("(-)WALLS"));
  EXPECT_TRUE(texts.contains("(-)DOORS"));
  EXPECT_TRUE(texts.contains("(-)GRID"));
  EXPECT_TRUE(texts.contains("TEXT"));
  EXPECT_EQ(LAYDLG.chosen, 1);

  run(
      [](QWidget* d, QListWidget*, QComboBox* states) {
        EXPECT_EQ(states->currentIndex(), 1) << "the state chosen last is shown";
        choose(states, 0);
        click(d, 1);
      },
      &texts);
  EXPECT_TRUE(texts.contains("WALLS"));
  EXPECT_TRUE(texts.contains("DOORS"));
  EXPECT_TRUE(texts.contains("(-)GRID"));
  EXPECT_TRUE(texts.contains("TEXT"));

  // A damaged laystates.vt offers only Default.
  std::ofstream(folder_ + "laystates.vt", std::ios::binary) << std::string("\x09\x00\x01", 3);
  free_layer_flag_sets();
  run([](QWidget* d, QListWidget*, QComboBox* states) {
    EXPECT_EQ(states->count(), 1);
    click(d, 2);
  });
}

TEST_F(LayersManager, TwoLayoutsKeepIndependentDefaults) {
  DrawingLayouts entry;
  entry.slot = IDX_CUR_HIST();
  for (const char* name : {"Layout1", "Layout/2"}) {
    LayoutRecord r;
    r.name = name;
    entry.layouts.push_back(r);
  }
  layout_table.push_back(entry);
  const int32_t slot = IDX_CUR_HIST();
  session_list.slot_flags[slot] = 3;
  session_list.current_layout[slot] = 1;
  session_list.layout_index[slot][layout_number_index(1)] = 0;
  std::string first, second;
  layout_vtd_path(first);
  switch_layer("WALLS", 0);
  session_list.current_layout[slot] = 2;
  session_list.layout_index[slot][layout_number_index(2)] = 1;
  layout_vtd_path(second);
  EXPECT_EQ(first, folder_ + "Layout1.vtd");
  EXPECT_EQ(second, folder_ + "Layout_2.vtd") << "a layout's name never leads out of the folder";
  auto off_in = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), error;
    std::vector<std::string> names;
    EXPECT_TRUE(parse_layout_file(bytes, names, error)) << error;
    return names;
  };
  EXPECT_EQ(off_in(first), std::vector<std::string>{"GRID"});
  EXPECT_EQ(off_in(second), (std::vector<std::string>{"WALLS", "GRID"}));
  // Written once: a later change leaves the first layout's Default alone.
  session_list.current_layout[slot] = 1;
  layout_vtd_path(first);
  EXPECT_EQ(off_in(first), std::vector<std::string>{"GRID"});
}

TEST_F(LayersManager, TheImportWritesTheDrawingsLayerStates) {
  layer_state_count = alloc_layer_states(1);
  layer_states[0].name = "Plan";
  layer_states[0].layer_count = 1;
  layer_states[0].layers = {{"WALLS", 0}};
  put_cstring(1, folder_.c_str());
  EXPECT_EQ(write_layer_states_file(), 0);
  EXPECT_EQ(layer_state_count, 0) << "the records are freed once written";
  EXPECT_EQ(layer_state_names(), std::vector<std::string>{"Plan"});
  // A drawing without layer states leaves the older file as it was.
  put_cstring(1, folder_.c_str());
  EXPECT_EQ(write_layer_states_file(), 0);
  EXPECT_EQ(layer_state_names(), std::vector<std::string>{"Plan"});
}

}  // namespace
