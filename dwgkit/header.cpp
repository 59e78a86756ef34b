/*
 * Keeps named variables in the order first set. names_ and values_ run in parallel, index_ maps a
 * name to its position in both, and the characters of text and binary values lie end to end in
 * texts_. The setters all end in set(), and the typed getters start from find() and fall back when
 * the variable is absent or its type does not fit.
 */
#include "dwgkit/header.h"

namespace dwgkit {

const Group* Header::find(std::string_view name) const {
  auto it = index_.find(std::string(name));
  // Points into values_, so adding a new variable can move the group and leave the pointer
  // dangling.
  return it == index_.end() ? nullptr : &values_[it->second];
}

std::string_view Header::text(std::string_view name, std::string_view fallback) const {
  const Group* g = find(name);
  if (!g || (g->type != ValueType::Text && g->type != ValueType::Binary)) return fallback;
  return text_of(*g);
}

double Header::real(std::string_view name, double fallback) const {
  const Group* g = find(name);
  return g && g->type != ValueType::Text && g->type != ValueType::Binary ? group_real(*g) : fallback;
}

int64_t Header::integer(std::string_view name, int64_t fallback) const {
  const Group* g = find(name);
  return g && g->type != ValueType::Text && g->type != ValueType::Binary ? group_integer(*g) : fallback;
}

Handle Header::handle(std::string_view name) const {
  const Group* g = find(name);
  return g && g->type == ValueType::Handle ? g->handle : 0;
}

Point3 Header::point(std::string_view name, Point3 fallback) const {
  const Group* g = find(name);
  if (!g || g->type != ValueType::Point) return fallback;
  return {g->point[0], g->point[1], g->point[2]};
}

void Header::set(std::string_view name, const Group& g, std::string_view text_or_bytes) {
  Group v = g;
  if (g.type == ValueType::Text || g.type == ValueType::Binary) {
    // An offset stays valid when texts_ grows, where a pointer would not. With "AC1015" stored
    // first, a following "Standard" gets offset 6 and length 8.
    v.text.offset = uint32_t(texts_.size());
    v.text.length = uint32_t(text_or_bytes.size());
    texts_.append(text_or_bytes);
  }
  std::string key(name);
  auto it = index_.find(key);
  if (it != index_.end()) {
    // Replacing keeps the variable's place in the order; an old text stays in texts_ with nothing
    // referring to it.
    values_[it->second] = v;
    return;
  }
  // names_.size() is the position the two push_backs below fill, so this must run before them and
  // before key is moved away.
  index_.emplace(key, names_.size());
  names_.push_back(std::move(key));
  values_.push_back(v);
}

void Header::set_text(std::string_view name, int16_t code, std::string_view value) {
  Group g;
  g.code = code;
  g.type = ValueType::Text;
  set(name, g, value);
}

void Header::set_real(std::string_view name, int16_t code, double value) {
  Group g;
  g.code = code;
  g.type = ValueType::Real;
  g.real = value;
  set(name, g);
}

void Header::set_integer(std::string_view name, int16_t code, int64_t value) {
  Group g;
  g.code = code;
  g.type = ValueType::Integer;
  g.integer = value;
  set(name, g);
}

void Header::set_handle(std::string_view name, int16_t code, Handle value) {
  Group g;
  g.code = code;
  g.type = ValueType::Handle;
  g.handle = value;
  set(name, g);
}

void Header::set_point(std::string_view name, int16_t code, double x, double y, double z, bool has_z) {
  Group g;
  g.code = code;
  g.type = ValueType::Point;
  g.point[0] = x;
  g.point[1] = y;
  g.point[2] = z;
  g.has_z = has_z;
  set(name, g);
}

}  // namespace dwgkit
