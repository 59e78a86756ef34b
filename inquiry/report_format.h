#pragma once
// The pieces the inquiry reports are built from: numbers under the user's
// units preference, labels from the string table, and report lines composed
// field by field from column 1 and printed to the popup text window.
#include <cstdint>
#include <string_view>

#include "runtime/fixed_text.h"

// value formatted for its mode (0 lengths, 1 coordinates, 2 always decimal)
// into text, blank-padded; nlen its length without trailing blanks (leading
// blanks of an unstripped decimal text count).
void FORMAT_VAL(double& value, TextRef text, int32_t& nlen, int32_t& mode, int32_t& strip);
// String-table text id into text; nlen the position of its last non-blank
// character within the first n (1 when they are all blank).
void CSTR_NC(int32_t& id, TextRef text, int32_t& n, int32_t& nlen);
// Texts id1 and id2, each without its trailing blanks, one after the other;
// nlen the sum of their lengths.
void CSTR2_NC(int32_t& id1, int32_t& id2, TextRef text, int32_t& n, int32_t& nlen);
// The line "Orientation Angles =" with the three angles (the third only when
// it is not near 0), or nothing when all three are near 0.
void PRT_PLANAR_ANGLES(double& a1, double& a2, double& a3);
// Prints one empty line.
void CPRINT_BLANK_LINE();

// The report line "Opaque" (string 1691) of an entity drawn filled.
inline constexpr int32_t kOpaqueLabel = 1691;
// Below this a coordinate or angle counts as zero (a third value of 0, an
// untilted plane) and the reports leave it out.
inline constexpr double kReportFlat = 1e-6;
// get_units_type() of architectural units (feet and inches with fractions).
inline constexpr int32_t kArchitecturalUnits = 0;
// The invert mode the reports light the reported entity with.
inline constexpr int32_t kReportInvert = 2;
// Vertex list mode of the reports: the vertices are listed for export.
inline constexpr int32_t kExportVertexList = 2;

// One report line in the engine's message work line, written from column 1.
// Each field goes on where the one before it ended; a field that would run
// past the line's 255 characters is cut there.
class ReportLine {
 public:
  ReportLine();
  // n blank columns.
  ReportLine& blanks(int32_t n);
  // Text written as given.
  ReportLine& text(std::string_view s);
  // A string-table text up to its last non-blank character.
  ReportLine& label(int32_t id);
  // A number by FORMAT_VAL, up to its last non-blank character.
  ReportLine& value(double v, int32_t mode, int32_t strip);
  // An integer right-aligned in width columns (In); asterisks when it does
  // not fit.
  ReportLine& integer(int64_t v, int32_t width);
  // A real right-aligned in width columns with decimals (Fw.d); asterisks when
  // it does not fit.
  ReportLine& real(double v, int32_t width, int32_t decimals);
  // The columns written so far.
  int32_t length() const { return column_; }
  // Prints the line (trailing blanks dropped), or keeps n blanks after its
  // last non-blank character.
  void print();
  void print_keeping(int32_t n);

 private:
  int32_t column_ = 0;
};
