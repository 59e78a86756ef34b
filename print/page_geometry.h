#pragma once
// The printer's page: its printable and physical size in the engine's
// printer units, one margin on all four sides and the usable area inside it,
// the mapping that puts the engine's pixel (0, 0) at the usable area's
// bottom-left corner, and each sheet's rectangle, decorations and clip.
#include <cstdint>

// What the page measurement works from: the printer's printable (paint)
// and physical (full) size, the grid's overlap in per cent (0 without a
// multi-page grid) and whether the current document is a PDF document.
struct PageMeasure {
  int32_t printable_w = 0, printable_h = 0;
  int32_t physical_w = 0, physical_h = 0;
  int32_t overlap_percent = 0;
  bool pdf_document = false;
};
struct PageArea {
  int32_t usable_w = 0, usable_h = 0;
  int32_t margin = 0, overlap_margin = 0;
};
PageArea measure_page(const PageMeasure& m);

// Measures the job printer's page into the print job and gives the usable
// size (engine entry of the paper dimensions).
void get_page_size_px(int32_t& width, int32_t& height);
// The page mapping: the usable area's bottom-left corner, (margin, printable
// height - margin), becomes the page origin. status is always 0.
void set_printer_mapping(int32_t& status);
// The physical paper in millimetres, and the printable area less 2 mm.
void get_paper_size_mm(double& width, double& height);
void get_printable_area_mm(double& width, double& height);
// The sheet x1..x2 by y1..y2 (page units from the page origin, y upwards):
// its rectangle, with a multi-page grid its decorations, and its clip,
// widened by the overlap margin over the edges that are not outer edges
// (flags: 1 the edge is an outer edge of the grid).
void set_page_clip(double x1, double y1, double x2, double y2, int32_t left, int32_t right, int32_t bottom,
                   int32_t top);
// Forgets the sheet's clip: the sheet is the whole usable area of the page
// last measured (a new page, the end of a print).
void clear_page_clip();

// From the print page grid and the print tags: the sheet's numbers (the
// sheet number prints them as "second-first (third)") and whether a tag
// stands at the bottom of the page.
void GET_GRID_PAGE_NUM(int32_t& first, int32_t& second, int32_t& third);
int32_t print_tag_at_bottom();
