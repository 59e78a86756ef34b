// The PDF plug-in: PDF documents read and drawn by poppler-qt6, behind the
// reader of platform/pdf_reader.h. Built as the shared library the program
// loads when it opens its first PDF.
#include <poppler-qt6.h>

#include <QFile>
#include <memory>

#include "platform/pdf_reader.h"

namespace {

// Poppler's own complaints about damaged files; the callers report failures.
void quiet(const QString&, const QVariant&) {}

class PopplerReader final : public PdfReader {
 public:
  explicit PopplerReader(std::unique_ptr<Poppler::Document> document) : document_(std::move(document)) {}

  int32_t page_count() const override { return document_->numPages(); }

  QSizeF page_size(int32_t index) const override {
    std::unique_ptr<Poppler::Page> page = document_->page(index);
    return page ? page->pageSizeF() : QSizeF();
  }

  QImage render(int32_t index, const QSize& size_px, const QRect& part, int32_t quarter_turns) const override {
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

 private:
  std::unique_ptr<Poppler::Document> document_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) PdfReader* vistrane_open_pdf(const char* path) {
  Poppler::setDebugErrorFunction(quiet, QVariant());
  std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(QFile::decodeName(QByteArray(path)));
  if (doc == nullptr || doc->isLocked() || doc->numPages() < 1) return nullptr;
  doc->setRenderHint(Poppler::Document::Antialiasing);
  doc->setRenderHint(Poppler::Document::TextAntialiasing);
  return new PopplerReader(std::move(doc));
}
