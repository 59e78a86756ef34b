#pragma once
// A mark-up test with the QA state at its defaults: fixed-size symbols of
// 4 units with leaders, no dimension capture, default numbering and mark-up
// settings, an empty user ini, the mark-up layer made (mu_); everything put
// back afterwards.
#include "database/layer_table.h"
#include "documents/fakes/edition_fakes.h"
#include "markup/markup_settings.h"
#include "markup/markup_state.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "markup/testing/markup_fixture.h"
#include "runtime/fakes/app_fakes_messages.h"
#include "runtime/folders.h"

class QaMarkupTest : public MarkupTest {
 protected:
  void SetUp() override {
    MarkupTest::SetUp();
    QA = QaBlock{};
    INIT_QA_NGAS();
    qa_settings = QaSettings{};
    qa_settings.size_auto = 0;
    qa_settings.size = 4.0;
    qa_settings.leader = 1;
    qa_settings.attach = 0;
    qa_settings.capture_dimval = 0;
    qa_numbering = QaNumbering{};
    markup_settings = MarkupSettings{};
    set_user_ini_path(tmp_.write("vtuser.ini", "[QA]\n"));
    edition_fakes.edition = 0;
    reset_fake_dialogs();
    mu_ = 0;
    ADD_MARKUP_LAYER(mu_);
  }
  void TearDown() override {
    QA = QaBlock{};
    qa_settings = QaSettings{};
    qa_numbering = QaNumbering{};
    markup_settings = MarkupSettings{};
    edition_fakes.edition = 0;
    XJLAY0.page_number_key = 0;
    SKETCH.current_page = 1;
    set_user_ini_path("");
    reset_fake_dialogs();
    MarkupTest::TearDown();
  }
  int32_t mu_ = 0;  // the mark-up layer
};
