#pragma once
// Test fixture of the display's drawers: the line pipeline's fixture (a 64 x
// 48 view at one pixel per drawing unit) with the view's scales at 1, the
// services above the display answering their defaults and the curve
// generator's modes cleared.
#include "database/fakes/views_fakes_tolerance.h"
#include "display/curves.h"
#include "display/fakes/display_services_fakes.h"
#include "geometry/fakes/views_fakes_view.h"
#include "text/testing/pipeline_fixture.h"

class DisplayTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    views_fake_tolerance = 1.0;
    view_views_fakes = ViewViewsFakes{};
    view_views_fakes.display_scale = 1.0;
    fake_display_services() = FakeDisplayServices{};
    XJCUMD = XjCumdBlock{};
  }
};
