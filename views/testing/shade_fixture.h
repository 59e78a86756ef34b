#pragma once
// Test fixture of the shaded view: the view fixture with a fresh work folder
// (where the face file goes), the shaded view's tables empty and its face
// file not marked out of date.
#include "runtime/engine_paths.h"
#include "runtime/testing/temp_dir.h"
#include "views/shade_faces.h"
#include "views/testing/view_fixture.h"

class ShadeTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    use_work_folder();
    shade_state = ShadeState{};
    XJHID1 = XjHid1Block{};
  }
  void TearDown() override {
    face_file_close();
    XJPAWD.work_dir.assign("");
    XJPAWD.work_dir_len = 0;
    ViewTest::TearDown();
  }
  void use_work_folder() {
    XJPAWD.work_dir.assign(work_.path() + "/");
    XJPAWD.work_dir_len = static_cast<int32_t>(work_.path().size() + 1);
  }

  TempDir work_;
};
