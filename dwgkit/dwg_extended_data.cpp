// Extended data of DWG objects, decoded into the groups a DXF file gives
// (1001 the application's name, then 1000..1071), and the names that DWG
// stores as handles filled in once every record is known.
#include <string>
#include <unordered_map>
#include <vector>

#include "dwgkit/codepage.h"
#include "dwgkit/dwg_object_decoder.h"
#include "dwgkit/text_utils.h"
#include "dwgkit/viewport_view.h"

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
    if (r.kind == Kind::Viewport) view_from_mview_data(r, d_);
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
  names_kept_ = 0;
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
