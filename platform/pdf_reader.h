#pragma once
// What the PDF plug-in gives the program: a reader of one open document.
// The plug-in (pdf_plugin/, over poppler) is a shared library of its own,
// loaded by PdfFile (platform/pdf.h) when the first PDF is opened, so that
// poppler and the libraries it brings (about a dozen) are not loaded,
// mapped and relocated at every start of the program. Plug-in and program
// are built together from one source tree, so the interface is a C++ class;
// its one C entry opens a document.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <cstdint>

class PdfReader {
 public:
  virtual ~PdfReader() = default;
  virtual int32_t page_count() const = 0;
  // Size of page index (from 0, checked by the caller) in points.
  virtual QSizeF page_size(int32_t index) const = 0;
  // The part of page index drawn size_px large after quarter_turns
  // clockwise turns (checked by the caller); a null image on failure.
  virtual QImage render(int32_t index, const QSize& size_px, const QRect& part, int32_t quarter_turns) const = 0;
};

// The plug-in's file: beside the program in the build tree, in lib/vistrane
// when installed.
inline constexpr const char* kPdfPluginFile = "libvistrane_pdf.so";
// The entry: a reader of the PDF at path (8-bit), or null when the file is
// missing, no PDF, damaged, locked by a password or has no page. The caller
// owns the reader.
inline constexpr const char* kPdfPluginEntry = "vistrane_open_pdf";
using PdfPluginOpen = PdfReader* (*)(const char* path);
