#include "resources/program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// One picture of side n, drawn on a 64-unit grid scaled to n.
QPixmap paint_icon(int n) {
  QPixmap pixmap(n, n);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(n / 64.0, n / 64.0);
  const double hair = n < 32 ? 64.0 / n : 1.5;  // at least one pixel wide

  // The sheet with a folded corner.
  QPainterPath sheet;
  sheet.moveTo(8, 4);
  sheet.lineTo(46, 4);
  sheet.lineTo(58, 16);
  sheet.lineTo(58, 60);
  sheet.lineTo(8, 60);
  sheet.closeSubpath();
  p.setPen(QPen(QColor(40, 48, 64), hair));
  p.setBrush(QColor(250, 251, 253));
  p.drawPath(sheet);
  p.setBrush(QColor(205, 212, 226));
  p.drawPolygon(QPolygonF({QPointF(46, 4), QPointF(46, 16), QPointF(58, 16)}));

  // The plan: an outline with a bore, drawn in blue.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(20, 80, 200), 2.5 * hair / 1.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPolyline(QPolygonF({QPointF(15, 50), QPointF(15, 24), QPointF(34, 24), QPointF(34, 34), QPointF(50, 34),
                            QPointF(50, 50), QPointF(15, 50)}));
  p.drawEllipse(QPointF(24, 41), 4.5, 4.5);

  // A dimension line under the plan.
  p.setPen(QPen(QColor(20, 80, 200), hair));
  p.drawLine(QPointF(15, 55), QPointF(50, 55));
  p.drawLine(QPointF(15, 53), QPointF(15, 57));
  p.drawLine(QPointF(50, 53), QPointF(50, 57));

  // The red mark-up cloud round the upper corner.
  p.setPen(QPen(QColor(220, 30, 30), 2.5 * hair / 1.5));
  QPainterPath cloud;
  const QPointF centres[] = {{36, 14}, {43, 16}, {46, 23}, {42, 29}, {35, 30}, {29, 26}, {29, 18}};
  cloud.setFillRule(Qt::WindingFill);  // overlapping bulges merge into one outline
  for (const QPointF& c : centres) cloud.addEllipse(c, 4.5, 4.5);
  cloud.addEllipse(QPointF(37, 22), 8, 8);  // fills the middle, so only the scalloped rim is left
  p.drawPath(cloud.simplified());
  return pixmap;
}

}  // namespace

QIcon program_icon() {
  QIcon icon;
  for (int n : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(paint_icon(n));
  return icon;
}
