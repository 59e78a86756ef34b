#pragma once
// The lowest layer of the DXF front end: group code / value pairs (tags) from
// an ASCII or a binary DXF file, with values typed by their group code.
//
// ASCII: a code line and a value line, each ended by LF, CR LF, CR or LF CR;
// blanks around numbers are ignored. Binary: after the 22-byte sentinel, group
// codes of one byte (255 escapes a 2-byte code; R12) or of two bytes (R13 and
// later), strings NUL-ended, reals 8 bytes, integers 2, 4 or 8 bytes by code,
// booleans (290-299) one byte, binary chunks a length byte and the bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "dwgkit/group.h"
#include "dwgkit/paged_file.h"

namespace dwgkit {

struct Tag {
  int32_t code = 0;
  ValueType type = ValueType::Text;
  bool bad_value = false;  // a number or handle that could not be read (value 0)
  double real = 0;
  int64_t integer = 0;  // also a handle's value
  // Text and Binary (and a value that could not be read): a view of the
  // file's page or of the reader's buffer, valid until the next read (a tag
  // delivered again after unget() keeps it).
  std::string_view text;
};

class DxfTagReader {
 public:
  // Sniffs the kind (binary when the file starts with the binary sentinel).
  explicit DxfTagReader(paged_file& f);
  bool binary() const { return binary_; }

  enum class Status { Ok, End, BadCode, TooLong };
  // Reads the next tag. End at the end of the file; BadCode when a group code
  // could not be read (the reader then stands after the bad line: call
  // resync()); TooLong for an ASCII line over the length limit.
  Status next(Tag& t) {
    if (again_) {
      again_ = false;
      t = last_;
      return Status::Ok;
    }
    const Status s = binary_ ? next_binary(t) : next_ascii(t);
    if (s == Status::Ok) last_ = t;
    return s;
  }
  // The last tag is delivered again by the next call.
  void unget() { again_ = true; }
  // ASCII: skips lines until a line "0" followed by a name; true when found
  // (the next tag read is that 0). Binary files cannot be resynchronised.
  bool resync();
  // Where the last tag began: "line 12" (ASCII) or "byte 345" (binary).
  std::string place() const;
  int64_t position() const { return paged_tell(&f_); }
  // The raw text of the last bad code line.
  std::string_view bad_line() const { return bad_; }

 private:
  paged_file& f_;
  bool binary_ = false;
  bool two_byte_codes = true;
  bool again_ = false;
  int64_t line_ = 0;        // lines read (ASCII)
  int64_t tag_line_ = 0;    // line of the last tag's code
  int64_t tag_offset_ = 0;  // byte of the last tag's code (binary)
  std::string buffers_[2];
  int which_ = 0;
  std::string code_line_;
  std::string bad_;
  Tag last_;

  bool read_line(std::string& out);  // false at the end of the file
  bool line_in_page(std::string_view& out);
  void take_line(const unsigned char* after);
  bool tag_in_page(Tag& t);
  Status next_ascii(Tag& t);
  Status next_binary(Tag& t);
  void type_ascii_value(Tag& t, std::string_view value);
  static void encode_control_characters(std::string& value);
};

// Parses a hexadecimal handle ("1F"); false when the text is no hex number.
bool parse_hex_handle(std::string_view text, uint64_t& out);

}  // namespace dwgkit
