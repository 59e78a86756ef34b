// Writes the program's icon into a hicolor icon theme folder for the
// desktop's menus and file managers: OUT/NxN/apps/vistrane.png for each size
// the freedesktop.org icon theme gives applications, painted at that size (not
// scaled from another). Exit code 1 when a file cannot be written.
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdio>

#include "resources/program_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: program_icons OUT\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");  // a build machine has no display
  QGuiApplication app(argc, argv);
  const QIcon icon = program_icon();
  for (int n : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(n);
    const QImage image = icon.pixmap(QSize(n, n)).toImage();
    if (!QDir().mkpath(folder) || image.size() != QSize(n, n) || !image.save(folder + "/vistrane.png", "PNG")) {
      std::fprintf(stderr, "program_icons: %s/vistrane.png not written\n", qPrintable(folder));
      return 1;
    }
  }
  return 0;
}
