// A mark-up edit file holding QA symbols read into an open drawing through
// the mark-up import: the symbols come back with new entity numbers, and
// every number text and leader, whose owner the file gives by the symbol's
// old number, belongs to its symbol again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document_open_environment.h"
#include "database/attributes.h"
#include "database/counters.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/entity_state.h"
#include "database/layer_table.h"
#include "database/upcalls.h"
#include "documents/open_document.h"
#include "dwgread/viewer_data.h"
#include "import/import_driver.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_moves.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "testing/test_paths.h"

namespace {

// Runs the whole mark-up import on a real drawing. The fixture starts the Qt application and the
// document environment; the test then opens the drawing, merges the edit file and scans the entity
// table for the symbols, since their new numbers are not known beforehand. The scan and the checks
// read shared engine records, so they depend on the open and the import having succeeded, which
// the ASSERT lines enforce. Member order matters: env_ is built from tmp_, so tmp_ has to come
// first.
class QaLinksImport : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    env_.set_up();
  }
  void TearDown() override { env_.tear_down(); }
  TempDir tmp_;
  DocumentOpenEnvironment env_{tmp_};
  ScopedBoxRecorder boxes_;
};

TEST_F(QaLinksImport, NumbersAndLeadersBelongToTheirSymbolsAfterTheRead) {
  ASSERT_EQ(open_document_file(env_.drawing("Site.dwg")), 0);
  const std::string edits = std::string(VT_TESTDATA) + "/markup/qa_links_edits.dxf";
  int32_t width = 0, height = 0, dpi = 0;
  ASSERT_EQ(read_markup_info_blocks(edits, width, height, dpi), 1);
  // XJRDXF has no path argument: the name is put into string slot 9 beforehand, and
  // kImportNameGiven goes with it in the options.
  put_cstring(9, edits.c_str());
  int32_t status = 1, options = kImportNameGiven | kImportMerge, error = 0;
  XJRDXF(status, options, error);
  ASSERT_EQ(error, 0);

  const int32_t layer = IDX_MU_LAYER();
  ASSERT_GT(layer, 0);
  std::vector<int32_t> symbols;
  for (int32_t n = 1; n <= XJCONT.highest[kSymbol - 1]; ++n) {
    // The engine calls get a copy, so the loop counter and the number pushed below stay n.
    int32_t s = n;
    GSTSTR(s);
    if (XJTEXT.rec.word(symbol_word::kCode) <= 0) continue;
    int32_t word = XJTEXT.rec.word(symbol_word::kLayer);
    if (IGETLAY(word) == layer && IS_QASYM(s) == 1) symbols.push_back(n);
  }
  // This has to stop the test on failure, because the loop below indexes symbols[0] and
  // symbols[1].
  ASSERT_EQ(symbols.size(), 2u);
  const char* numbers[2] = {"1", "2"};
  for (size_t i = 0; i < 2; ++i) {
    int32_t s = symbols[i];
    // 4001 and 4002 are the numbers that must not come back for the first and second symbol.
    EXPECT_NE(s, 4001 + int32_t(i)) << "the symbol has a number of its own now";
    int32_t number = INQ_QA_NUM(s);
    ASSERT_GT(number, 0) << i;
    FixedText<256> text;
    const int32_t len = IGET_TEXTVAL(number, text.ref());
    EXPECT_EQ(std::string(text.ref().prefix(len)), numbers[i]);
    EXPECT_GT(ID_QASYM_LEADER(s), 0) << i;
    int32_t position = 5;
    EXPECT_EQ(INQ_HAS_QA_ATTRIB(s, position), 0) << "the old number is removed";
  }
  EXPECT_TRUE(boxes_.requests().empty());
}

}  // namespace
