#include "documents/world_files.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kWorldDegree = 0.017453292519943295;

// One line without its line break, at most kWorldLineBytes long: false at the
// end of the file, or when the line is longer (too_long is then set).
bool world_line(std::istream& in, std::string& line, bool& too_long) {
  line.clear();
  too_long = false;
  int c = 0;
  while ((c = in.get()) != std::char_traits<char>::eof() && c != '\n') {
    if (line.size() == kWorldLineBytes) {
      too_long = true;
      return false;
    }
    line += char(c);
  }
  return c == '\n' || !line.empty();
}

// A line read as "%lf" reads it; values that are no finite number do not count.
bool world_number(const std::string& line, double& value) {
  const char* text = line.c_str();
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

int32_t parse_world_file(std::istream& in, WorldFile& world, std::string& error) {
  world = WorldFile{};
  error.clear();
  WorldFile read;
  double* fields[6] = {&read.a, &read.rotation, nullptr, &read.e, &read.c, &read.f};
  int32_t numbers = 0;
  std::string line;
  bool too_long = false;
  int32_t i = 0;
  for (; i < 6 && world_line(in, line, too_long); ++i) {
    double value = 0.0;
    if (!world_number(line, value)) continue;
    ++numbers;
    if (fields[i] != nullptr) *fields[i] = value;
  }
  if (too_long) {
    error = "line " + std::to_string(i + 1) + " is longer than " + std::to_string(kWorldLineBytes) + " characters";
    return -1;
  }
  if (numbers < 6) return 0;
  // A pixel of no size would place the image nowhere.
  if (read.a == 0.0 || read.e == 0.0) {
    error = "it gives a pixel of no size";
    return 0;
  }
  read.rotation *= kWorldDegree;
  world = read;
  return 1;
}
