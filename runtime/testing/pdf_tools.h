#pragma once
// Test helper: reads a PDF file with poppler-utils (pdfinfo, pdftotext,
// pdftoppm, pdfimages, pdftocairo), an independent reader of what the
// program writes. Every tool runs with a time limit.
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <string>
#include <vector>

namespace pdf_tools {

// The tool's standard output; "" when it did not run or failed.
inline std::string run(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForStarted(10000)) return "";
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished(5000);
    return "";
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return "";
  return p.readAllStandardOutput().toStdString();
}

// pdfinfo's answer for one field ("Pages", "Title", "Page    1 size" with
// -f/-l pages...), trimmed; "" when absent.
inline std::string info(const std::string& path, const std::string& field, int first = 0, int last = 0) {
  QStringList args;
  if (first > 0) args << "-f" << QString::number(first) << "-l" << QString::number(last > 0 ? last : first);
  args << QString::fromStdString(path);
  const QString out = QString::fromStdString(run("pdfinfo", args));
  for (const QString& line : out.split('\n')) {
    if (!line.startsWith(QString::fromStdString(field) + ":")) continue;
    return line.mid(static_cast<int>(field.size()) + 1).trimmed().toStdString();
  }
  return "";
}

inline int pages(const std::string& path) {
  const std::string n = info(path, "Pages");
  return n.empty() ? 0 : std::stoi(n);
}

// Width and height of a page in points ("595.28 x 841.89 pts (A4)").
inline QSizeF page_size(const std::string& path, int page) {
  char key[32];
  std::snprintf(key, sizeof key, "Page %4d size", page);
  const QStringList parts = QString::fromStdString(info(path, key, page)).split(' ');
  if (parts.size() < 3) return {};
  return QSizeF(parts[0].toDouble(), parts[2].toDouble());
}

// The text of one page (0: all pages).
inline std::string text(const std::string& path, int page = 0) {
  QStringList args{"-layout"};
  if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
  args << QString::fromStdString(path) << "-";
  return run("pdftotext", args);
}

// The words of one page with their boxes in points from the page's top-left
// corner (pdftotext -bbox).
struct Word {
  std::string text;
  QRectF box;
};
inline std::vector<Word> words(const std::string& path, int page) {
  const QString out = QString::fromStdString(run("pdftotext", {"-bbox", "-f", QString::number(page), "-l",
                                                               QString::number(page), QString::fromStdString(path),
                                                               "-"}));
  static const QRegularExpression word(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  std::vector<Word> found;
  for (auto it = word.globalMatch(out); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QPointF top_left(m.captured(1).toDouble(), m.captured(2).toDouble());
    const QPointF bottom_right(m.captured(3).toDouble(), m.captured(4).toDouble());
    found.push_back({m.captured(5).toStdString(), QRectF(top_left, bottom_right)});
  }
  return found;
}

// One page rendered at the resolution (dots per inch), read back; with a
// crop box (pixels of that rendering) only that part, whose pixel (0, 0) is
// the box's top-left corner.
inline QImage render(const std::string& path, int page, int dpi, const std::string& scratch_base,
                     QRect crop = QRect()) {
  QStringList args{"-png", "-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
                   "-singlefile"};
  if (!crop.isNull())
    args << "-x" << QString::number(crop.x()) << "-y" << QString::number(crop.y()) << "-W"
         << QString::number(crop.width()) << "-H" << QString::number(crop.height());
  args << QString::fromStdString(path) << QString::fromStdString(scratch_base);
  run("pdftoppm", args);
  QImage image(QString::fromStdString(scratch_base + ".png"));
  std::remove((scratch_base + ".png").c_str());
  return image;
}

// pdfimages -list: one line per embedded image after the two header lines.
inline int image_count(const std::string& path) {
  const QString out = QString::fromStdString(run("pdfimages", {"-list", QString::fromStdString(path)}));
  const auto lines = static_cast<int>(out.split('\n', Qt::SkipEmptyParts).size());
  return lines >= 2 ? lines - 2 : 0;
}

// One page as SVG (pdftocairo): vector paths show as <path> elements, images
// as <image>.
inline std::string svg(const std::string& path, int page) {
  return run("pdftocairo", {"-svg", "-f", QString::number(page), "-l", QString::number(page),
                            QString::fromStdString(path), "-"});
}

}  // namespace pdf_tools
