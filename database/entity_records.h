#pragma once
// The fixed-size records of curves, circles, symbols and planes, the buffers
// that hold the record now being worked on, and their loaders and storers.
//
// The layouts are binding for every reader and writer (display, import, the
// native drawing files write them as they are): words are 32-bit, doubles
// occupy two words at the word offsets given below, extents are the last 48
// bytes of each record (xmax, xmin, ymax, ymin, zmax, zmin).
#include <cstdint>

#include "runtime/word_record.h"

using CircleRecord = WordRecord<28>;  // 112 bytes
using CurveRecord = WordRecord<21>;   // 84 bytes
using PlaneRecord = WordRecord<26>;   // 104 bytes
using SymbolRecord = WordRecord<61>;  // 244 bytes

// Circle, arc or ellipse.
namespace circle_word {
constexpr int32_t kCentre = 1;       // centre point; negative = inactive, 0 = removed
constexpr int32_t kStart = 2;        // start point
constexpr int32_t kEnd = 3;          // end point; 0 = same as start (closed)
constexpr int32_t kRatio = 4;        // axis ratio x 10000; 10000 or 0 = circular
constexpr int32_t kFourth = 5;       // end of the major axis; the start point for a circle
constexpr int32_t kPen = 6;          // pen/thickness word
constexpr int32_t kLayer = 7;        // layer/line-type word
constexpr int32_t kSegments = 8;     // bits 0-15: segments used to draw it (1..128)
constexpr int32_t kSpareLength = 9;  // double
constexpr int32_t kFrame = 11;       // 3 doubles: frame angles about x, y, z
constexpr int32_t kExtents = 17;     // 6 doubles
}  // namespace circle_word

// Curve (polyline, spline); its vertices are in the link cells of family 2.
namespace curve_word {
constexpr int32_t kPen = 1;      // pen/thickness word; negative = inactive, -9999 = removed
constexpr int32_t kLayer = 2;    // layer/line-type word
constexpr int32_t kType = 3;     // bits 0-15 curve type, bits 16-31 a second value
// The second value of a B-spline: its points are a chain of Bezier pieces of
// its degree (piece j takes points j*d .. j*d + d), not the control points of
// a clamped uniform B-spline.
constexpr int32_t kBezierChain = 1;
constexpr int32_t kFrame = 4;    // 3 doubles
constexpr int32_t kExtents = 10; // 6 doubles
}  // namespace curve_word

// Plane (filled polygon, surface, wipe-out, hatch area); boundary in family 3.
namespace plane_word {
constexpr int32_t kSpare = 1;         // set by the import, kept
constexpr int32_t kPen = 2;           // pen/thickness word; negative = inactive, -9999 = removed
constexpr int32_t kLayer = 3;         // layer/line-type word
constexpr int32_t kFill = 4;          // fill type and value halves; 0 = not filled
constexpr int32_t kRefPoint = 5;      // reference point; 0 = none
constexpr int32_t kHatch = 6;         // hatch pattern word
constexpr int32_t kFrame = 7;         // 3 doubles
constexpr int32_t kPatternScale = 13; // double; 0 is taken as 1
constexpr int32_t kExtents = 15;      // 6 doubles
}  // namespace plane_word

