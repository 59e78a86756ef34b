// DWG table records and the tables' control objects: LAYER, LTYPE (with its
// shapes and texts), STYLE,
// APPID, BLOCK_RECORD with its BLOCK, as DXF writes them.
#include <string>
#include <vector>

#include "dwgkit/codepage.h"

#include "dwgkit/dwg_object_decoder.h"

namespace dwgkit {

// The table of a control object's type.
bool dwg_control_table(int32_t type, TableKind& t) {
  // For a type not listed here t keeps its old value, so the result must be tested before t is
  // used.
  switch (type) {
    case 48: t = TableKind::BlockRecord; return true;
    case 50: t = TableKind::Layer; return true;
    case 52: t = TableKind::Style; return true;
    case 56: t = TableKind::LType; return true;
    case 60: t = TableKind::View; return true;
    case 62: t = TableKind::Ucs; return true;
    case 64: t = TableKind::VPort; return true;
    case 66: t = TableKind::AppId; return true;
    case 68: t = TableKind::DimStyle; return true;
    default: return false;
  }
}

// The name and the xref bits every table record begins with; flags gets 16
// for a record that depends on an external reference.
std::string DwgObjectDecoder::table_entry_name(int32_t& flags) {
  std::string name = main_.tv();
  if (r2007_plus()) {
    // From 2007 one short holds the xref state. Before that it is a bit, a short and a bit, and
    // the first two are read only to keep the stream in step. flags is only added to, so callers
    // start it at 0.
    if (main_.bs() & 0x100) flags |= 16;
  } else {
    main_.b();
    main_.bs();
    if (main_.b()) flags |= 16;
  }
  return name;
}

// Decodes a control object or a table record into r and x; false means the type is not handled
// here. Values and handle references are read strictly in file order, so a ref() or main_ read
// whose result is dropped still matters: without it every later value would be taken from the
// wrong place.
bool DwgObjectDecoder::table_record(Record& r, DwgDecoded& x) {
  TableKind control{};
  if (dwg_control_table(x.type, control)) {
    const int32_t n = main_.bl();
    // The count comes from the file and is checked before it drives the loop. If it does not fit,
    // the type still counts as handled, but r gets no groups here.
    if (!fits(n, handles_, 8)) return true;
    for (int32_t i = 0; i < n; ++i) x.entries.push_back(ref());
    if (x.type == 48) {  // model and paper space follow the other block records
      x.entries.push_back(ref());
      x.entries.push_back(ref());
    }
    r.add_text(2, table_name(control));
    r.add_text(100, "AcDbSymbolTable");
    // For block records n leaves out model and paper space: a count of 5 gives seven entries but 5
    // in group 70.
    r.add_integer(70, n);
    if (control == TableKind::DimStyle) r.add_text(100, "AcDbDimStyleTable");
    return true;
  }
  switch (x.type) {
    case 51: {  // LAYER
      int32_t flags = 0;
      const std::string name = table_entry_name(flags);
      bool off = false;
      int32_t weight_index = 29;
      bool plot = true;
      if (r13_14()) {
        if (main_.b()) flags |= 1;
        off = main_.b();
        if (main_.b()) flags |= 2;
        if (main_.b()) flags |= 4;
      } else {
        // From 2000 the layer's state is packed into one short, with bits placed differently from
        // group 70: 4 becomes 2 and 8 becomes 4. For example, 0x3B2 means off, plotted and weight
        // index 29, with no flags set.
        const int32_t v = main_.bs();
        if (v & 1) flags |= 1;
        off = (v & 2) != 0;
        if (v & 4) flags |= 2;
        if (v & 8) flags |= 4;
        plot = (v & 16) != 0;
        weight_index = (v & 0x3E0) >> 5;
      }
      const DwgColor colour = main_.cmc();
      ref();  // external reference block
      Handle plot_style = 0, material = 0;
      if (r2000_plus()) plot_style = ref();
      if (r2007_plus()) material = ref();
      const Handle linetype = ref();
      add_table_record_head(r, "AcDbLayerTableRecord", name, flags);
      const int16_t number = colour_number(colour);
      // The sign of group 62 tells whether the layer is on, so the index is made positive first;
      // colour 7 on a layer that is off is written as -7.
      const int16_t index = number < 0 ? int16_t(-number) : number;
      r.add_integer(62, off ? -index : index);
      // Only a colour whose top byte is 0xC2 gives group 420, without that byte: 0xC2FF8000 is
      // written as 0xFF8000.
      if (colour.has_rgb && (colour.rgb >> 24) == 0xC2) r.add_integer(420, colour.rgb & 0xFFFFFF);
      if (!colour.book.empty()) r.add_text(430, colour.book + "$" + colour.name);
      // The names are entered by the LTYPE case below, so linetypes must be decoded before the
      // layers that use them; otherwise the layer falls back to Continuous.
      auto lt = linetype_names_.find(linetype);
      r.add_text(6, lt == linetype_names_.end() ? std::string("Continuous") : lt->second);
      if (!plot) r.add_bool(290, false);
      if (r2000_plus()) r.add_integer(370, dwg_line_weight(weight_index));
      if (plot_style) r.add_handle(390, plot_style);
      if (material) r.add_handle(347, material);
      return true;
    }
    case 57: {  // LTYPE
      int32_t flags = 0;
      const std::string name = table_entry_name(flags);
      const std::string description = main_.tv();
      const double length = main_.bd();
      const int32_t alignment = main_.rc();
      const int32_t dashes = main_.rc();
      add_table_record_head(r, "AcDbLinetypeTableRecord", name, flags);
      r.add_text(3, description);
      r.add_integer(72, alignment);
      r.add_integer(73, dashes);
      r.add_real(40, length);
      struct Dash {
        double length, dx, dy, scale, rotation;
        int32_t shape, flags;
      };
      std::vector<Dash> list;
      bool texts = false;
      // Damaged data ends the loop early, so list can hold fewer dashes than group 73 states; the
      // output loop therefore goes by list.
      for (int32_t i = 0; i < dashes && !main_.damaged(); ++i) {
        Dash d{};
        d.length = main_.bd();
        // Read as unsigned because for a text dash this is an offset into the text area, which
        // must not turn negative.
        d.shape = uint16_t(main_.bs());
        d.dx = main_.rd();
        d.dy = main_.rd();
        d.scale = main_.bd();
        d.rotation = main_.bd();
        d.flags = main_.bs();
        texts |= (d.flags & 2) != 0;
        list.push_back(d);
      }
      // The texts of text dashes: a pile of zero-ended strings (UTF-16 from
      // 2007), each dash naming its text's offset as its shape number.
      std::string area;
      // Up to 2004 the 256-byte area is present even without texts; from 2007 its 512 bytes follow
      // only if some dash has flag 2, which is why the dashes are read first.
      if (version_ <= DwgVersion::r2004 || texts) {
        area.resize(version_ <= DwgVersion::r2004 ? 256 : 512);
        main_.bytes(reinterpret_cast<uint8_t*>(area.data()), area.size());
      }
      ref();  // the table
      for (const Dash& d : list) {
        const Handle style = ref();
        r.add_real(49, d.length);
        // Bit 8 (upright text) shows in DXF from 2018 only.
        r.add_integer(74, r2018_plus() ? d.flags : d.flags & 7);
        // A plain dash ends here with groups 49 and 74 alone. Its style handle has been read
        // already, so the next dash still gets its own.
        if (d.flags == 0) continue;
        std::string text;
        if (d.flags & 2) {
          // The offset counts bytes in either form. With an area of A, B, 0, C, D, 0 in single
          // bytes, offset 3 yields CD; an offset past the end yields an empty text.
          for (size_t at = size_t(d.shape); at < area.size(); at += r2007_plus() ? 2 : 1) {
            const uint32_t c = r2007_plus() && at + 1 < area.size() ? uint8_t(area[at]) | (uint8_t(area[at + 1]) << 8) : uint8_t(area[at]);
            if (c == 0) break;
            if (r2007_plus()) {
              const uint16_t unit = uint16_t(c);
              TextEncoder(f_.container.code_page()).append_utf16(text, &unit, 1);
            } else {
              text += char(c);
            }
          }
        }
        // A text dash's shape number was its text offset, which has no meaning in DXF, so 0 is
        // written instead.
        r.add_integer(75, (d.flags & 2) ? 0 : d.shape);
        if (style) r.add_handle(340, style);
        r.add_real(46, d.scale);
        r.add_real(50, d.rotation * kDegreesPerRadian);
        r.add_real(44, d.dx);
        r.add_real(45, d.dy);
        if (d.flags & 2) r.add_text(9, text);
      }
      linetype_names_[self_] = name;
      return true;
    }
    case 53: {  // STYLE
      int32_t flags = 0;
      const std::string name = table_entry_name(flags);
      if (main_.b()) flags |= 1;  // a shape file
      if (main_.b()) flags |= 4;  // vertical text
      // Declarators in one declaration are evaluated left to right, so height, width and oblique
      // angle are read in file order.
      const double height = main_.bd(), width = main_.bd(), oblique = main_.bd();
      const int32_t generation = main_.rc();
      const double last_height = main_.bd();
      const std::string font = main_.tv(), big_font = main_.tv();
      add_table_record_head(r, "AcDbTextStyleTableRecord", name, flags);
      r.add_real(40, height);
      r.add_real(41, width);
      r.add_real(50, oblique * kDegreesPerRadian);
      r.add_integer(71, generation);
      r.add_real(42, last_height);
      r.add_text(3, font);
      r.add_text(4, big_font);
      return true;
    }
    case 49: {  // BLOCK_HEADER
      int32_t flags = 0;
      const std::string name = table_entry_name(flags);
      if (main_.b()) flags |= 1;
      if (main_.b()) flags |= 2;
      if (main_.b()) flags |= 4;
      if (main_.b()) flags |= 8;
      if (r2000_plus()) x.unloaded = main_.b();
      int32_t owned = 0;
      // Blocks with flag 4 or 8, the external references, carry no list of owned entities; the
      // same test guards the first and last entity handles of older files below.
      if (r2004_plus() && !(flags & 12)) owned = main_.bl();
      const DwgVector3 base = main_.bd3();
      x.base = {base.x, base.y, base.z};
      x.xref_path = main_.tv();
      int32_t inserts = 0;
      if (r2000_plus()) {
        // One nonzero byte stands for each insert and a zero ends the run: 1, 1, 0 counts two. The
        // count is needed later to step over as many handles; the guard bounds the loop.
        for (int guard = 0; guard < 1 << 20 && main_.rc() != 0 && !main_.damaged(); ++guard) ++inserts;
        main_.tv();  // description
        const int32_t preview = main_.bl();
        if (!fits(preview, main_, 8)) return true;
        // Positions count bits, so the preview's byte count is multiplied by 8. The check above
        // keeps a bad count from moving the position.
        main_.set_position(main_.position() + uint64_t(preview) * 8);
      }
      int32_t units = 0;
      bool explodable = true, scalable = true;
      if (r2007_plus()) {
        units = main_.bs();
        explodable = main_.b();
        scalable = main_.rc() != 0;
      }
      ref();  // block control
      x.block_begin = ref();
      // Before 2004 a block names only its first and last entity; from 2004 each owned entity has
      // a handle, and owned stays 0 for older files.
      if (!r2004_plus() && !(flags & 12)) {
        x.first_entity = ref();
        x.last_entity = ref();
      }
      if (!fits(owned, handles_, 8)) return true;
      for (int32_t i = 0; i < owned; ++i) x.entries.push_back(ref());
      x.block_end = ref();
      // The insert handles are not kept, but they lie between the block's end and its layout.
      for (int32_t i = 0; i < inserts; ++i) ref();
      Handle layout = r2000_plus() ? ref() : 0;
      // The flags travel in x because group 70 of this record holds the insertion units, not the
      // block's flags.
      x.block_flags = flags;
      r.add_text(100, "AcDbSymbolTableRecord");
      r.add_text(100, "AcDbBlockTableRecord");
      r.add_text(2, name);
      if (layout) r.add_handle(340, layout);
      if (r2007_plus()) {
        r.add_integer(70, units);
        r.add_integer(280, explodable ? 1 : 0);
        r.add_integer(281, scalable ? 1 : 0);
      }
      return true;
    }
    case 69: dimension_style(r); return true;
    case 67: {  // APPID
      int32_t flags = 0;
      const std::string name = table_entry_name(flags);
      main_.rc();
      ref();  // external reference block
      add_table_record_head(r, "AcDbRegAppTableRecord", name, flags);
      return true;
    }
    case 4: {  // BLOCK: flags and base point come with its block header
      x.xref_path = main_.tv();  // the name (anonymous blocks numbered as in DXF)
      return true;
    }
    default: return false;
  }
}

}  // namespace dwgkit
