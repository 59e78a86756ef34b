/*
 * Tells a drawing's version from the first bytes of a DWG or from the header of a text DXF, and
 * reads the DXF's lines and groups. The peeks end in one table lookup, which turns a tag such as
 * AC1015 into a small code and shows the version's name on the way. A DXF is sniffed first; the
 * sniff stops just behind the HEADER name, and the search for $ACADVER goes on from that file
 * position. The failure counter and the sniffing flag are shared state, so the sniff must set them
 * back before it returns.
 */
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "dwgread/dxf_version.h"
#include "dwgread/reader_messages.h"
#include "dwgread/reader_progress.h"
#include "runtime/file_tests.h"
#include "runtime/string_slots.h"
#include "runtime/trace.h"

// At 100 the next failure already exceeds the limit in read_dxf_group, so unreadable lines are not
// skipped; the sniff sets 0 to allow skipping.
int32_t dxf_group_failures = 100;

namespace {

struct VersionName {
  const char* tag;
  int32_t code;
  int32_t text_id;
};
constexpr VersionName kVersions[] = {
    {"AC1002", 0, 3162},  {"AC1003", 1, 3167},  {"AC1004", 2, 3170},  {"AC1006", 3, 3171},
    {"AC1009", 4, 3177},  {"AC1012", 5, 3178},  {"AC1014", 6, 3175},  {"AC1015", 7, 3168},
    {"AC1016", 7, 3168},  {"AC1017", 7, 3168},  {"AC1018", 8, 3169},  {"AC1021", 9, 3174},
    {"AC1024", 10, 3157}, {"AC1027", 11, 3212}, {"AC1032", 12, 3213},
};

// Whether the sniff is running: its bytes are not counted for the progress.
bool sniffing = false;

}  // namespace

// The whole tag must match. An unknown tag gives 4, the code of AC1009 too, but shows no status
// text.
int32_t acad_version_code(const std::string& tag) {
  for (const VersionName& v : kVersions) {
    if (tag == v.tag) {
      status_text_id(v.text_id);
      return v.code;
    }
  }
  return 4;
}

int32_t get_dwg_version(const std::string& path) {
  char tag[7] = "AC1018";
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    ctrace_printf("Error: Could not get DWG version:\nCould not open szpath==%s\n", path.c_str());
    return 8;
  }
  // A file shorter than six bytes overwrites only the front of the default tag; the terminator in
  // tag[6] stays.
  const size_t n = std::fread(tag, 1, 6, f);
  (void)n;
  std::fclose(f);
  return acad_version_code(tag);
}

// Returns false only when the file ends before any character other than leading blanks; an empty
// line still gives true.
bool read_dxf_line(FILE* f, char* line) {
  int c = std::fgetc(f);
  size_t consumed = 0;
  while (c == ' ' || c == '\t') {
    ++consumed;
    c = std::fgetc(f);
  }
  size_t n = 0;
  bool got = c != EOF;
  while (c != EOF && c != '\r' && c != '\n') {
    ++consumed;
    // Upper case lets callers compare with "SECTION" or "$ACADVER" whatever the case in the file.
    line[n++] = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // Leaves room for the terminator; the rest of a long line comes with the next call.
    if (n == size_t(kDxfLineSize - 1)) break;
    c = std::fgetc(f);
  }
  if (c == '\r') {
    consumed += 2;
    c = std::fgetc(f);
    // A lone CR ends a line too, so the character after it goes back to the stream.
    if (c != '\n' && c != EOF) std::ungetc(c, f);
  } else if (c == '\n') {
    consumed += 2;
  }
  line[n] = '\0';
  if (!sniffing) reader_progress.bytes_read += int64_t(consumed);
  return got;
}

// A group is a code line and a value line; value needs room for kDxfLineSize characters.
int32_t read_dxf_group(FILE* f, char* value) {
  bool after_comment = false;
  for (;;) {
    char line[kDxfLineSize];
    const bool got = read_dxf_line(f, line);
    int code = 0;
    if (line[0] != '\0' && std::sscanf(line, "%d", &code) == 1) {
      read_dxf_line(f, value);
      if (code == 999) {
        after_comment = true;
        continue;
      }
      return code;
    }
    ++dxf_group_failures;
    // Skips an unreadable line only after a 999 comment in the same call, so that a comment
    // running over several lines does not end the read.
    if (after_comment && got && dxf_group_failures <= 100) continue;
    // Only one line is used up here, and it becomes the value of code 0.
    std::memcpy(value, line, std::strlen(line) + 1);
    return 0;
  }
}

// Gives -1 for a DWG, 8 for a binary DXF, 1 when a HEADER section is found, else 0; any_section
// then tells whether a SECTION was met.
int32_t sniff_dxf_file(FILE* f, bool& any_section) {
  any_section = false;
  std::rewind(f);
  char head[16] = {};
  const size_t n = std::fread(head, 1, 15, f);
  if (n >= 2 && head[0] == 'A' && head[1] == 'C') return -1;
  if (n >= 14 && strncasecmp(head, "AutoCAD Binary", 14) == 0) return 8;
  std::rewind(f);
  sniffing = true;
  dxf_group_failures = 0;
  int32_t result = 0;
  char value[kDxfLineSize];
  while (!std::feof(f)) {
    const int32_t code = read_dxf_group(f, value);
    if (code != 0) continue;
    if (std::strcmp(value, "EOF") == 0) break;
    if (std::strcmp(value, "SECTION") == 0) {
      any_section = true;
      if (read_dxf_group(f, value) == 0) break;
      if (std::strcmp(value, "HEADER") == 0) {
        result = 1;
        break;
      }
    }
  }
  sniffing = false;
  dxf_group_failures = 100;
  return result;
}

int32_t get_dxf_version(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    ctrace_printf("Error: Could not get DXF version:\nCould not open szpath==%s\n", path.c_str());
    return 8;
  }
  std::string tag = "AC1018";
  bool any_section = false;
  const int32_t sniff = sniff_dxf_file(f, any_section);
  if (sniff == -1 || sniff == 8 || (sniff == 0 && !any_section)) {
    std::fclose(f);
    return sniff;
  }
  if (sniff == 1) {
    char value[kDxfLineSize];
    while (!std::feof(f)) {
      const int32_t code = read_dxf_group(f, value);
      if (code == 0) break;
      if (code == 9 && std::strncmp(value, "$ACADVER", 8) == 0) {
        const int32_t next = read_dxf_group(f, value);
        // Longer values are cut to 19 characters, still too long to match a six-character tag.
        if (next != 0) tag.assign(value, std::min<size_t>(std::strlen(value), 19));
        break;
      }
    }
  }
  std::fclose(f);
  return acad_version_code(tag);
}

void peek_dxf_version(int32_t& code) {
  const std::string path = get_cstring(1);
  code = get_dxf_version(path);
  if (code == -1 || code == 8) return;
  reader_progress.file_size = file_size(path);
  // One percent of the file, at least 1: 250000 bytes give 2500, 50 bytes give 1.
  reader_progress.step = std::max<int64_t>(1, reader_progress.file_size / 100);
}

void RDWG_ACAD_VER(int32_t& code) {
  code = 7;
  const std::string path = get_cstring(1);
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    ctrace_printf("ERROR:RDWG_ACAD_VER:could not open %s\n", path.c_str());
    ctrace_printf("str==%s\n", path.c_str());
    return;
  }
  char tag[7] = "AC1015";
  const size_t n = std::fread(tag, 1, 6, f);
  std::fclose(f);
  (void)n;
  code = acad_version_code(tag);
}
