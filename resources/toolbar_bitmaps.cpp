// The toolbar pictures, drawn once per id from a small description of each
// button: a symbol (folder, disk, magnifier, arrow, ...) and an optional
// short label, on a raised button face (sunken and shifted by one pixel when
// pressed).
#include "resources/toolbar_bitmaps.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <cmath>
#include <cstring>
#include <map>

namespace {
// Each value has its own case in draw_symbol, which has no default: a value added here without a
// case there draws nothing but the label.
enum class Symbol {
  kNone, kFolder, kDisk, kPage, kPages, kArrowLeft, kArrowRight, kPrinter, kEnvelope, kDoor, kMagnifier,
  kClipboard, kGear, kFirst, kLast, kFrame, kHand, kUndo, kRotate, kCube, kCircle, kRefresh, kInvert,
  kDots, kSphere, kColours, kCanvas, kLayers, kRuler, kBurst, kSketch, kLine, kArrow, kBox, kFilledBox,
  kDashedBox, kMove, kCross, kDimension, kDimHorizontal, kDimVertical, kPolyline, kHatchedBox,
  kHatchedPolygon, kBalloon, kQuestion, kInfo
};

// The position in kPictures is the button's row, so rows can't be reordered or removed without
// changing which id shows which picture.
struct Picture {
  Symbol symbol;
  // Read as Latin-1, one byte per character, so "\xb4" counts as one character when draw_label
  // picks the font size. Null means no label.
  const char* label;  // drawn over the symbol's lower right, or alone
  // Some symbols, such as the page, printer, door and clipboard, are painted in fixed colours;
  // there this colour reaches only the label.
  QRgb colour;        // the symbol's main colour
};

// A QRgb is packed as 0xAARRGGBB, so the leading ff means opaque; rBlue is red 0x10, green 0x40,
// blue 0xb0.
constexpr QRgb rBlack = 0xff000000, rBlue = 0xff1040b0, rRed = 0xffc01818, rGreen = 0xff107030,
               rBrown = 0xffb08020, rGrey = 0xff505050;

// One picture per toolbar command row.
const Picture kPictures[90] = {
    {Symbol::kFolder, nullptr, rBrown},         // OPEN DXF
    {Symbol::kDisk, nullptr, rBlue},            // SAVE BMP
    {Symbol::kPage, "PDF", rRed},               // SAVE PDF
    {Symbol::kPages, nullptr, rBlack},          // SAVE COPY
    {Symbol::kDisk, nullptr, rRed},             // SAVE EDITS
    {Symbol::kArrowLeft, nullptr, rGreen},      // BACK DXF
    {Symbol::kArrowRight, nullptr, rGreen},     // FORWARD DXF
    {Symbol::kPage, "R", rRed},                 // RECOVER
    {Symbol::kPrinter, nullptr, rGrey},         // PRINT
    {Symbol::kEnvelope, nullptr, rBlue},        // EMAIL PDF
    {Symbol::kPage, "X", rRed},                 // CLOSE
    {Symbol::kDoor, nullptr, rBrown},           // EXIT
    {Symbol::kMagnifier, "A", rBlack},          // FIND TEXT
    {Symbol::kNone, "A\xb4", rBlue},            // SYMBOL EDIT
    {Symbol::kMove, "A", rBlue},                // SYMBOL MOVE
    {Symbol::kNone, "AA", rBlue},               // SYMBOL COPY
    {Symbol::kCross, "A", rRed},                // SYMBOL DEL
    {Symbol::kNone, "A=", rBlue},               // COPY PROPS
    {Symbol::kClipboard, nullptr, rBrown},      // COPY TO CLIPBD
    {Symbol::kClipboard, "+", rGreen},          // PASTE FROM CLIPBD
    {Symbol::kGear, nullptr, rGrey},            // PREFERENCES
    {Symbol::kFirst, nullptr, rBlue},           // PDF FIRST
    {Symbol::kArrowLeft, nullptr, rBlue},       // PDF PREV
    {Symbol::kArrowRight, nullptr, rBlue},      // PDF NEXT
    {Symbol::kLast, nullptr, rBlue},            // PDF LAST
    {Symbol::kPage, "#", rBlue},                // PDF PAGE
    {Symbol::kFrame, nullptr, rBlue},           // FIT TO SCREEN
    {Symbol::kDashedBox, "L", rBlue},           // ZOOM LIMITS
    {Symbol::kMagnifier, "\xa4", rBlack},       // ZOOM IN (box)
    {Symbol::kMagnifier, "+", rBlack},          // ZOOM IN FACTOR
    {Symbol::kMagnifier, "-", rBlack},          // ZOOM OUT FACTOR
    {Symbol::kDimHorizontal, nullptr, rBlue},   // FITWID
    {Symbol::kHand, nullptr, rBrown},           // PAN
    {Symbol::kUndo, nullptr, rBlue},            // REVERT LAST VIEW
    {Symbol::kNone, "1:1", rBlack},             // ZOOM 1 TO 1
    {Symbol::kRotate, "90", rBlue},             // ROTATE 90
    {Symbol::kRotate, "180", rBlue},            // ROTATE 180
    {Symbol::kRotate, "270", rBlue},            // ROTATE 270
    {Symbol::kCube, nullptr, rBlue},            // VIEW
    {Symbol::kCube, "N", rRed},                 // NAMED VIEW
    {Symbol::kCube, "\xab\xbb", rRed},          // ARROW KEY
    {Symbol::kCircle, nullptr, rBlue},          // TRACKBALL
    {Symbol::kRefresh, nullptr, rGreen},        // REDRAW
    {Symbol::kInvert, nullptr, rBlack},         // INVERT
    {Symbol::kNone, "T", rBlue},                // TTF MODE
    {Symbol::kPage, "L", rBlack},               // PSPACE TOGGLE
    {Symbol::kDots, nullptr, rBlack},           // DRAW POINTS
    {Symbol::kSphere, nullptr, rBlue},          // SHADED ZBUF
    {Symbol::kColours, nullptr, rBlack},        // TOGGLE COLOR
    {Symbol::kCanvas, nullptr, rBlack},         // TOGGLE BG
    {Symbol::kLayers, nullptr, rBlue},          // LAYERS
    {Symbol::kRuler, nullptr, rBrown},          // DISPLAY SCALE
    {Symbol::kBurst, nullptr, rRed},            // UNPACK REFSYM
    {Symbol::kSketch, nullptr, rRed},           // SKETCH
    {Symbol::kLine, nullptr, rRed},             // LINE
    {Symbol::kArrow, nullptr, rRed},            // ARR
    {Symbol::kBox, nullptr, rRed},              // BOX
    {Symbol::kFilledBox, nullptr, rRed},        // BLOT OUT
    {Symbol::kBox, nullptr, rGrey},             // BLANK OUT
    {Symbol::kDashedBox, nullptr, rRed},        // SHOW FRAMES
    {Symbol::kMove, nullptr, rRed},             // BMOVEM
    {Symbol::kCross, nullptr, rRed},            // DELMARK
    {Symbol::kNone, "T", rRed},                 // TEXT
    {Symbol::kNone, "T\xb4", rRed},             // TEXTMED
    {Symbol::kMove, "T", rRed},                 // TEXTMOV
    {Symbol::kLayers, nullptr, rRed},           // MARKLAY
    {Symbol::kGear, nullptr, rRed},             // MARKSET
    {Symbol::kDimension, nullptr, rBlack},      // DIMTOOL
    {Symbol::kDimHorizontal, nullptr, rBlack},  // DIMHORZ
    {Symbol::kDimVertical, nullptr, rBlack},    // DIMVERT
    {Symbol::kPolyline, nullptr, rBlack},       // DISTOOL
    {Symbol::kHatchedBox, nullptr, rBlack},     // ARETOOL
    {Symbol::kHatchedPolygon, nullptr, rBlack}, // AREAPOL
    {Symbol::kDimension, "S", rBlue},           // MEASSTY
    {Symbol::kGear, nullptr, rBlack},           // MEASSET
    {Symbol::kBalloon, "1", rBlue},             // QASYMN
    {Symbol::kBalloon, "@", rBlue},             // QA_ATTEDIT
    {Symbol::kBalloon, "X", rRed},              // QADEL
    {Symbol::kBalloon, "#", rBlue},             // RENUM
    {Symbol::kBalloon, "\xbb", rBlue},          // QAMOV
    {Symbol::kMove, nullptr, rBlue},            // BMOVE
    {Symbol::kPage, "csv", rGreen},             // QAEXP
    {Symbol::kGear, nullptr, rBlue},            // QASET
    {Symbol::kQuestion, ".", rBlue},            // INQ POINT
    {Symbol::kQuestion, "-", rBlue},            // INQ PTP
    {Symbol::kQuestion, nullptr, rBlue},        // INQUIRE
    {Symbol::kQuestion, "@", rBlue},            // INQ ATTRIBS
    {Symbol::kQuestion, nullptr, rGreen},       // HELP
    {Symbol::kQuestion, "U", rGreen},           // HELPAPP
    {Symbol::kInfo, nullptr, rBlue},            // ABOUT
};

// Background of the buttons and both strips. The gear's hole and the lower layer sheets are also
// filled with it, so they match the button face.
const QColor kFace(0xd4, 0xd0, 0xc8);
// The fromRgb colours are set up during static initialization, so static initializers in other
// source files must not rely on them by drawing a bitmap.
const QColor kBlack = QColor::fromRgb(rBlack);
const QColor kBlue = QColor::fromRgb(rBlue);
const QColor kRed = QColor::fromRgb(rRed);
const QColor kGreen = QColor::fromRgb(rGreen);
const QColor kBrown = QColor::fromRgb(rBrown);
const QColor kGrey = QColor::fromRgb(rGrey);

// Lights the top and left edges and darkens the bottom and right ones; pressed swaps the two
// roles, which makes the face look sunken. The light lines stop one pixel short, so the top right
// and bottom left corners belong to the dark lines.
void bevel(QPainter& p, const QRect& r, bool pressed) {
  const QColor light = pressed ? QColor(0x80, 0x80, 0x80) : QColor(Qt::white);
  const QColor dark = pressed ? QColor(Qt::white) : QColor(0x40, 0x40, 0x40);
  p.setPen(light);
  p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
  p.setPen(dark);
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

// Draws a filled triangle with its point at tip. Only the direction from "from" to tip matters,
// not the distance; size is the length, and the base is 1.2 times as wide. Tip (20, 12), from (12,
// 12) and size 7 give base corners (13, 16.2) and (13, 7.8).
void arrow_head(QPainter& p, QPointF tip, QPointF from, double size) {
  const QPointF d = tip - from;
  const double len = std::hypot(d.x(), d.y());
  // Equal points give no direction, and the division below would be by zero.
  if (len == 0) return;
  const QPointF u = d / len, n(-u.y(), u.x());
  QPolygonF head;
  head << tip << tip - u * size + n * size * 0.6 << tip - u * size - n * size * 0.6;
  // The fill follows the pen, so callers set the colour through the pen first. They also choose a
  // thin pen, because a thick outline would enlarge the head.
  p.setBrush(p.pen().color());
  p.drawPolygon(head);
  // The brush is left empty, not restored: a caller that fills a shape after an arrow head must
  // set its brush again.
  p.setBrush(Qt::NoBrush);
}

// Draws the symbol in the 18 x 18 square at (3, 3).
void draw_symbol(QPainter& p, Symbol s, const QColor& c) {
  // Default pen for the line symbols; cases that need another width, cap or colour replace it.
  // Neither pen nor brush is restored at the end.
  const QPen pen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  switch (s) {
    // The picture consists of its label alone, which button_picture draws centred and larger.
    case Symbol::kNone: break;
    case Symbol::kFolder: {
      QPolygonF f;
      f << QPointF(4, 7) << QPointF(9, 7) << QPointF(11, 9) << QPointF(19, 9) << QPointF(19, 18) << QPointF(4, 18);
      p.setBrush(QColor(0xf0, 0xd0, 0x60));
      p.drawPolygon(f);
      break;
    }
    case Symbol::kDisk:
      p.setBrush(c);
      p.drawRect(QRectF(4.5, 4.5, 15, 15));
      p.setBrush(Qt::white);
      // The pen turns white as well, so the two inner rectangles get no outline in the disk's
      // colour.
      p.setPen(QPen(Qt::white, 1));
      p.drawRect(QRectF(7, 5.5, 10, 5));
      p.setBrush(QColor(0xc0, 0xc0, 0xc0));
      p.drawRect(QRectF(8, 13.5, 8, 5));
      break;
    case Symbol::kPage:
    case Symbol::kPages: {
      // Here and in many cases below, coordinates ending in .5 keep a 1-pixel outline sharp under
      // antialiasing: an edge at x = 5.5 covers exactly 5 to 6.
      p.setPen(QPen(kGrey, 1));
      p.setBrush(Qt::white);
      // The rear sheet comes first so that the front page covers part of it.
      if (s == Symbol::kPages) p.drawRect(QRectF(8.5, 3.5, 11, 14));
      QPolygonF page;
      page << QPointF(5.5, 5.5) << QPointF(12.5, 5.5) << QPointF(16.5, 9.5) << QPointF(16.5, 20.5)
           << QPointF(5.5, 20.5);
      p.drawPolygon(page);
      break;
    }
    case Symbol::kArrowLeft:
    case Symbol::kArrowRight: {
      // Both directions share one drawing mirrored about x = 12, so each pair of x values adds up
      // to 24, such as 19 and 5 or 4 and 20.
      const bool left = s == Symbol::kArrowLeft;
      // The flat cap ends the shaft exactly at its end point. For the right arrow that is x = 14,
      // one pixel inside the head, whose base lies at 20 - 7 = 13.
      p.setPen(QPen(c, 3, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(QPointF(left ? 19 : 5, 12), QPointF(left ? 10 : 14, 12));
      p.setPen(QPen(c, 1));
      arrow_head(p, QPointF(left ? 4 : 20, 12), QPointF(left ? 12 : 12, 12), 7);
      break;
    }
    case Symbol::kFirst:
    case Symbol::kLast: {
      const bool first = s == Symbol::kFirst;
      p.setPen(QPen(c, 1));
      // The tip touches the bar drawn next: for kFirst the tip is at x = 6 and the 2.5-pixel bar
      // is centred on x = 5.
      arrow_head(p, QPointF(first ? 6 : 18, 12), QPointF(12, 12), 8);
      p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(QPointF(first ? 5 : 19, 6), QPointF(first ? 5 : 19, 18));
      break;
    }
    case Symbol::kPrinter:
      p.setPen(QPen(kGrey, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7.5, 3.5, 9, 7));
      p.setBrush(QColor(0x90, 0x90, 0x90));
      p.drawRect(QRectF(3.5, 10.5, 17, 7));
      p.setBrush(Qt::white);
      // The lower sheet is drawn after the body because it overlaps it from y = 15.5 to 17.5 and
      // must appear in front.
      p.drawRect(QRectF(7.5, 15.5, 9, 5));
      break;
    case Symbol::kEnvelope:
      p.setPen(QPen(c, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(3.5, 6.5, 17, 12));
      // The two flap lines meet at x = 12, halfway between the sides at 3.5 and 20.5.
      p.drawLine(QPointF(3.5, 6.5), QPointF(12, 13));
      p.drawLine(QPointF(20.5, 6.5), QPointF(12, 13));
      break;
    case Symbol::kDoor:
      p.setPen(QPen(kGrey, 1));
      p.setBrush(QColor(0xa0, 0x60, 0x20));
      p.drawRect(QRectF(6.5, 3.5, 10, 17));
      p.setPen(QPen(Qt::yellow, 2));
      // A point is as large as the pen is wide, so this makes a 2-pixel knob.
      p.drawPoint(QPointF(14, 12));
      break;
    case Symbol::kMagnifier:
      p.setPen(QPen(c, 1.5));
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(10, 10), 6, 6);
      p.setPen(QPen(kBrown, 3, Qt::SolidLine, Qt::RoundCap));
      // The handle starts just outside the lens: on the diagonal the rim lies at 10 + 6 * 0.707,
      // about 14.2.
      p.drawLine(QPointF(14.5, 14.5), QPointF(19.5, 19.5));
      break;
    case Symbol::kClipboard:
      p.setPen(QPen(kGrey, 1));
      p.setBrush(QColor(0xc8, 0x98, 0x50));
      p.drawRect(QRectF(5.5, 4.5, 13, 16));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7.5, 7.5, 9, 11));
      p.setBrush(kGrey);
      // The clip comes last since it overlaps the top edge of the board.
      p.drawRect(QRectF(9.5, 3.5, 5, 3));
      break;
    case Symbol::kGear:
      p.setPen(QPen(c, 3, Qt::SolidLine, Qt::FlatCap));
      // Four bars through the centre, 45 degrees apart, make eight teeth. They reach radius 8 and
      // the disc below covers them up to 5.5, so about 2.5 pixels of each tooth stand out.
      for (int i = 0; i < 4; ++i) {
        // Without save and restore the rotations would add up, and the origin would stay moved for
        // everything drawn later.
        p.save();
        p.translate(12, 12);
        p.rotate(45 * i);
        p.drawLine(QPointF(0, -8), QPointF(0, 8));
        p.restore();
      }
      p.setPen(QPen(c, 1));
      p.setBrush(c);
      p.drawEllipse(QPointF(12, 12), 5.5, 5.5);
      // The hole is not cut out but painted in the face colour, so it only looks open on a
      // background of kFace.
      p.setBrush(kFace);
      p.drawEllipse(QPointF(12, 12), 2, 2);
      break;
    case Symbol::kFrame:
      p.setPen(QPen(c, 1));
      p.drawRect(QRectF(3.5, 3.5, 17, 17));
      // Each head points from the middle towards a corner of the frame; arrow_head takes its
      // colour from the pen set above.
      arrow_head(p, QPointF(5, 5), QPointF(10, 10), 5);
      arrow_head(p, QPointF(19, 19), QPointF(14, 14), 5);
      arrow_head(p, QPointF(19, 5), QPointF(14, 10), 5);
      arrow_head(p, QPointF(5, 19), QPointF(10, 14), 5);
      break;
    case Symbol::kHand: {
      p.setPen(QPen(kBlack, 1));
      p.setBrush(QColor(0xf8, 0xd8, 0xb0));
      p.drawRoundedRect(QRectF(6.5, 10.5, 11, 9), 3, 3);
      // The fingers start at x = 6.5, 9.5, 12.5 and 15.5, the outer two 2 pixels lower. They are
      // drawn over the palm, whose top is at y = 10.5, and reach down into it.
      for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(6.5 + 3 * i, 4.5 + (i == 0 || i == 3 ? 2 : 0), 2.5, 8), 1, 1);
      break;
    }
    case Symbol::kUndo: {
      QPainterPath path;
      path.moveTo(7, 9);
      path.cubicTo(14, 3, 22, 10, 17, 17);
      // The brush is still empty here, so the open curve is stroked and not filled.
      p.drawPath(path);
      p.setPen(QPen(c, 1));
      arrow_head(p, QPointF(4, 11), QPointF(8, 8), 6);
      break;
    }
    case Symbol::kRotate:
      // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock: this arc
      // runs from 30 to 290 degrees. The arrow head sits at its 30 degree end and points
      // clockwise. The picture is the same for each angle; only the label tells 90, 180 and 270
      // apart.
      p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 260 * 16);
      p.setPen(QPen(c, 1));
      arrow_head(p, QPointF(19, 7), QPointF(14, 4), 5);
      break;
    case Symbol::kCube: {
      p.setPen(QPen(c, 1));
      p.setBrush(QColor(0xa8, 0xc8, 0xf0));
      QPolygonF top, side, front;
      // The three faces meet at (14.5, 9.5), so moving that corner means changing all three
      // polygons. The lighter top and darker side give the impression of depth.
      front << QPointF(4.5, 9.5) << QPointF(14.5, 9.5) << QPointF(14.5, 19.5) << QPointF(4.5, 19.5);
      top << QPointF(4.5, 9.5) << QPointF(9.5, 4.5) << QPointF(19.5, 4.5) << QPointF(14.5, 9.5);
      side << QPointF(14.5, 9.5) << QPointF(19.5, 4.5) << QPointF(19.5, 14.5) << QPointF(14.5, 19.5);
      p.drawPolygon(front);
      p.setBrush(QColor(0xd8, 0xe8, 0xff));
      p.drawPolygon(top);
      p.setBrush(QColor(0x70, 0x98, 0xd0));
      p.drawPolygon(side);
      break;
    }
    case Symbol::kCircle:
      p.setBrush(QColor(0xa8, 0xc8, 0xf0));
      p.drawEllipse(QPointF(12, 12), 8, 8);
      // Filled with the same blue as the circle, so only its outline shows, as an equator.
      p.drawEllipse(QRectF(4, 9, 16, 6));
      break;
    case Symbol::kRefresh:
      // The arcs cover 60 to 210 and 240 to 390 degrees, leaving two gaps of 30 degrees. The heads
      // sit near the ends at 210 and 30 degrees, opposite each other about (12, 12).
      p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 150 * 16);
      p.drawArc(QRectF(5, 5, 14, 14), 240 * 16, 150 * 16);
      p.setPen(QPen(c, 1));
      arrow_head(p, QPointF(19, 9), QPointF(17, 5), 5);
      arrow_head(p, QPointF(5, 15), QPointF(7, 19), 5);
      break;
    case Symbol::kInvert:
      p.setPen(QPen(kBlack, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4.5, 4.5, 15, 15));
      p.setBrush(Qt::black);
      // Covers the upper left half of the white square with black.
      p.drawPolygon(QPolygonF() << QPointF(4.5, 4.5) << QPointF(19.5, 4.5) << QPointF(4.5, 19.5));
      break;
    case Symbol::kDots:
      p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
      // Each point comes out as a round dot 3 pixels across, the width of the pen.
      for (QPointF d : {QPointF(6, 7), QPointF(13, 5), QPointF(18, 11), QPointF(9, 14), QPointF(15, 18), QPointF(5, 19)})
        p.drawPoint(d);
      break;
    case Symbol::kSphere: {
      // The gradient starts up and left of the sphere's centre to look like a highlight. The far
      // rim is about 4.2 + 8 = 12.2 away from that start, beyond the radius of 11, so it has the
      // full colour.
      QRadialGradient g(QPointF(9, 9), 11);
      g.setColorAt(0, Qt::white);
      g.setColorAt(1, c);
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawEllipse(QPointF(12, 12), 8, 8);
      break;
    }
    case Symbol::kColours:
      p.setPen(QPen(kBlack, 1));
      p.setBrush(QColor(Qt::red));
      p.drawRect(QRectF(4.5, 4.5, 7, 7));
      p.setBrush(QColor(Qt::green));
      p.drawRect(QRectF(12.5, 4.5, 7, 7));
      p.setBrush(QColor(Qt::blue));
      p.drawRect(QRectF(4.5, 12.5, 7, 7));
      p.setBrush(QColor(Qt::yellow));
      p.drawRect(QRectF(12.5, 12.5, 7, 7));
      break;
    case Symbol::kCanvas:
      p.setPen(QPen(kBlack, 1));
      p.setBrush(Qt::black);
      p.drawRect(QRectF(4.5, 4.5, 15, 15));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(8.5, 8.5, 7, 7));
      break;
    case Symbol::kLayers:
      p.setPen(QPen(c, 1));
      // Drawn from the lowest sheet to the top one, each 4 pixels above the last, so that upper
      // sheets cover lower ones. Only the top sheet, i = 0, is white.
      for (int i = 2; i >= 0; --i) {
        p.setBrush(i == 0 ? QColor(Qt::white) : kFace);
        p.drawPolygon(QPolygonF() << QPointF(12, 4 + 4 * i) << QPointF(20, 8 + 4 * i) << QPointF(12, 12 + 4 * i)
                                  << QPointF(4, 8 + 4 * i));
      }
      break;
    case Symbol::kRuler:
      p.setPen(QPen(kBlack, 1));
      p.setBrush(QColor(0xf0, 0xe0, 0x90));
      p.drawRect(QRectF(2.5, 8.5, 19, 8));
      // Ticks fall at x = 5, 8, 11, 14 and 17. The step of 3 alternates odd and even, so long
      // ticks (to y = 12) and short ones (to 11) take turns.
      for (int x = 5; x <= 19; x += 3) p.drawLine(QPointF(x, 8.5), QPointF(x, x % 2 ? 12 : 11));
      break;
    case Symbol::kBurst:
      // Unlike the gear's bars, each ray lies on one side of the centre, from radius 3 to 8, so a
      // full circle takes eight turns of 45 degrees.
      for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(12, 12);
        p.rotate(45 * i);
        p.drawLine(QPointF(0, 3), QPointF(0, 8));
        p.restore();
      }
      break;
    case Symbol::kSketch: {
      QPainterPath path;
      path.moveTo(4, 16);
      path.cubicTo(7, 4, 10, 22, 13, 10);
      path.cubicTo(15, 4, 18, 14, 20, 8);
      p.drawPath(path);
      break;
    }
    case Symbol::kLine:
      p.drawLine(QPointF(5, 19), QPointF(19, 5));
      break;
    case Symbol::kArrow:
      // The shaft stops at (16, 8), inside the head, whose base is centred near (15, 9); its thick
      // round end therefore does not show at the tip.
      p.drawLine(QPointF(5, 19), QPointF(16, 8));
      p.setPen(QPen(c, 1));
      arrow_head(p, QPointF(20, 4), QPointF(15, 9), 7);
      break;
    case Symbol::kBox:
      p.drawRect(QRectF(5, 6, 14, 12));
      break;
    case Symbol::kFilledBox:
      p.setBrush(c);
      p.drawRect(QRectF(5, 6, 14, 12));
      break;
    case Symbol::kDashedBox:
      p.setPen(QPen(c, 1, Qt::DashLine));
      p.drawRect(QRectF(4.5, 5.5, 15, 13));
      break;
    case Symbol::kMove:
      p.drawLine(QPointF(12, 4), QPointF(12, 20));
      p.drawLine(QPointF(4, 12), QPointF(20, 12));
      // The thin pen is for the heads only; the cross lines above use the wider default pen.
      p.setPen(QPen(c, 1));
      arrow_head(p, QPointF(12, 3), QPointF(12, 8), 4);
      arrow_head(p, QPointF(12, 21), QPointF(12, 16), 4);
      arrow_head(p, QPointF(3, 12), QPointF(8, 12), 4);
      arrow_head(p, QPointF(21, 12), QPointF(16, 12), 4);
      break;
    case Symbol::kCross:
      p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(6, 6), QPointF(18, 18));
      p.drawLine(QPointF(18, 6), QPointF(6, 18));
      break;
    case Symbol::kDimension:
      p.setPen(QPen(c, 1));
      p.drawLine(QPointF(6, 18), QPointF(18, 6));
      arrow_head(p, QPointF(5, 19), QPointF(10, 14), 5);
      arrow_head(p, QPointF(19, 5), QPointF(14, 10), 5);
      break;
    case Symbol::kDimHorizontal:
      p.setPen(QPen(c, 1));
      // End lines, a measuring line between them and a head pointing at each end. kDimVertical is
      // the same drawing with x and y exchanged, so change the two together.
      p.drawLine(QPointF(3.5, 6), QPointF(3.5, 18));
      p.drawLine(QPointF(20.5, 6), QPointF(20.5, 18));
      p.drawLine(QPointF(5, 12), QPointF(19, 12));
      arrow_head(p, QPointF(4, 12), QPointF(9, 12), 5);
      arrow_head(p, QPointF(20, 12), QPointF(15, 12), 5);
      break;
    case Symbol::kDimVertical:
      p.setPen(QPen(c, 1));
      p.drawLine(QPointF(6, 3.5), QPointF(18, 3.5));
      p.drawLine(QPointF(6, 20.5), QPointF(18, 20.5));
      p.drawLine(QPointF(12, 5), QPointF(12, 19));
      arrow_head(p, QPointF(12, 4), QPointF(12, 9), 5);
      arrow_head(p, QPointF(12, 20), QPointF(12, 15), 5);
      break;
    case Symbol::kPolyline:
      p.drawPolyline(QPolygonF() << QPointF(4, 18) << QPointF(8, 7) << QPointF(14, 15) << QPointF(20, 5));
      break;
    case Symbol::kHatchedBox:
    case Symbol::kHatchedPolygon: {
      QPolygonF shape;
      if (s == Symbol::kHatchedBox) shape = QPolygonF(QRectF(4.5, 6.5, 15, 11));
      else shape << QPointF(4, 17) << QPointF(7, 5) << QPointF(15, 9) << QPointF(20, 4) << QPointF(19, 19);
      p.setPen(QPen(c, 1));
      // A pattern brush paints only its diagonal lines, so the button face stays visible between
      // them.
      p.setBrush(QBrush(c, Qt::BDiagPattern));
      p.drawPolygon(shape);
      break;
    }
    case Symbol::kBalloon:
      p.setPen(QPen(c, 1.5));
      p.setBrush(Qt::white);
      // The label is not written inside the balloon: since there is a symbol, draw_label puts it
      // on the patch at the lower right.
      p.drawEllipse(QPointF(12, 11), 8, 8);
      break;
    case Symbol::kQuestion:
    case Symbol::kInfo: {
      p.setPen(QPen(c, 1));
      p.setBrush(c);
      p.drawEllipse(QPointF(12, 12), 9, 9);
      QFont f("DejaVu Sans");
      // A size in pixels keeps the character fitted to the circle whatever the resolution in dots
      // per inch.
      f.setPixelSize(14);
      f.setBold(true);
      p.setFont(f);
      p.setPen(Qt::white);
      // The text box has the same centre, (12, 12), as the circle.
      p.drawText(QRectF(3, 3, 18, 18), Qt::AlignCenter, s == Symbol::kInfo ? "i" : "?");
      break;
    }
  }
}

