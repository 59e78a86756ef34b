#include "platform/pdf.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <fstream>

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
