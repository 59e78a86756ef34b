#pragma once
// Test fixture: text strokes captured as segments in world units. Drawing
// goes to the drawing writer's fake, which keeps every drawn segment (moves
// only move its pen); the services above the text folder are at their
// defaults, the text state has steps of 0.01 and stroke clipping is off.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "graphics/fakes/device_fakes.h"
#include "runtime/fakes/print_fakes.h"
#include "text/character_strokes.h"
#include "text/fakes/text_services_fakes.h"
#include "text/testing/font_fixture.h"

class StrokeCapture : public ::testing::Test {
 protected:
  using Segment = std::array<double, 6>;
  void SetUp() override {
    fake_device_world() = FakeDeviceWorld{};
    fake_device_world().dxf_writer = 1;
    fake_text_services() = FakeTextServices{};
    set_test_text_state();
    XJCLIP = XjClipBlock{};
    g_print_running = 0;
  }
  void TearDown() override {
    fake_device_world() = FakeDeviceWorld{};
    g_print_running = 0;
    int32_t off = 0;
    SYMCLI(off);
  }
  static const std::vector<Segment>& segments() { return fake_device_world().dxf_lines; }
  static void forget_segments() { fake_device_world().dxf_lines.clear(); }
};
