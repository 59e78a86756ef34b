#pragma once
// PDF documents: one open document at a time, its page count and current
// page, and the page of the drawing's PDF-page symbol drawn into the current
// target (the view's bitmap, an image being rendered or the printer). The
// engine's side is the PDF-page symbol; draw_pdf_page and close_pdf_document
// are declared with the upcalls of the display and the database.
#include <cstdint>
#include <string>

// Opens the PDF file: its page count and the size of page 1 in millimetres;
// without count_only it also creates the drawing's PDF-page symbol at the
// world origin with that size (page 1 of the count). 0, or -1 when the file
// cannot be read.
int32_t pdf_open_document(const std::string& path, int32_t count_only);
// Shows page (from 1) of the open document: the page symbol takes its number
// and size, and the view is zoomed to all. select_pdf_page is the engine's
// form; set_pdf_page is declared with the frame's page commands.
void select_pdf_page(int32_t& page);
// Draws the current page into the current target at the world origin, at
// the resolution of the target. Negative when the page could not be drawn.
int32_t draw_pdf_page_c();
// The quarter turns (0-3) of the drawing's PDF-page symbol.
int32_t pdf_rotation();
// Closes the document: 1 when one was open, 0 when none was.
int32_t pdf_close();

// The open document's page count and current page (0 when none is open),
// and the size of page 1 in millimetres as the last open read it.
int32_t pdf_page_count();
int32_t pdf_current_page();
void pdf_first_page_size_mm(double& width, double& height);