// Draws a label centred on the button when alone, otherwise on a patch over the symbol; longer
// texts get smaller type. "T" alone is 17 pixels, "AA" 12 and "1:1" 9, while beside a symbol "X"
// is 10 and "csv" 8. The label must not be null.
void draw_label(QPainter& p, const char* label, bool alone, const QColor& c) {
  QFont f("DejaVu Sans");
  const int32_t n = static_cast<int32_t>(strlen(label));
  f.setPixelSize(alone ? (n == 1 ? 17 : n == 2 ? 12 : 9) : (n == 1 ? 10 : 8));
  f.setBold(true);
  p.setFont(f);
  const QString text = QString::fromLatin1(label);
  if (alone) {
    p.setPen(c);
    p.drawText(QRectF(1, 1, 22, 22), Qt::AlignCenter, text);
    return;
  }
  // A small label sits on a light patch at the lower right.
  const QFontMetrics m(f);
  // The extra 2 leaves a pixel on either side of the text. The height is the ascent only, so the
  // patch has no room for descenders.
  const int32_t w = m.horizontalAdvance(text) + 2, h = m.ascent();
  // The patch grows up and left from a fixed corner at (21, 21): with w = 9 and h = 8 it starts at
  // (12, 13).
  const QRectF patch(21 - w, 21 - h, w, h);
  // The patch is not quite opaque, so the symbol shows faintly through it.
  p.fillRect(patch, QColor(255, 255, 255, 210));
  p.setPen(c);
  p.drawText(patch, Qt::AlignCenter, text);
}

