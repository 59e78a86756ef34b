// The viewer's own blocks among a drawing's block references: mark-up groups
// ("_V_W_M" and a number), mark-up text blocks ("_V_W_T" and a number) and
// QA symbols, told apart by the block's file title.
#include <strings.h>

#include <cctype>
#include <string>

#include "import/upcalls.h"
#include "runtime/string_slots.h"

namespace {

// The file title of a block-file name: no folder, no extension, nothing from
// the "|" that ends a reference's name on.
std::string block_title(std::string name) {
  name = name.substr(0, name.find('|'));
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  return name;
}

bool starts_with(const std::string& name, const char* prefix) {
  const size_t n = std::char_traits<char>::length(prefix);
  return name.size() >= n && strncasecmp(name.c_str(), prefix, n) == 0;
}

// The number that follows the prefix: its leading digits; 0 when there are
// none or they come to more than any block number.
int32_t number_after(const std::string& name, size_t prefix) {
  int64_t value = 0;
  size_t i = prefix;
  for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) != 0 && value <= INT32_MAX; ++i)
    value = value * 10 + (name[i] - '0');
  return i == prefix || value > INT32_MAX ? 0 : int32_t(value);
}

}  // namespace

void classify_viewer_block(int32_t& kind, int32_t& number) {
  kind = 0;
  const std::string title = block_title(get_cstring(1));
  for (const char* qa : {"QASYM8", "QASYM7", "QASYM6", "QASYM5", "QACIRC"}) {
    if (starts_with(title, qa)) {
      kind = 3;
      return;
    }
  }
  const int32_t kinds[] = {1, 2};
  const char* prefixes[] = {"_V_W_M", "_V_W_T"};
  for (int32_t k = 0; k < 2; ++k) {
    if (!starts_with(title, prefixes[k])) continue;
    const int32_t n = number_after(title, 6);
    if (n < 1) return;
    kind = kinds[k];
    number = n;
    return;
  }
}
