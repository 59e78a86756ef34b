// The bytes of the layer-state files: written and parsed, every count and
// length checked against the bytes left.
#include <algorithm>

#include "documents/layer_state_files.h"

namespace {

// Turns layer states into a flat byte string and back. The file holds a state count, one entry
// count per state, all state names, then each state's entries. The append functions cut names to
// their limit, while the parsers walk a Reader from front to back, so fields must be read in
// exactly the order they were written. A parser stops at the first failure, hands over the
// Reader's message and returns empty results.
constexpr size_t kMaxCount = 65535;

// Reads the file's values, each checked against the bytes left.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  // Cannot wrap below zero: pos_ moves only after a check that the bytes are there.
  size_t left() const { return bytes_.size() - pos_; }
  bool u16(size_t& value) {
    if (left() < 2) return fail("ends inside a count");
    // Low byte first: 0x2C 0x01 reads as 300. The uint8_t casts keep bytes above 0x7F from turning
    // negative where char is signed.
    value = size_t(uint8_t(bytes_[pos_])) | size_t(uint8_t(bytes_[pos_ + 1])) << 8;
    pos_ += 2;
    return true;
  }
  // Both the stored length and the limit include the closing NUL, so an empty name has length 1
  // and length 0 is refused.
  bool name(size_t limit, std::string& out) {
    size_t length = 0;
    if (!u16(length)) return false;
    if (length < 1 || length > limit) return fail("name length " + std::to_string(length) + " out of range");
    if (left() < length) return fail("ends inside a name");
    if (bytes_[pos_ + length - 1] != '\0') return fail("name without its closing NUL");
    out.assign(bytes_, pos_, length - 1);
    // Cuts at an earlier NUL inside the name; without one, find gives npos and the size stands.
    // pos_ still moves by the full stored length, which keeps the next field aligned.
    out.resize(std::min(out.size(), out.find('\0')));
    pos_ += length;
    return true;
  }
  // Returns false so that a check can record its reason and fail in one statement.
  bool fail(const std::string& why) {
    error = why + " at byte " + std::to_string(pos_);
    return false;
  }
  std::string error;

 private:
  // Only a reference, so the string must outlive the Reader.
  const std::string& bytes_;
  size_t pos_ = 0;
};

}  // namespace

void append_layer_state_count(std::string& out, size_t value) {
  out += char(value & 0xff);
  out += char((value >> 8) & 0xff);
}
// The limit includes the NUL and must be at least 1. With limit 256, a name of 300 characters is
// stored as 255 characters and length 256.
void append_layer_state_name(std::string& out, const std::string& name, size_t limit) {
  const std::string cut = name.substr(0, std::min(name.find('\0'), limit - 1));
  append_layer_state_count(out, cut.size() + 1);
  out += cut;
  out += '\0';
}

std::string layer_states_file_bytes(const std::vector<LayerStateFileRecord>& states) {
  // 65535 is the most a two-byte count can hold; states beyond it are not written.
  const size_t n = std::min(states.size(), kMaxCount);
  std::string out;
  append_layer_state_count(out, n);
  for (size_t i = 0; i < n; ++i) append_layer_state_count(out, std::min(states[i].layers.size(), kMaxCount));
  for (size_t i = 0; i < n; ++i) append_layer_state_name(out, states[i].name, kLayerStateNameBytes);
  for (size_t i = 0; i < n; ++i) {
    // Must be capped like the counts written above, or a reader would lose its place in the
    // entries.
    const size_t count = std::min(states[i].layers.size(), kMaxCount);
    for (size_t e = 0; e < count; ++e) {
      append_layer_state_name(out, states[i].layers[e].name, kLayerStateLayerNameBytes);
      // Any nonzero value becomes 1, because the parser refuses a visibility above 1.
      append_layer_state_count(out, states[i].layers[e].on != 0 ? 1 : 0);
    }
  }
  return out;
}

// With names_only it stops after the state names, so damage in the entries goes unnoticed and
// layers stay empty. error is set only on failure.
bool parse_layer_states_file(const std::string& bytes, bool names_only, std::vector<LayerStateFileRecord>& states,
                             std::string& error) {
  states.clear();
  Reader in(bytes);
  size_t n = 0;
  bool ok = in.u16(n);
  // Each state needs its count (2 bytes) and a name of at least 3 bytes.
  if (ok && n * 5 > in.left()) ok = in.fail(std::to_string(n) + " states do not fit in the file");
  // Sized only after the check above: the bytes 09 00 01 announce 9 states needing 45 bytes with 1
  // left, so nothing is allocated for them.
  std::vector<size_t> counts(ok ? n : 0);
  for (size_t i = 0; ok && i < n; ++i) ok = in.u16(counts[i]);
  states.resize(ok ? n : 0);
  for (size_t i = 0; ok && i < n; ++i) ok = in.name(kLayerStateNameBytes, states[i].name);
  if (ok && !names_only) {
    size_t total = 0;
    for (size_t c : counts) total += c;
    // Each layer entry needs a name of at least 3 bytes and its visibility.
    if (total * 5 > in.left()) ok = in.fail(std::to_string(total) + " layer entries do not fit in the file");
    for (size_t i = 0; ok && i < n; ++i) {
      states[i].layers.resize(counts[i]);
      for (LayerStateEntry& e : states[i].layers) {
        size_t on = 0;
        ok = in.name(kLayerStateLayerNameBytes, e.name) && in.u16(on);
        if (ok && on > 1) ok = in.fail("visibility " + std::to_string(on));
        // Leaves the inner loop; the outer one ends on its own test of ok.
        if (!ok) break;
        e.on = int32_t(on);
      }
    }
  }
  if (!ok) {
    error = in.error;
    states.clear();
  }
  return ok;
}

bool parse_layout_file(const std::string& bytes, std::vector<std::string>& names, std::string& error) {
  names.clear();
  Reader in(bytes);
  size_t count = 0;
  bool ok = in.u16(count);
  // A name takes at least 3 bytes: its length and the NUL. With 4 bytes left, a count of 2 needs 6
  // and is refused, while a count of 1 passes.
  if (ok && count * 3 > in.left()) ok = in.fail(std::to_string(count) + " names do not fit in the file");
  names.resize(ok ? count : 0);
  for (size_t i = 0; ok && i < count; ++i) ok = in.name(kLayerStateLayerNameBytes, names[i]);
  if (!ok) {
    error = in.error;
    names.clear();
  }
  return ok;
}
