#pragma once
// The point-file reader: coordinate lists (.xyz, .csv: x, y[, z] with or
// without a header of column names, draw flags or line identifiers, text
// records) and blanking files (.bln: counted blocks) read into points, line
// strings, polylines and texts of the drawing.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One line of at most this many characters (longer lines are cut).
inline constexpr int32_t kTextLineMax = 1027;

// Reads one line (without its CR or LF) into line: 0, or -1 when the end
// of the file ended it (line then holds what was read before it). bytes
// counts every byte taken, line ends included.
int32_t read_text_line(std::FILE* file, std::string& line, int64_t& bytes);

// The comma-separated fields of a line, each trimmed; a field in double
// quotes may hold commas, and two double quotes in it stand for one. At
// most limit fields are returned (the last one then holds the rest).
std::vector<std::string> split_csv_fields(const std::string& line, size_t limit = 1u << 30);
// The trimmed field is not empty and only digits, ".", "+" and "-";
// integer: also without ".".
// The separator of a line's fields: ';' or ',' (whichever comes more often
// outside double quotes), else ' ' (runs of blanks and tabs).
char field_separator(const std::string& line);
// The fields of a line split at the separator (' ' or '\t': at runs of
// blanks and tabs), trimmed and with double quotes as above.
std::vector<std::string> split_fields(const std::string& line, char separator, size_t limit = 1u << 30);
bool is_numeric_field(const std::string& field);
bool is_integer_field(const std::string& field);

// Opens the file named in string slot 1: 0, or 1 (and a trace line).
void xyz_open(int32_t& status);
void xyz_close();
// Reads the open file (kind 1 coordinate list, 2 BLN, 0 into the current
// drawing from an edition command); the number of coordinates read.
int32_t xyz_read(int32_t kind);

// What the last read found (tests).
struct PointFileSummary {
  int32_t layout = 0;   // 0..6 (see point_files.cpp)
  int32_t columns = 0;
  int32_t points = 0;   // coordinates read
  int32_t strings = 0;  // lines or polylines built
  int32_t not_points = 0;  // record lines that gave no point
};
const PointFileSummary& point_file_summary();
