#pragma once
// What a read noted about a file while it went on reading.
#include <string>

namespace dwgkit {

// Damage: something of the drawing was left out, or was read from bytes that
// fail their check, so what is shown may lack or misplace parts of it.
// Notice: the file strays from its format, but nothing of the drawing is lost
// (a version newer than the kit knows read as the newest it knows, a missing
// end marker, header values outside any section, damaged codewords mended).
struct Warning {
  enum class Kind { damage, notice };
  std::string text;  // what was skipped or mended, and where
  Kind kind = Kind::damage;
};

}  // namespace dwgkit