// Builds one button in layers: face, bevel, symbol, label. The row indexes kPictures unchecked and
// must be 0 to 89, which the id range in toolbar_bitmap ensures.
QImage button_picture(int32_t row, bool pressed) {
  QImage image(kToolbarBitmapSize, kToolbarBitmapSize, QImage::Format_RGB32);
  image.fill(kFace);
  QPainter p(&image);
  // Drawn before antialiasing is switched on, so that the edge lines stay sharp, and before the
  // shift, so that the frame stays put when pressed.
  bevel(p, QRect(0, 0, kToolbarBitmapSize, kToolbarBitmapSize), pressed);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The clip keeps symbols off the bevel. It is set before the shift and so stays at pixels 2 to
  // 21; a label patch ending at 21 moves to 22 when pressed and still just fits.
  p.setClipRect(QRect(2, 2, kToolbarBitmapSize - 4, kToolbarBitmapSize - 4));
  if (pressed) p.translate(1, 1);
  const Picture& pic = kPictures[row];
  const QColor c = QColor::fromRgb(pic.colour);
  draw_symbol(p, pic.symbol, c);
  if (pic.label) draw_label(p, pic.label, pic.symbol == Symbol::kNone, c);
  return image;
}

// The status bar's toggle images (16 x 15 each): 0 TrueType fonts, 1 points,
// 2 render, 3 layout / page, 4 markup layer, 5 unused, 6/7 black and white
// off/on, 8/9 white background off/on, 10 unused.
QImage toggle_strip() {
  QImage strip(kStripImageWidth * 11, kStripImageHeight, QImage::Format_RGB32);
  strip.fill(kFace);
  QPainter p(&strip);
  QFont f("DejaVu Serif");
  f.setPixelSize(13);
  f.setBold(true);
  // Image i starts at x = 16 * i. The fixed coordinates below already include this offset: the
  // points at 20 to 29 are in image 1, the sphere around 40 in image 2, the page at 52 in image 3
  // and the frames from 67 in image 4.
  auto cell = [](int32_t i) { return QRect(i * kStripImageWidth, 0, kStripImageWidth, kStripImageHeight); };
  p.setFont(f);
  p.setPen(kBlue);
  p.drawText(cell(0), Qt::AlignCenter, "T");
  p.setPen(QPen(kBlack, 2));
  for (QPoint d : {QPoint(20, 4), QPoint(26, 3), QPoint(29, 9), QPoint(22, 11), QPoint(27, 12)}) p.drawPoint(d);
  p.setRenderHint(QPainter::Antialiasing, true);
  QRadialGradient g(QPointF(38, 5), 8);
  g.setColorAt(0, Qt::white);
  g.setColorAt(1, kBlue);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(QPointF(40, 7.5), 6, 6);
  // Switched off again so that the rectangles that follow get sharp edges.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(kBlack);
  p.setBrush(Qt::white);
  p.drawRect(QRect(52, 2, 9, 11));
  p.drawText(cell(3), Qt::AlignCenter, "L");
  p.setPen(kRed);
  p.setBrush(Qt::NoBrush);
  // With an outline, drawRect covers one pixel more than the width and height. The last frame, at
  // (71, 8), therefore ends at column 79 and row 14, the last ones of image 4.
  for (int32_t i = 0; i < 3; ++i) p.drawRect(QRect(67 + 2 * i, 2 + 3 * i, 8, 6));
  // Black and white: three colours (off), greys (on).
  const QColor colours[2][3] = {{Qt::red, Qt::green, Qt::blue}, {Qt::black, Qt::gray, Qt::white}};
  for (int32_t on = 0; on < 2; ++on) {
    for (int32_t k = 0; k < 3; ++k) {
      p.setPen(Qt::black);
      p.setBrush(colours[on][k]);
      // A width of 4 paints 5 columns, so the boxes touch without overlapping: in image 6 they
      // start at 97, 102 and 107 and end at 111, its last column.
      p.drawRect(QRect(cell(6 + on).left() + 1 + 5 * k, 4, 4, 7));
    }
  }
  // White background: a white square on black (off), black on white (on).
  for (int32_t on = 0; on < 2; ++on) {
    // The right side is cut by 3 and the left by 2 because the outline adds a column; two columns
    // stay free on either side.
    const QRect r = cell(8 + on).adjusted(2, 2, -3, -2);
    p.setPen(Qt::black);
    p.setBrush(on ? Qt::white : Qt::black);
    p.drawRect(r);
    p.setBrush(on ? Qt::black : Qt::white);
    p.drawRect(r.adjusted(4, 3, -4, -3));
  }
  return strip;
}

