// DWG objects outside the tables, as DXF writes them (MLINESTYLE so far;
// other kinds are listed with their kind and common data).
#include "dwgkit/dwg_object_decoder.h"

namespace dwgkit {

bool DwgObjectDecoder::other_object(Record& r, DwgDecoded&) {
  switch (r.kind) {
    case Kind::MLineStyle: {
      const std::string name = main_.tv();
      const std::string description = main_.tv();
      const int32_t stored = main_.bs();
      // DWG and DXF number some of the style's flags differently.
      static const int32_t swaps[][2] = {{1, 2}, {2, 1}, {16, 16}, {32, 64}, {64, 32}, {256, 256}, {512, 1024}, {1024, 512}};
      int32_t flags = 0;
      for (const auto& s : swaps)
        if (stored & s[0]) flags |= s[1];
      const DwgColor fill = main_.cmc();
      const double start = main_.bd(), end = main_.bd();
      const int32_t lines = main_.rc();
      r.add_text(100, "AcDbMlineStyle");
      r.add_text(2, name);
      r.add_integer(70, flags);
      r.add_text(3, description);
      r.add_integer(62, fill.index);
      add_angle(r, 51, start);
      add_angle(r, 52, end);
      r.add_integer(71, lines);
      for (int32_t i = 0; i < lines && !main_.damaged(); ++i) {
        r.add_real(49, main_.bd());
        r.add_integer(62, main_.cmc().index);
        if (r2018_plus())
          add_name(r, 6, ref());
        else
          main_.bs();  // the line type by its index in the table
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace dwgkit
