#include "platform/pdf.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "platform/pdf_compression.h"

namespace {

QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "pdf_test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* a = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
  return *static_cast<QGuiApplication*>(QCoreApplication::instance());
  (void)a;
}

// An A4 portrait page, black in its upper left quarter, and a landscape
// second page.
void write_pdf(const QString& path) {
  app();
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(72);
  QPainter p(&writer);
  const QRect page = writer.pageLayout().fullRectPixels(72);
  p.fillRect(QRect(0, 0, page.width() / 2, page.height() / 2), Qt::black);
  writer.setPageOrientation(QPageLayout::Landscape);
  writer.newPage();
  p.fillRect(QRect(0, 0, 10, 10), Qt::black);
  p.end();
}

}  // namespace

TEST(PdfFileTest, PagesSizesAndRendering) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a4.pdf");
  write_pdf(path);
  PdfFile pdf;
  ASSERT_TRUE(pdf.open(path.toStdString()));
  EXPECT_EQ(pdf.page_count(), 2);
  const QSizeF a4 = pdf.page_size(0);
  EXPECT_NEAR(a4.width(), 595.3, 0.5);
  EXPECT_NEAR(a4.height(), 841.9, 0.5);
  const QSizeF second = pdf.page_size(1);
  EXPECT_GT(second.width(), second.height());
  EXPECT_TRUE(pdf.page_size(2).isEmpty());

  // The whole page at 60 x 84 pixels: black upper-left quarter.
  QImage whole = pdf.render(0, QSize(60, 84), QRect(0, 0, 60, 84), 0);
  ASSERT_EQ(whole.size(), QSize(60, 84));
  EXPECT_LT(qGray(whole.pixel(5, 5)), 64);
  EXPECT_GT(qGray(whole.pixel(55, 80)), 192);
  // A part: the lower right quarter only.
  QImage part = pdf.render(0, QSize(60, 84), QRect(30, 42, 30, 42), 0);
  ASSERT_EQ(part.size(), QSize(30, 42));
  EXPECT_GT(qGray(part.pixel(2, 2)), 192);
  // A quarter turn clockwise: the black quarter is now upper right.
  QImage turned = pdf.render(0, QSize(84, 60), QRect(0, 0, 84, 60), 1);
  ASSERT_EQ(turned.size(), QSize(84, 60));
  EXPECT_LT(qGray(turned.pixel(80, 5)), 64);
  EXPECT_GT(qGray(turned.pixel(5, 5)), 192);

  pdf.close();
  EXPECT_FALSE(pdf.is_open());
  EXPECT_EQ(pdf.page_count(), 0);
}

TEST(PdfFileTest, MissingAndDamagedFilesDoNotOpen) {
  QTemporaryDir dir;
  PdfFile pdf;
  EXPECT_FALSE(pdf.open(dir.filePath("none.pdf").toStdString()));
  const std::string junk = dir.filePath("junk.pdf").toStdString();
  std::ofstream(junk) << "%PDF-1.4\nnot really\n";
  EXPECT_FALSE(pdf.open(junk));
  EXPECT_FALSE(pdf.is_open());
}

namespace {

// Path operators as a drawing's page holds them.
std::string path_operators() {
  std::string text;
  for (int i = 0; i < 40000; ++i)
    text += std::to_string(i * 37 % 28000) + " " + std::to_string(i * 91 % 19000) + (i % 3 ? " l\n" : " m\n");
  return text;
}

// The size of text deflated by a stream opened with deflateInit at level,
// or 0 when it does not inflate back to text.
size_t deflated_size(const std::string& text, int level) {
  z_stream z{};
  if (deflateInit(&z, level) != Z_OK) return 0;
  std::string out(deflateBound(&z, uLong(text.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = uInt(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (result != Z_STREAM_END) return 0;
  std::string back(text.size(), '\0');
  uLongf back_size = uLongf(back.size());
  if (uncompress(reinterpret_cast<Bytef*>(back.data()), &back_size, reinterpret_cast<const Bytef*>(out.data()),
                 uLong(out.size())) != Z_OK || back != text)
    return 0;
  return out.size();
}

// The size of a one-page PDF of many short lines, written by Qt.
qint64 pdf_of_lines_size(const QString& path) {
  app();
  {
    QPdfWriter writer(path);
    writer.setResolution(2400);
    QPainter painter(&writer);
    for (int i = 0; i < 20000; ++i) painter.drawLine(i * 37 % 18000, i * 91 % 26000, i * 53 % 18000, i * 29 % 26000);
  }
  return QFileInfo(path).size();
}

}  // namespace

// While a PDF is painted, streams opened at zlib's default level (Qt's PDF
// writer's own) use the fastest level; explicit levels and the time
// before and after keep theirs; what is compressed inflates back the same.
TEST(PdfCompression, TheDefaultLevelIsTheFastestOnlyWhilePdfIsPainted) {
  const std::string text = path_operators();
  const size_t fastest = deflated_size(text, 1), usual = deflated_size(text, 6), best = deflated_size(text, 9);
  ASSERT_GT(fastest, usual);
  EXPECT_EQ(deflated_size(text, Z_DEFAULT_COMPRESSION), usual);
  set_fast_pdf_compression(true);
  EXPECT_EQ(deflated_size(text, Z_DEFAULT_COMPRESSION), fastest);
  EXPECT_EQ(deflated_size(text, 9), best);
  set_fast_pdf_compression(false);
  EXPECT_EQ(deflated_size(text, Z_DEFAULT_COMPRESSION), usual);

  // Qt's PDF writer is reached: its page compressed fast is larger.
  QTemporaryDir dir;
  const qint64 usual_pdf = pdf_of_lines_size(dir.filePath("usual.pdf"));
  set_fast_pdf_compression(true);
  const qint64 fast_pdf = pdf_of_lines_size(dir.filePath("fast.pdf"));
  set_fast_pdf_compression(false);
  EXPECT_GT(fast_pdf, usual_pdf + usual_pdf / 20) << usual_pdf << " / " << fast_pdf;
  PdfFile fast;
  ASSERT_TRUE(fast.open(dir.filePath("fast.pdf").toStdString()));
  EXPECT_EQ(fast.page_count(), 1);
}
