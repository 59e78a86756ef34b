// External-reference layers. The host keeps an xref's layers as "xref|layer";
// the xref's own block file (in a folder named "XREF") names them "layer".
// While such a definition is read, each of its layers is mapped onto the
// host's "xref|layer", so the xref's entities take the host's layer states.
#include <algorithm>
#include <string>

#include "database/layer_table.h"
#include "display/block_references.h"
#include "runtime/split_path.h"

namespace {

constexpr int32_t kXrefNameKept = 20;
constexpr int32_t kLongestCombined = 55;  // xref name and layer name together, "|" aside

std::string upper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool folder_is_xref(const std::string& folder) {
  const size_t m = folder.size();
  if (m < 5) return false;
  const std::string tail = folder.substr(m - 5);
  return tail == "XREF/" || tail == "XREF\\";
}

}  // namespace

int32_t INQ_XREF() {
  FixedText<256> path = REFNAM.file;
  std::replace(path.c, path.c + 256, '\\', '/');
  FixedText<5> drive, ext;
  FixedText<256> folder, base;
  SPLIT_PATH(path, drive, folder, base, ext);
  if (!folder_is_xref(upper(folder.ref().trimmed()))) return 0;
  std::string_view name = base.ref().trimmed();
  REFDRAW.xref_name.assign(upper(name.substr(0, std::min<size_t>(name.size(), kXrefNameKept))));
  return 1;
}

void INQ_LAYERS_FROM_THIS_XREF(int32_t& i) {
  // Without xref layers in the drawing there is nothing to match: the path
  // of the definition is not looked at (this runs for every reference drawn).
  if (XJLAY0.matched_xref != 0 || XJLAY0.xref_prefix_count <= 0) return;
  if (INQ_XREF() != 1) return;
  // Letter case does not count here, as in every other layer-name lookup.
  const std::string wanted = upper(REFDRAW.xref_name.view());
  for (int32_t k = 0; k < XJLAY0.xref_prefix_count && k < kXrefPrefixSlots; ++k) {
    if (upper(XJLAY0.xref_prefixes[k].view()) != wanted) continue;
    XJLAY0.matched_xref_name.assign(REFDRAW.xref_name.view());
    XJLAY0.xref_name_length = static_cast<int32_t>(REFDRAW.xref_name.ref().trimmed().size());
    XJLAY0.matched_xref = i;
    return;
  }
}

void MAP_XREF_LAY_IN(int32_t& index) {
  index = 0;
  const std::string_view layer = XJLAY0.area.name().trimmed();
  const int32_t m = static_cast<int32_t>(layer.size());
  const int32_t n = std::clamp(XJLAY0.xref_name_length, 0, kXrefPrefixLength);
  if (n + m > kLongestCombined) return;
  std::string combined(XJLAY0.matched_xref_name.view().substr(0, static_cast<size_t>(n)));
  combined += '|';
  combined += layer;
  FixedText<kLayerNameLength> name(combined);
  int32_t length = kLayerNameLength, all = 0;
  index = ISEARCH_LAYER_NAMES(name, length, all);
  if (index < 0) index = 0;
}

void CLR_MATCH_XREF_LAYS(int32_t& i) {
  if (XJLAY0.matched_xref == i) XJLAY0.matched_xref = 0;
}
