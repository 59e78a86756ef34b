// A file or font name prepared for a message line (declared with the
// engine's upcalls, since the message routines below the database use it).
#include "database/file_name_check.h"

#include <string>

#include "runtime/engine_trace.h"
#include "runtime/text_length.h"
#include "runtime/upcalls.h"

namespace {
// A name converted for the user-font store ends in this; messages show the
// name without it (marked while the engine trace is on).
constexpr std::string_view kUserFontEnding = "_UF";
constexpr std::string_view kUserFontMark = " (U*)";
constexpr size_t kKeptAtEachEnd = 30;
}  // namespace

void FILE_NAME_CHECK(TextRef name, TextRef out) {
  std::string_view s = name.prefix(strip_length(name, name.size()));
  bool marked = false;
  if (s.size() >= kUserFontEnding.size() && s.substr(s.size() - kUserFontEnding.size()) == kUserFontEnding) {
    s.remove_suffix(kUserFontEnding.size());
    marked = INQ_TRACE() != 0;
  }
  std::string shown;
  if (s.size() <= static_cast<size_t>(kMessageNameLength)) {
    shown = std::string(s);
    if (marked) shown += kUserFontMark;
  } else {
    shown = std::string(s.substr(0, kKeptAtEachEnd)) + "..." + std::string(s.substr(s.size() - kKeptAtEachEnd));
  }
  TextRef field = out.sub(1, kMessageNameLength);
  field.assign(shown);
}
