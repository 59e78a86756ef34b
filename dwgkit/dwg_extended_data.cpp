// Extended data of DWG objects, decoded into the groups a DXF file gives
// (1001 the application's name, then 1000..1071), and the names that DWG
// stores as handles filled in once every record is known.
#include <string>
#include <unordered_map>
#include <vector>

#include "dwgkit/codepage.h"
#include "dwgkit/dwg_object_decoder.h"
#include "dwgkit/text_utils.h"

namespace dwgkit {
namespace {

// Handles inside extended data: 8 bytes, most significant first.
Handle raw_handle(DwgBits& s) {
  uint8_t b[8];
  s.bytes(b, 8);
  Handle h = 0;
  for (uint8_t v : b) h = (h << 8) | v;
  return h;
}

}  // namespace

// Each application's data: a size in bytes, the APPID's handle, then items of
// a one-byte code (the group code less 1000) and a value. An item that would
// pass its application's size, or an unknown code, ends that application's
// data; the next application's size follows the given size in any case.
void DwgObjectDecoder::extended_data(Record& r) {
  const TextEncoder encoder(f_.container.code_page());
  for (int guard = 0; guard < 4096; ++guard) {
    const uint32_t size = uint16_t(main_.bs());
    if (size == 0 || main_.damaged()) return;
    const Handle app = main_.h().handle;
    const uint64_t end = main_.position() + uint64_t(size) * 8;
    if (end > main_.end()) {
      mark_damaged(main_);
      return;
    }
    add_name(r, 1001, app, true);
    DwgBits items = main_;
    items.set_end(end);
    while (items.position() < end && !items.damaged()) {
      const int16_t code = int16_t(1000 + items.rc());
      switch (code) {
        case 1000:
        case 1001: {
          std::string text;
          if (r2007_plus()) {
            const uint32_t n = uint16_t(items.rs());
            if (uint64_t(n) * 16 > items.remaining()) {
              items.set_position(end);
              break;
            }
            std::u16string units(n, u'\0');
            for (uint32_t i = 0; i < n; ++i) units[i] = char16_t(uint16_t(items.rs()));
            encoder.append_utf16(text, reinterpret_cast<const uint16_t*>(units.data()), n);
          } else {
            const uint32_t n = items.rc();
            items.rs();  // code page
            if (uint64_t(n) * 8 > items.remaining()) {
              items.set_position(end);
              break;
            }
            text.resize(n);
            items.bytes(reinterpret_cast<uint8_t*>(text.data()), n);
          }
          r.add_text(code, text, true);
          break;
        }
        case 1002: r.add_text(1002, items.rc() == 0 ? "{" : "}", true); break;
        case 1003: add_name(r, 1003, raw_handle(items), true); break;
        case 1004: {
          const uint32_t n = items.rc();
          std::string bytes(n, '\0');
          items.bytes(reinterpret_cast<uint8_t*>(bytes.data()), n);
          r.add_binary(1004, bytes, true);
          break;
        }
        case 1005: r.add_handle(1005, raw_handle(items), true); break;
        case 1010:
        case 1011:
        case 1012:
        case 1013: {
          const double x = items.rd(), y = items.rd(), z = items.rd();
          r.add_point(code, x, y, z, true, true);
          break;
        }
        case 1040:
        case 1041:
        case 1042: r.add_real(code, items.rd(), true); break;
        case 1070: r.add_integer(1070, items.rs(), true); break;
        case 1071: r.add_integer(1071, items.rl(), true); break;
        default: items.set_position(end); break;
      }
    }
    main_.set_position(end);
  }
}

// R13 and R14 keep an entity's line weight in the ACAD application's data
// ("RTLWPS" and 128 + the weight's index), and a viewport's view there too
// (below); DXF gives them as the entity's own data and leaves those items out.
void DwgObjectDecoder::r14_extended_data() {
  for (const DwgDecoded& x : decoded_) {
    if (!x.entity) continue;
    Record& r = d_.at(x.record);
    if (r.kind == Kind::Viewport) r14_viewport(r);
    std::string_view app;
    for (size_t i = 0; i + 1 < r.xdata.size(); ++i) {
      const Group& g = r.xdata[i];
      if (g.code == 1001) app = r.text_of(g);
      if (!equal_ignore_case(app, "ACAD") || g.code != 1000 || !equal_ignore_case(r.text_of(g), "RTLWPS") ||
          r.xdata[i + 1].code != 1070)
        continue;
      r.entity.lineweight = int16_t(dwg_line_weight(r.xdata[i + 1].integer - 128));
      r.xdata.erase(r.xdata.begin() + ptrdiff_t(i), r.xdata.begin() + ptrdiff_t(i) + 2);
      // The application goes too when nothing of it is left.
      if (i > 0 && r.xdata[i - 1].code == 1001 && (i == r.xdata.size() || r.xdata[i].code == 1001))
        r.xdata.erase(r.xdata.begin() + ptrdiff_t(i) - 1);
      break;
    }
  }
}

// R13 and R14 keep a viewport's view in the ACAD application's data
// ("MVIEW", as R12 files do); DXF gives it as the VIEWPORT's own groups, its
// frozen layers as handles, and leaves that data out.
void DwgObjectDecoder::r14_viewport(Record& r) {
  size_t begin = r.xdata.size();
  std::string_view app;
  for (size_t i = 0; i < r.xdata.size(); ++i) {
    if (r.xdata[i].code == 1001) app = r.text_of(r.xdata[i]);
    if (equal_ignore_case(app, "ACAD") && r.xdata[i].code == 1000 && r.text_of(r.xdata[i]) == "MVIEW") {
      begin = i;
      break;
    }
  }
  // The items after "MVIEW" and its "{", each of the code it must have.
  static constexpr int16_t kItems[] = {1070, 1010, 1010, 1040, 1040, 1040, 1040, 1040, 1040, 1040, 1070, 1070, 1070,
                                       1070, 1070, 1070, 1070, 1070, 1040, 1040, 1040, 1040, 1040, 1040, 1040, 1070};
  constexpr size_t kCount = sizeof kItems / sizeof kItems[0];
  if (begin + 2 + kCount >= r.xdata.size() || r.xdata[begin + 1].code != 1002) return;
  const Group* v = &r.xdata[begin + 2];
  for (size_t k = 0; k < kCount; ++k)
    if (v[k].code != kItems[k]) return;
  auto real = [&](size_t k) { return v[k].real; };
  auto integer = [&](size_t k) { return v[k].integer; };
  // The layers frozen in it: names (1003) inside the next braces.
  std::vector<Handle> frozen;
  size_t end = begin + 2 + kCount;
  if (r.xdata[end].code == 1002 && r.text_of(r.xdata[end]) == "{") {
    for (++end; end < r.xdata.size() && r.xdata[end].code == 1003; ++end)
      if (const Record* layer = layer_by_name(r.text_of(r.xdata[end]))) frozen.push_back(layer->handle);
    ++end;  // its "}"
  }
  if (end < r.xdata.size() && r.xdata[end].code == 1002) ++end;  // the closing "}"
  const int64_t mode = integer(10), icon = integer(13);
  int64_t status = (mode & 0x1F) | 0x8000 | 0x40000 | 0x80000;  // always set, grid beyond limits, adaptive grid
  if (icon & 1) status |= 0x20;
  if (icon & 2) status |= 0x40;
  if (integer(14)) status |= 0x100;  // snap
  if (integer(15)) status |= 0x200;  // grid
  if (integer(16)) status |= 0x400;  // isometric snap
  if (integer(25)) status |= 0x800;  // hidden lines removed when plotting
  if (integer(17) == 1) status |= 0x1000;  // isometric plane top
  if (integer(17) == 2) status |= 0x2000;  // isometric plane right
  r.add_point(12, real(5), real(6), 0, false);
  r.add_point(13, real(19), real(20), 0, false);
  r.add_point(14, real(21), real(22), 0, false);
  r.add_point(15, real(23), real(24), 0, false);
  r.add_point(16, v[2].point[0], v[2].point[1], v[2].point[2]);
  r.add_point(17, v[1].point[0], v[1].point[1], v[1].point[2]);
  r.add_real(42, real(7));
  r.add_real(43, real(8));
  r.add_real(44, real(9));
  r.add_real(45, real(4));
  add_angle(r, 50, real(18));
  add_angle(r, 51, real(3));
  r.add_integer(72, integer(11));
  for (Handle h : frozen) r.add_handle(331, h);
  r.add_integer(90, status);
  // The data goes, and the application with it when nothing else is left.
  r.xdata.erase(r.xdata.begin() + ptrdiff_t(begin), r.xdata.begin() + ptrdiff_t(end));
  if (begin > 0 && r.xdata[begin - 1].code == 1001 && (begin == r.xdata.size() || r.xdata[begin].code == 1001))
    r.xdata.erase(r.xdata.begin() + ptrdiff_t(begin) - 1);
}

const Record* DwgObjectDecoder::layer_by_name(std::string_view name) const {
  for (uint32_t i : d_.table(TableKind::Layer).records)
    if (equal_ignore_case(d_.at(i).name(), name)) return &d_.at(i);
  return nullptr;
}

void DwgObjectDecoder::resolve_names() {
  std::unordered_map<Handle, const std::string*> block_names;
  for (const Block& b : d_.blocks) block_names.emplace(d_.at(b.record).handle, &b.name);
  std::vector<DwgNameRef> unnamed;
  for (const DwgNameRef& n : pending_names_) {
    if (n.record == kNone) continue;
    Record& r = d_.at(n.record);
    Group& g = (n.xdata ? r.xdata : r.groups)[n.group];
    std::string_view name;
    auto block = block_names.find(n.handle);
    if (block != block_names.end()) {
      name = *block->second;
    } else if (auto named = by_handle_.find(n.handle); named != by_handle_.end()) {
      name = d_.at(decoded_[named->second].record).name();
    }
    if (name.empty() && n.xdata && g.code == 1001) unnamed.push_back(n);
    const std::string copy(name);  // the pool may move while it grows
    g.text.offset = uint32_t(r.texts.size());
    g.text.length = uint32_t(copy.size());
    r.texts.append(copy);
  }
  pending_names_.clear();
  // The data of an application the drawing does not register (no APPID of
  // that handle) has no name: DXF does not write it, nor does the kit.
  for (const DwgNameRef& n : unnamed) {
    Record& r = d_.at(n.record);
    std::vector<Group> kept;
    bool drop = false;
    for (const Group& g : r.xdata) {
      if (g.code == 1001) drop = g.text.length == 0;
      if (!drop) kept.push_back(g);
    }
    r.xdata = std::move(kept);
  }
}

}  // namespace dwgkit
