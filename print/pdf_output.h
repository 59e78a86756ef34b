#pragma once
// PDF output of a print run: the view fitted on one page, written through
// Qt's PDF writer.
#include <cstdint>
#include <string>

// The file of the next PDF output: the name set by the save command; else, for
// a command-line print, the current drawing's name (in the command line's
// output folder when one was given) with the extension "pdf". A name that is
// the open document's own file becomes the first free numbered name beside
// it (title001.pdf ...), so a PDF document is never written over.
std::string pdf_output_name();
// The rule itself: the name set (may be empty), the open document's file and
// the command line's output folder ("" when none).
std::string pdf_output_name_for(const std::string& set_name, const std::string& own, const std::string& folder);
// Writes the drawing as the view shows it, fitted on one A4 page (landscape
// for a wide view), under a temporary name renamed over path; 1 when written,
// 0 when nothing could be drawn or written (an existing file stays).
int32_t write_view_pdf(const std::string& path);
