#pragma once
// Test helper: the engine's print state as a test sets it (page pixels,
// resolution, grid, range, view), over an empty drawing database, and all of
// it put back afterwards.
#include <gtest/gtest.h>

#include "database/testing/empty_database.h"
#include "database/upcalls.h"
#include "display/redraw.h"
#include "graphics/kernel.h"
#include "import/header_section.h"
#include "print/print_job.h"
#include "print/print_state.h"

class PrintEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_empty_database();
    XJPRNT = XjPrntBlock{};
    VWPRNT = VwPrntBlock{};
    XJPRNSTO = XjPrnstoBlock{};
    XJGROT = XjGrotBlock{};
    XJNOCH = XjNochBlock{};
    inside_window_flag() = 0;
    print_options() = PrintOptions{};
    print_job.pdf_printer = 0;
    XJPRNT.print_source = 1;
  }
  void TearDown() override {
    XJPRNT = kept_prnt_;
    VWPRNT = kept_vw_;
    XJPRNSTO = kept_sto_;
    XJGSCA = kept_gsca_;
    XJGROT = kept_grot_;
    XJGWID = kept_gwid_;
    XJMCDP = kept_mcdp_;
    XJNOCH = kept_noch_;
    DXFHDR = kept_hdr_;
    inside_window_flag() = 0;
    print_options() = kept_options_;
    print_job.pdf_printer = kept_pdf_;
    end_empty_database();
  }
  // A view of w × h pixels showing the drawing from (x0, y0) at s pixels
  // per unit, unturned, its pivot at its centre.
  static void view(int32_t w, int32_t h, double x0, double y0, double s) {
    XJGWID.IWIDTH = w;
    XJGWID.IHEIGHT = h;
    XJMCDP.IVWID = w;
    XJMCDP.IVHGT = h;
    XJMCDP.IPIVX = w / 2;
    XJMCDP.IPIVY = h / 2;
    XJGSCA.X0 = x0, XJGSCA.Y0 = y0, XJGSCA.SX = XJGSCA.SY = s;
  }
  // The plan rotation of a view turned by degrees.
  static void turn(double degrees, double cosine, double sine) { XJGROT = {degrees, sine, cosine, 1}; }
  static void range(double x1, double y1, double x2, double y2) {
    double* r = XJPRNT.scale_range;
    r[0] = x1, r[1] = y1, r[2] = x2, r[3] = y2;
  }
  static void page(int32_t w, int32_t h, int32_t cols = 1, int32_t rows = 1) {
    XJPRNT.page_w_px = w, XJPRNT.page_h_px = h;
    VWPRNT.grid_cols = cols, VWPRNT.grid_rows = rows;
    XJPRNT.dpi_x = XJPRNT.dpi_y = 600;
    XJPRNT.dpi_ratio = 1.0;
  }

 private:
  const XjPrntBlock kept_prnt_ = XJPRNT;
  const VwPrntBlock kept_vw_ = VWPRNT;
  const XjPrnstoBlock kept_sto_ = XJPRNSTO;
  const XjGscaBlock kept_gsca_ = XJGSCA;
  const XjGrotBlock kept_grot_ = XJGROT;
  const XjGwidBlock kept_gwid_ = XJGWID;
  const XjMcdpBlock kept_mcdp_ = XJMCDP;
  const XjNochBlock kept_noch_ = XJNOCH;
  const DxfHeaderBlock kept_hdr_ = DXFHDR;
  const PrintOptions kept_options_ = print_options();
  const int16_t kept_pdf_ = print_job.pdf_printer;
};
