#include "dwgkit/type_name.h"

#include <functional>
#include <mutex>
#include <ostream>
#include <unordered_set>

namespace dwgkit {
namespace {

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

struct Names {
  std::mutex lock;
  // Nodes never move, so the pointers handed out stay good.
  std::unordered_set<std::string, NameHash, std::equal_to<>> kept;
};

Names& names() {
  static Names n;
  return n;
}

}  // namespace

const std::string& TypeName::empty_name() {
  static const std::string empty;
  return empty;
}

const std::string& TypeName::intern(std::string_view name) {
  if (name.empty()) return empty_name();
  // A reader gives the same name to many records one after another.
  thread_local const std::string* last = nullptr;
  if (last != nullptr && *last == name) return *last;
  Names& n = names();
  std::lock_guard<std::mutex> hold(n.lock);
  auto it = n.kept.find(name);
  if (it == n.kept.end()) it = n.kept.emplace(name).first;
  last = &*it;
  return *last;
}

std::ostream& operator<<(std::ostream& out, const TypeName& t) { return out << *t.name_; }

}  // namespace dwgkit
