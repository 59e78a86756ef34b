// PROVISIONAL: markup/ stand-in: placing QA symbols and reading their tags from a drawing replace it.
// The least the drawing reader needs of the QA tags: a tag registered among
// the QA attribute tags, the engine's attribute names handed over one by one,
// the QA tags of a mark-up edit file stored as the user tags.
#include <strings.h>

#include <algorithm>
#include <string>

#include "database/attributes.h"
#include "dwgread/upcalls.h"
#include "dwgread/viewer_data.h"
#include "files/upcalls.h"
#include "markup/qa_tags.h"
#include "runtime/string_slots.h"

namespace {
constexpr int32_t kFirstUserTag = 7;

std::string trimmed(TextRef t) { return std::string(t.trimmed()); }
}  // namespace

void MATCH_QA_NGA(int32_t& index) {
  const std::string tag = get_cstring(1).substr(0, 32);
  index = 0;
  int32_t free_entry = 0;
  for (int32_t i = 1; i <= 100; ++i) {
    const std::string name = trimmed(qa_tag_name(i));
    if (!name.empty() && strcasecmp(name.c_str(), tag.c_str()) == 0) {
      index = i;
      return;
    }
    if (name.empty() && free_entry == 0 && i >= kFirstUserTag) free_entry = i;
  }
  if (free_entry != 0) {
    QA.tag[free_entry - 1].assign(tag);
    index = free_entry;
  }
}

void IGET_NEXT_TAG(int32_t& index) {
  const int32_t i = std::clamp(index, 1, kNgaNameCount);
  const std::string name(XJNGNM.names[i - 1], kNgaNameSize);
  put_cstring(1, name.c_str());
}

void READ_QA_TAGS_FROM_DWG(int32_t& count) {
  const int32_t n_tags = std::clamp(count, 0, 100 - kFirstUserTag + 1);
  for (int32_t n = 1; n <= n_tags; ++n) {
    int32_t k = n;
    const int32_t r = read_qa_tag(k);
    const std::string name = get_cstring(1);
    const std::string value = (r & 2) != 0 ? get_cstring(2) : std::string();
    QA.tag[kFirstUserTag + n - 2].assign(name.substr(0, 32));
    QA.value[kFirstUserTag + n - 2].assign(value);
  }
  set_qa_user_tags(n_tags);
}
