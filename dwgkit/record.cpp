/*
 * Appends typed groups to a record and reads them back by group code. The add methods go through
 * push, which picks groups or xdata; text and binary bytes go to the shared pool in texts, and the
 * group keeps only their place there. The readers by code search groups alone, not xdata, and take
 * the first match, so repeated codes need find or index_of with a start position.
 */
#include "dwgkit/record.h"

namespace dwgkit {
namespace {

// The reference holds only until the same list grows again, since growth moves its values.
Group& push(Record& r, int16_t code, ValueType type, bool to_xdata) {
  GroupList& list = to_xdata ? r.xdata : r.groups;
  list.emplace_back();
  Group& g = list.back();
  g.code = code;
  g.type = type;
  return g;
}

void put_text(Record& r, Group& g, std::string_view text) {
  // Taken before the append, so it marks where the new bytes start: with 11 characters in the
  // pool, "more" gets offset 11 and length 4. An offset stays right when the pool moves.
  g.text.offset = uint32_t(r.texts.size());
  g.text.length = uint32_t(text.size());
  r.texts.append(text);
}

}  // namespace

void Record::add_text(int16_t code, std::string_view text, bool to_xdata) {
  put_text(*this, push(*this, code, ValueType::Text, to_xdata), text);
}

void Record::add_binary(int16_t code, std::string_view bytes, bool to_xdata) {
  put_text(*this, push(*this, code, ValueType::Binary, to_xdata), bytes);
}

void Record::add_real(int16_t code, double value, bool to_xdata) {
  push(*this, code, ValueType::Real, to_xdata).real = value;
}

void Record::add_integer(int16_t code, int64_t value, bool to_xdata) {
  push(*this, code, ValueType::Integer, to_xdata).integer = value;
}

void Record::add_bool(int16_t code, bool value) { push(*this, code, ValueType::Boolean, false).integer = value ? 1 : 0; }

void Record::add_handle(int16_t code, Handle value, bool to_xdata) {
  push(*this, code, ValueType::Handle, to_xdata).handle = value;
}

void Record::add_point(int16_t code, double x, double y, double z, bool has_z, bool to_xdata) {
  Group& g = push(*this, code, ValueType::Point, to_xdata);
  g.point[0] = x;
  g.point[1] = y;
  g.point[2] = z;
  g.has_z = has_z;
}

const Group* Record::find(int32_t code, size_t from) const {
  size_t i = index_of(code, from);
  return i < groups.size() ? &groups[i] : nullptr;
}

size_t Record::index_of(int32_t code, size_t from) const {
  for (size_t i = from; i < groups.size(); ++i)
    if (groups[i].code == code) return i;
  return groups.size();
}

std::string_view Record::text(int32_t code, std::string_view fallback) const {
  const Group* g = find(code);
  if (!g || (g->type != ValueType::Text && g->type != ValueType::Binary)) return fallback;
  return text_of(*g);
}

double Record::real(int32_t code, double fallback) const {
  const Group* g = find(code);
  // The fallback covers a missing group only; a text group gives 0.
  return g ? group_real(*g) : fallback;
}

int64_t Record::integer(int32_t code, int64_t fallback) const {
  const Group* g = find(code);
  return g ? group_integer(*g) : fallback;
}

Handle Record::handle_at(int32_t code) const {
  const Group* g = find(code);
  return g && g->type == ValueType::Handle ? g->handle : 0;
}

Point3 Record::point(int32_t code, Point3 fallback) const {
  const Group* g = find(code);
  if (!g) return fallback;
  if (g->type == ValueType::Point) return {g->point[0], g->point[1], g->point[2]};
  // A lone number becomes x: a Real of 2.5 gives (2.5, 0, 0).
  return {group_real(*g), 0, 0};
}

double group_real(const Group& g) {
  switch (g.type) {
    case ValueType::Real: return g.real;
    case ValueType::Point: return g.point[0];
    case ValueType::Integer:
    case ValueType::Boolean: return double(g.integer);
    default: return 0;
  }
}

int64_t group_integer(const Group& g) {
  switch (g.type) {
    case ValueType::Integer:
    case ValueType::Boolean: return g.integer;
    // Truncates toward zero (-2.9 gives -2). The bounds lie just inside the int64_t range, beyond
    // which the cast is undefined; NaN fails both comparisons and gives 0.
    case ValueType::Real: return g.real > -9.2e18 && g.real < 9.2e18 ? int64_t(g.real) : 0;
    case ValueType::Handle: return int64_t(g.handle);
    default: return 0;
  }
}

}  // namespace dwgkit
