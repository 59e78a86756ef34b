// The block name of a block-reference symbol: its string without the folder
// part and the trailing "|", in upper case.
#include "database/entity_records.h"
#include "database/text_store.h"
#include "database/upcalls.h"
#include "inquiry/block_names.h"
#include "runtime/char_words.h"
#include "runtime/fixed_text.h"
#include "text/text_entities.h"

void GET_BLOCK_NAME(TextRef name, int32_t& len) {
  XJTMPC.stx.ref().fill_blank();
  int32_t n = 0;
  UNPACK_SYMSTR(n);
  const std::string_view text = XJTMPC.stx.ref().prefix(n);
  size_t last = text.find_last_not_of(' ');
  size_t end = last == std::string_view::npos ? 0 : last + 1;  // characters kept
  if (end > 0 && text[end - 1] == '|') --end;
  // The folder part ends at the last backslash of a name from a drawing, or
  // "/" of a reference the program made in its work folder.
  const size_t slash = text.substr(0, end).find_last_of("\\/");
  const size_t first = slash == std::string_view::npos ? 0 : slash + 1;
  name.fill_blank();
  name.assign(text.substr(first, end - first));
  len = static_cast<int32_t>(std::min<size_t>(end - first, static_cast<size_t>(name.size())));
  CONVERT_UPPER(name, len);
}

void GET_BLOCK_NAME0(int32_t& symbol, TextRef name, int32_t& len) {
  name.fill_blank();
  len = 0;
  GSTSTR(symbol);
  if (IS_REFSYM() == 1) GET_BLOCK_NAME(name, len);
}
