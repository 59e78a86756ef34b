// PDF documents through the PDF plug-in (platform/pdf_reader.h), loaded on
// the first open and kept loaded until the program ends.
#include "platform/pdf.h"

#include <string>

#include "platform/pdf_reader.h"
#include "platform/plugins.h"

namespace {

// The plug-in's entry, or null when it cannot be loaded (an installation
// fault: the reason is written once, and every PDF then fails to open).
PdfPluginOpen plugin_open() {
  static const auto entry =
      reinterpret_cast<PdfPluginOpen>(plugin_entry(kPdfPluginFile, kPdfPluginEntry, "PDF documents cannot be read"));
  return entry;
}

}  // namespace

PdfFile::PdfFile() = default;
PdfFile::~PdfFile() = default;

bool PdfFile::open(const std::string& path) {
  close();
  const PdfPluginOpen entry = plugin_open();
  if (entry == nullptr) return false;
  document_.reset(entry(path.c_str()));
  return document_ != nullptr;
}

void PdfFile::close() { document_.reset(); }

int32_t PdfFile::page_count() const { return document_ ? document_->page_count() : 0; }

QSizeF PdfFile::page_size(int32_t index) const {
  if (!document_ || index < 0 || index >= document_->page_count()) return {};
  return document_->page_size(index);
}

QImage PdfFile::render(int32_t index, const QSize& size_px, const QRect& part, int32_t quarter_turns) const {
  if (!document_ || index < 0 || index >= document_->page_count() || size_px.isEmpty() || part.isEmpty()) return {};
  return document_->render(index, size_px, part, quarter_turns);
}
