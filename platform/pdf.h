#pragma once
// PDF documents over poppler: open a file, count its pages, give a page's
// size in points (as the page is shown, its own rotation applied) and render
// a rectangle of a page at a resolution, turned by quarter turns. Poppler
// sits in a plug-in (platform/pdf_reader.h) loaded by the first open.
#include <QImage>
#include <QRect>
#include <QSizeF>
#include <cstdint>
#include <memory>
#include <string>

class PdfReader;

class PdfFile {
 public:
  PdfFile();
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // Opens the file (8-bit path); false when it is missing, no PDF, damaged
  // or locked by a password, or when the plug-in cannot be loaded (said
  // once on standard error). A failed open leaves no document.
  bool open(const std::string& path);
  void close();
  bool is_open() const { return document_ != nullptr; }
  int32_t page_count() const;
  // Size of page index (from 0) in points; empty when there is no such page.
  QSizeF page_size(int32_t index) const;
  // Renders the part of page index that lies in part (pixels of the whole
  // page drawn size_px large, after quarter_turns clockwise turns); a null
  // image when the page cannot be drawn.
  QImage render(int32_t index, const QSize& size_px, const QRect& part, int32_t quarter_turns) const;

 private:
  std::unique_ptr<PdfReader> document_;
};