// Symbol: text, block reference, raster image or PDF page.
namespace symbol_word {
constexpr int32_t kTextPage = 1;     // text-store page of its string
constexpr int32_t kTextRef = 2;      // offset in that page x 256 + length
constexpr int32_t kLayer = 3;        // layer/line-type word
constexpr int32_t kPen = 4;          // pen/thickness word
constexpr int32_t kCode = 5;         // 994 image, 995 PDF page, 998 insert, else text; 0 removed
constexpr int32_t kRotation = 6;     // cosine and sine halves (PCOSSI)
constexpr int32_t kKindWord = 7;     // pages (image/PDF), insert flags, text property x 1000
constexpr int32_t kPoint1 = 8;       // text: first linked point; image: image handle
constexpr int32_t kPoint2 = 9;       // text: second linked point; viewport reference
constexpr int32_t kSize1 = 10;       // double: width / first scale / text height
constexpr int32_t kInsertion = 12;   // 3 doubles: x, y, z
constexpr int32_t kFlags = 18;       // generation and insert flags
constexpr int32_t kSpare19 = 19;
constexpr int32_t kSize2 = 20;       // double: height / second scale / width factor
constexpr int32_t kScale3 = 22;      // double: third scale of an insert
constexpr int32_t kAngles = 24;      // 3 doubles: rotation angles
constexpr int32_t kSpare30 = 30;     // double
constexpr int32_t kClipBox = 32;     // 4 doubles: viewport clip xmax, xmin, ymax, ymin
constexpr int32_t kSpare40 = 40;     // double
constexpr int32_t kImageFlags = 42;  // bits 9-14: index of the base image
constexpr int32_t kClipCurve = 43;   // image: clip boundary curve; text: import flag
constexpr int32_t kTtfReference = 43;  // text: negative = never drawn with a TrueType face
constexpr int32_t kZero44 = 44;
constexpr int32_t kTextCodes = 44;  // text: bit 0 over/under/strike-through line codes, bit 1 in-line codes
constexpr int32_t kImageWord = 45;
constexpr int32_t kPixelWidth = 46;  // double
constexpr int32_t kPixelHeight = 48; // double
constexpr int32_t kExtents = 50;     // 6 doubles
}  // namespace symbol_word

// Symbol code words.
constexpr int32_t kCodeImage = 994;
constexpr int32_t kCodePdfPage = 995;
constexpr int32_t kCodeInsert = 998;
// The low bit of a reference's kind word: a mark-up or QA reference, which no
// explode takes apart.
constexpr int32_t kMarkupReferenceMark = 1;

// Status words of removed and inactivated curves and planes.
constexpr int32_t kRemovedStatus = -9999;
constexpr int32_t kInactiveZeroStatus = -9998;

// Unset 3-D extents: the first point widened in sets every value.
inline constexpr double kUnsetExtents[6] = {-1e20, 1e20, -1e20, 1e20, -1e120, 1e120};

template <int32_t N>
void set_unset_extents(WordRecord<N>& rec, int32_t first_word) {
  for (int32_t i = 0; i < 6; ++i) rec.set_dbl(first_word + 2 * i, kUnsetExtents[i]);
}

// A current-record buffer: the highest record number stored so far, the
// number of the record in the buffer (0 = none) and the record.
template <class Record>
struct RecordBuffer {
  int32_t highest = 0;
  int32_t current = 0;
  Record rec;
};
using XjCircBlock = RecordBuffer<CircleRecord>;
using XjCurvBlock = RecordBuffer<CurveRecord>;
using XjTextBlock = RecordBuffer<SymbolRecord>;
using XjPlanBlock = RecordBuffer<PlaneRecord>;
extern XjCircBlock XJCIRC;
extern XjCurvBlock XJCURV;
extern XjTextBlock XJTEXT;
extern XjPlanBlock XJPLAN;

// Attribute words of the line being handled, and the layer last recorded into
// a block display list by the pen test.
struct XjLlayBlock {
  int32_t pen_word = 0;
  int32_t layer_word = 0;
  int32_t list_layer = 0;
};
extern XjLlayBlock XJLLAY;

// Loaders: a number above the highest stored gives a cleared record (words
// before the extents 0, extents unset) and becomes the highest stored. A
// number outside 0..the kind's limit loads a removed (all-zero) record, leaves
// the buffer without a current number and the highest stored as it was. GSTCIR and GSTCUR keep the buffer when n is already
// current; GSTCIR copies the layer word into XJLLAY when it reads the store.
void GSTCIR(int32_t& n);
void GSTCUR(int32_t& n);
void GSTSTR(int32_t& n);
void GSTPLA(int32_t& n);

// Storers: write the buffer as record n, raise the highest stored number to
// n, make n current. A number below 1 or above the kind's limit is refused.
void PSTCIR(int32_t& n);
void PSTCUR(int32_t& n);
void PSTSTR(int32_t& n);
void PSTPLA(int32_t& n);

// Insertion point of symbol n (loaded when n > 0; else the buffer's).
void SYMREF(int32_t& n, double& x, double& y, double& z);
