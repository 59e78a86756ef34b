// DWG table records of views and coordinate systems, as DXF writes them:
// UCS, VIEW and VPORT.
#include "dwgkit/dwg_object_decoder.h"

namespace dwgkit {

// What VIEW and VPORT share: the view's size, centre, target, direction,
// twist, lens and clipping, its mode bits (perspective, front clip, back
// clip, front clip at the eye: DXF 71 with 1, 2, 4 and 16 for a front clip
// not at the eye) and render mode; the lighting (2007 on) is read past.
DwgObjectDecoder::ViewData DwgObjectDecoder::view_data() {
  // The reads follow the order in which the file stores the fields, and each one moves main_ on,
  // so none can be moved or left out without shifting every later value.
  ViewData v;
  v.height = main_.bd();
  v.width = main_.bd();
  main_.rd2(v.cx, v.cy);
  v.target = point3();
  v.direction = point3();
  v.twist = main_.bd();
  v.lens = main_.bd();
  v.front = main_.bd();
  v.back = main_.bd();
  if (main_.b()) v.mode |= 1;
  if (main_.b()) v.mode |= 2;
  if (main_.b()) v.mode |= 4;
  // This bit is stored the other way round from the three before it: a clear bit sets 16. A view
  // with perspective on and the other three bits clear gets 1 + 16 = 17.
  if (!main_.b()) v.mode |= 16;
  if (r2000_plus()) v.render = main_.rc();
  // Nothing is kept from the lighting, but callers go on reading from main_ right after this, so
  // it has to be consumed here.
  if (r2007_plus()) skip_lighting();
  return v;
}

// The default lighting of a view or viewport (2007 on): on, kind,
// brightness, contrast, ambient colour.
void DwgObjectDecoder::skip_lighting() {
  main_.b();
  main_.rc();
  main_.bd();
  main_.bd();
  main_.cmc();
}

// Decodes one table record by its type number. Each case first reads all its fields in stored
// order, with version checks deciding which are present, and only then adds the groups to r in
// DXF's order, which differs. A type not handled here returns false before anything is read or
// added.
bool DwgObjectDecoder::view_table_record(Record& r, DwgDecoded& x) {
  switch (x.type) {
    case 63: {  // UCS
      int32_t flags = 0;
      const std::string name = table_entry_name(flags);
      const Point3 origin = point3(), x_axis = point3(), y_axis = point3();
      // Before R2000 these keep their zeros, and groups 79 and 146 are still written with them.
      double elevation = 0;
      int32_t ortho_view = 0, ortho = 0;
      if (r2000_plus()) {
        elevation = main_.bd();
        ortho_view = main_.bs();
        ortho = main_.bs();
      }
      // References come in a fixed sequence, so one that is not wanted is still taken to reach
      // those after it.
      ref();  // the table
      Handle base = 0;
      if (r2000_plus()) {
        base = ref();
        ref();  // named UCS
      }
      add_table_record_head(r, "AcDbUCSTableRecord", name, flags);
      add_point(r, 10, origin);
      add_point(r, 11, x_axis);
      add_point(r, 12, y_axis);
      r.add_integer(79, ortho_view);
      r.add_real(146, elevation);
      // A zero handle means no base UCS, and the group is left out.
      if (base) r.add_handle(346, base);
      if (ortho != 0) r.add_integer(71, ortho);
      return true;
    }
    case 61: {  // VIEW
      int32_t flags = 0;
      const std::string name = table_entry_name(flags);
      const ViewData v = view_data();
      // This bit lies after the view data but belongs in the flags that table_entry_name began, so
      // it must be merged before add_table_record_head writes them.
      if (main_.b()) flags |= 1;  // a paper-space view
      bool with_ucs = false;
      Point3 origin, x_axis, y_axis;
      double elevation = 0;
      int32_t ortho = 0;
      if (r2000_plus()) {
        with_ucs = main_.b();
        // The UCS fields are stored only when the bit is set. The same bit decides below whether
        // the two UCS handles are read and whether groups 110 to 146 are written.
        if (with_ucs) {
          origin = point3();
          x_axis = point3();
          y_axis = point3();
          elevation = main_.bd();
          ortho = main_.bs();
        }
      }
      ref();  // the table
      bool plottable = false;
      if (r2007_plus()) {
        plottable = main_.b();
        ref();
        ref();
        ref();
      }
      Handle ucs = 0, named_ucs = 0;
      if (r2000_plus() && with_ucs) {
        // The order here is UCS, then named UCS; VPORT below stores its pair the other way round.
        ucs = ref();
        named_ucs = ref();
      }
      add_table_record_head(r, "AcDbViewTableRecord", name, flags);
      r.add_real(40, v.height);
      r.add_point(10, v.cx, v.cy, 0, false);
      r.add_real(41, v.width);
      add_point(r, 11, v.direction);
      add_point(r, 12, v.target);
      r.add_real(42, v.lens);
      r.add_real(43, v.front);
      r.add_real(44, v.back);
      add_angle(r, 50, v.twist);
      r.add_integer(71, v.mode);
      r.add_integer(281, v.render);
      r.add_integer(72, with_ucs ? 1 : 0);
      if (r2007_plus()) r.add_integer(73, plottable ? 1 : 0);
      if (with_ucs) {
        add_point(r, 110, origin);
        add_point(r, 111, x_axis);
        add_point(r, 112, y_axis);
        r.add_integer(79, ortho);
        r.add_real(146, elevation);
        if (named_ucs) r.add_handle(345, named_ucs);
        if (ucs) r.add_handle(346, ucs);
      }
      return true;
    }
    case 65: {  // VPORT
      int32_t flags = 0;
      const std::string name = table_entry_name(flags);
      const ViewData v = view_data();
      // A copy, because VPORT adds a bit of its own to the shared mode: perspective (1) with UCS
      // follows (8) and the front clip at the eye gives 9.
      int32_t mode = v.mode;
      double llx = 0, lly = 0, urx = 0, ury = 0;
      main_.rd2(llx, lly);
      main_.rd2(urx, ury);
      if (main_.b()) mode |= 8;  // UCS follows
      const int32_t zoom = main_.bs();
      const bool fast_zoom = main_.b();
      int32_t icon = 0;
      // Two separate bits make one value from 0 to 3 for group 74.
      if (main_.b()) icon |= 1;
      if (main_.b()) icon |= 2;
      const bool grid = main_.b();
      double gx = 0, gy = 0;
      main_.rd2(gx, gy);
      const bool snap = main_.b();
      const bool snap_style = main_.b();
      const int32_t isopair = main_.bs();
      const double snap_angle = main_.bd();
      double bx = 0, by = 0, sx = 0, sy = 0;
      main_.rd2(bx, by);
      main_.rd2(sx, sy);
      bool ucs_per_viewport = false;
      Point3 origin, x_axis, y_axis;
      double elevation = 0;
      int32_t ortho = 0;
      // Unlike VIEW, the UCS fields are present in every record from R2000 on; ucs_per_viewport is
      // only passed on as group 65 and gates neither the reads nor the writes.
      if (r2000_plus()) {
        main_.b();
        ucs_per_viewport = main_.b();
        origin = point3();
        x_axis = point3();
        y_axis = point3();
        elevation = main_.bd();
        ortho = main_.bs();
      }
      int32_t grid_flags = 0, minor = 0;
      if (r2007_plus()) {
        grid_flags = main_.bs();
        minor = main_.bs();
      }
      ref();  // the table
      if (r2007_plus()) {
        ref();
        ref();
        ref();
      }
      Handle named_ucs = 0, base_ucs = 0;
      if (r2000_plus()) {
        // Named UCS first, then base: swapping these two reads would exchange groups 345 and 346.
        named_ucs = ref();
        base_ucs = ref();
      }
      add_table_record_head(r, "AcDbViewportTableRecord", name, flags);
      r.add_point(10, llx, lly, 0, false);
      r.add_point(11, urx, ury, 0, false);
      r.add_point(12, v.cx, v.cy, 0, false);
      r.add_point(13, bx, by, 0, false);
      r.add_point(14, sx, sy, 0, false);
      r.add_point(15, gx, gy, 0, false);
      add_point(r, 16, v.direction);
      add_point(r, 17, v.target);
      r.add_real(40, v.height);
      // DXF wants a ratio where the record stores a width: width 16 and height 10 give 1.6. A zero
      // height gives 0 instead of a division by zero.
      r.add_real(41, v.height != 0 ? v.width / v.height : 0);  // aspect ratio
      r.add_real(42, v.lens);
      r.add_real(43, v.front);
      r.add_real(44, v.back);
      add_angle(r, 50, snap_angle);
      add_angle(r, 51, v.twist);
      r.add_integer(71, mode);
      r.add_integer(72, zoom);
      r.add_integer(73, fast_zoom ? 1 : 0);
      r.add_integer(74, icon);
      // Snap goes out before grid, though the grid bit was read first.
      r.add_integer(75, snap ? 1 : 0);
      r.add_integer(76, grid ? 1 : 0);
      r.add_integer(77, snap_style ? 1 : 0);
      r.add_integer(78, isopair);
      r.add_integer(281, v.render);
      r.add_integer(65, ucs_per_viewport ? 1 : 0);
      if (r2000_plus()) {
        add_point(r, 110, origin);
        add_point(r, 111, x_axis);
        add_point(r, 112, y_axis);
        r.add_integer(79, ortho);
        r.add_real(146, elevation);
        if (named_ucs) r.add_handle(345, named_ucs);
        if (base_ucs) r.add_handle(346, base_ucs);
      }
      if (r2007_plus()) {
        r.add_integer(60, grid_flags);
        r.add_integer(61, minor);
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace dwgkit
