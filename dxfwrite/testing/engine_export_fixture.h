#pragma once
// Test fixture of a mark-up export of the engine's drawing: the export
// fixture's folders and settings (dxf6.ini asks for no write-back), an empty
// database with its text store, the writer's, import's, QA and measuring
// state at their start values; layers made as the engine holds them, the
// export run into the temporary folder, and what the file written holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/counters.h"
#include "database/layer_table.h"
#include "database/testing/empty_database.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "dwgkit/text_utils.h"
#include "dxfwrite/export_driver.h"
#include "dxfwrite/testing/export_fixture.h"
#include "import/dxf_state.h"
#include "import/header_section.h"
#include "inquiry/measure_links.h"
#include "markup/markup_state.h"
#include "markup/qa_attdef.h"
#include "markup/qa_numbering.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "runtime/fixed_text.h"
#include "runtime/paged_store.h"
#include "runtime/string_slots.h"

inline constexpr int32_t kShownThin = 1 + 16 * 1 + 512 * 1;  // on, thickness 1, line type 1

class EngineExportTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    start_empty_database();
    reset_text_store();
    XJLPTX = XjLptxBlock{};
    XJNGNM = XjNgnmBlock{};
    DXFOUT = DxfOutBlock{};
    DXF.reading = 0;
    DXFOFS = DxfOffsetBlock{};
    XJOFF = XjOffBlock{};
    MEASURE_COM.has_measurements = 0;
    qa_settings = QaSettings{};
    qa_numbering = QaNumbering{};
    QA.user_tag_count = 0;
    qa_attrib_tables = QaAttribTables{};
    SKETCH = SketchBlock{};
    tmp_.write("program/dxf6.ini", "[MarkupEdits]\nSaveDefaults=0\n");
  }
  void TearDown() override {
    DXFOUT = DxfOutBlock{};
    DXF.reading = 0;
    MEASURE_COM.has_measurements = 0;
    qa_settings = QaSettings{};
    qa_numbering = QaNumbering{};
    QA.user_tag_count = 0;
    qa_attrib_tables = QaAttribTables{};
    SKETCH = SketchBlock{};
    // The block list that the reads of block definitions made.
    parray_free(block_list_store());
    reset_block_list_counters();
    free_text_store();
    end_empty_database();
    ExportTest::TearDown();
  }
  // A layer with the pen and properties word given (state + 16 x thickness
  // + 512 x line type); its index.
  static int32_t layer(const std::string& name, int32_t pen = 7, int32_t props = kShownThin) {
    int32_t idx = 0, p = pen, keep = -1, t = -1, lt = -1, lock = -1;
    FixedText<kLayerNameLength> field(name);
    ADD_CHANGE_LAYER(idx, field, p, t, lt, keep, lock);
    LayerRecord rec;
    read_layer_record(idx, rec);
    rec.props() = props;
    write_layer_record(idx, rec);
    *XJLAY0.state_entry(idx) = props % 16;
    if (name == "_MARKUP") markup_layer_index() = idx;
    return idx;
  }
  // XJWDXF into the temporary folder; its status.
  int32_t export_to(const std::string& name = "out.vtm") {
    put_cstring(1, tmp_.file(name).c_str());
    return XJWDXF();
  }
  // The entities of model space: their DXF names.
  static std::vector<std::string> model_kinds(const dwgkit::Drawing& d) {
    std::vector<std::string> out;
    for (uint32_t i : d.model_space()->entities)
      if (d.at(i).kind != dwgkit::Kind::Block && d.at(i).kind != dwgkit::Kind::EndBlk) out.emplace_back(d.at(i).type);
    return out;
  }
  // The ATTRIBs after the INSERT of an information block: tag = value.
  static std::vector<std::string> settings_of(const dwgkit::Drawing& d, const char* block) {
    std::vector<std::string> out;
    const dwgkit::Block* model = d.model_space();
    bool inside = false;
    for (uint32_t i : model->entities) {
      const dwgkit::Record& r = d.at(i);
      if (r.kind == dwgkit::Kind::Insert) {
        inside = dwgkit::equal_ignore_case(r.name(), block);
        continue;
      }
      if (inside && r.kind == dwgkit::Kind::Attrib) out.push_back(std::string(r.text(2)) + "=" + std::string(r.text(1)));
      if (r.kind != dwgkit::Kind::Attrib) inside = false;
    }
    return out;
  }
  static const dwgkit::Record* insert_of(const dwgkit::Drawing& d, const char* block) {
    for (uint32_t i : d.model_space()->entities)
      if (d.at(i).kind == dwgkit::Kind::Insert && dwgkit::equal_ignore_case(d.at(i).name(), block)) return &d.at(i);
    return nullptr;
  }
  static std::string layer_name(const dwgkit::Drawing& d, dwgkit::Handle h) {
    const dwgkit::Record* r = d.find(h);
    return r ? std::string(r->name()) : std::string();
  }
};