QImage page_strip() {
  QImage strip(kStripImageWidth * 2, kStripImageHeight, QImage::Format_RGB32);
  strip.fill(kFace);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawPolygon(QPolygonF() << QPointF(4, 7.5) << QPointF(11, 2) << QPointF(11, 13));
  // The first arrow mirrored about x = 16, the border between the images: 4 becomes 28 and 11
  // becomes 21.
  p.drawPolygon(QPolygonF() << QPointF(28, 7.5) << QPointF(21, 2) << QPointF(21, 13));
  return strip;
}

// The rotation check marks: a quarter, half and three-quarter turn (350
// clockwise 90, 351 180, 352 counter-clockwise 90), black on white.
QImage rotation_mark(int32_t id) {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::FlatCap));
  const int32_t span = id == 351 ? 180 : 90;
  // Positive angles run counter-clockwise in drawArc, hence -1 for the clockwise marks.
  const int32_t sign = id == 352 ? 1 : -1;
  p.drawArc(QRectF(6, 6, 20, 20), 90 * 16, sign * span * 16);
  // The arc starts at twelve o'clock, 90 degrees. For 350 it ends at 90 - 90 = 0 degrees, which
  // puts the tip at (26, 16).
  const double end = (90 + sign * span) * M_PI / 180.0;
  // The sine is subtracted because y grows downwards in the image.
  const QPointF tip(16 + 10 * std::cos(end), 16 - 10 * std::sin(end));
  // A point behind the tip along the tangent, giving the head the direction of travel. For 350 it
  // is (26, 10), so the head points down, as a clockwise turn does at three o'clock.
  const QPointF back(tip.x() + sign * 6 * std::sin(end), tip.y() + sign * 6 * std::cos(end));
  p.setPen(QPen(Qt::black, 1));
  arrow_head(p, tip, back, 9);
  return image;
}
}  // namespace

QImage toolbar_bitmap(int32_t id) {
  // Images stay here until the program ends. QImage shares its pixels between copies and separates
  // them on writing, so a caller that paints on its result leaves the cached one unchanged.
  static std::map<int32_t, QImage> cache;
  if (auto it = cache.find(id); it != cache.end()) return it->second;
  QImage image;
  // For example, 4025 gives row 12 pressed, and the upper limit 4179 gives row 89, the last in
  // kPictures.
  if (id >= 4000 && id <= 4179) image = button_picture((id - 4000) / 2, (id - 4000) % 2 != 0);
  else if (id == 5001) image = toggle_strip();
  else if (id == 5002) image = page_strip();
  else if (id >= 350 && id <= 352) image = rotation_mark(id);
  // Unknown ids are not stored, so asking for them does not make the map grow.
  if (!image.isNull()) cache.emplace(id, image);
  return image;
}
