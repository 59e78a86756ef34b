// PDF documents over poppler-qt6.
#include "platform/pdf.h"

#include <poppler-qt6.h>

#include <QFile>

PdfFile::PdfFile() = default;
PdfFile::~PdfFile() = default;

namespace {
// Poppler's own complaints about damaged files; the callers report failures.
void quiet(const QString&, const QVariant&) {}
}  // namespace

bool PdfFile::open(const std::string& path) {
  close();
  Poppler::setDebugErrorFunction(quiet, QVariant());
  std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(QFile::decodeName(QByteArray::fromStdString(path)));
  if (doc == nullptr || doc->isLocked() || doc->numPages() < 1) return false;
  doc->setRenderHint(Poppler::Document::Antialiasing);
  doc->setRenderHint(Poppler::Document::TextAntialiasing);
  document_ = std::move(doc);
  return true;
}

void PdfFile::close() { document_.reset(); }

int32_t PdfFile::page_count() const { return document_ ? document_->numPages() : 0; }

QSizeF PdfFile::page_size(int32_t index) const {
  if (!document_ || index < 0 || index >= document_->numPages()) return {};
  std::unique_ptr<Poppler::Page> page = document_->page(index);
  return page ? page->pageSizeF() : QSizeF();
}

QImage PdfFile::render(int32_t index, const QSize& size_px, const QRect& part, int32_t quarter_turns) const {
  if (!document_ || index < 0 || index >= document_->numPages() || size_px.isEmpty() || part.isEmpty()) return {};
  std::unique_ptr<Poppler::Page> page = document_->page(index);
  if (!page) return {};
  const QSizeF points = page->pageSizeF();
  const bool across = (quarter_turns & 1) != 0;
  const double w = across ? points.height() : points.width();
  const double h = across ? points.width() : points.height();
  if (w <= 0.0 || h <= 0.0) return {};
  const double xres = 72.0 * size_px.width() / w, yres = 72.0 * size_px.height() / h;
  const auto turn = static_cast<Poppler::Page::Rotation>(((quarter_turns % 4) + 4) % 4);
  return page->renderToImage(xres, yres, part.x(), part.y(), part.width(), part.height(), turn);
}
