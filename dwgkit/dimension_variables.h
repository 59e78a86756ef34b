#pragma once
// The dimension variables, listed once: each one's name, the group code a
// DIMSTYLE record keeps it under (0: the header alone has it), how it is
// stored and the value a new drawing gives it. A new drawing's header gives
// them in the table's order; the DWG header and DIMSTYLE writers keep their
// own orders as lists of names, each found in the table when the program is
// compiled.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace dwgkit {

enum class DimType : uint8_t {
  Real,       // header group 40
  Flag,       // 0 or 1, header group 70
  Short,      // header group 70
  Colour,     // a colour number, header group 70
  Text,       // header group 1
  TextStyle,  // a text style's name, header group 7 (DIMSTYLE keeps its handle)
  DimStyle,   // the current dimension style's name, header group 2
};

struct DimensionVariable {
  const char* name;
  int16_t style_code;
  DimType type;
  double number = 0;           // the default of a number
  const char* text = nullptr;  // the default of a text or a name
};

inline constexpr DimensionVariable kDimensionVariables[] = {
    {"$DIMSCALE", 40, DimType::Real, 1}, {"$DIMASZ", 41, DimType::Real, 2.5}, {"$DIMEXO", 42, DimType::Real, 0.625},
    {"$DIMDLI", 43, DimType::Real, 3.75}, {"$DIMEXE", 44, DimType::Real, 1.25}, {"$DIMRND", 45, DimType::Real, 0},
    {"$DIMDLE", 46, DimType::Real, 0}, {"$DIMTP", 47, DimType::Real, 0}, {"$DIMTM", 48, DimType::Real, 0},
    {"$DIMTXT", 140, DimType::Real, 2.5}, {"$DIMCEN", 141, DimType::Real, 2.5}, {"$DIMTSZ", 142, DimType::Real, 0},
    {"$DIMTOL", 71, DimType::Flag, 0}, {"$DIMLIM", 72, DimType::Flag, 0}, {"$DIMTIH", 73, DimType::Flag, 0},
    {"$DIMTOH", 74, DimType::Flag, 0}, {"$DIMSE1", 75, DimType::Flag, 0}, {"$DIMSE2", 76, DimType::Flag, 0},
    {"$DIMTAD", 77, DimType::Short, 1}, {"$DIMZIN", 78, DimType::Short, 8}, {"$DIMBLK", 342, DimType::Text, 0, ""},
    {"$DIMASO", 0, DimType::Flag, 1}, {"$DIMSHO", 0, DimType::Flag, 1}, {"$DIMPOST", 3, DimType::Text, 0, ""},
    {"$DIMAPOST", 4, DimType::Text, 0, ""}, {"$DIMALT", 170, DimType::Flag, 0}, {"$DIMALTD", 171, DimType::Short, 3},
    {"$DIMALTF", 143, DimType::Real, 0.03937007874}, {"$DIMLFAC", 144, DimType::Real, 1},
    {"$DIMTOFL", 172, DimType::Flag, 1}, {"$DIMTVP", 145, DimType::Real, 0}, {"$DIMTIX", 174, DimType::Flag, 0},
    {"$DIMSOXD", 175, DimType::Flag, 0}, {"$DIMSAH", 173, DimType::Flag, 0}, {"$DIMBLK1", 343, DimType::Text, 0, ""},
    {"$DIMBLK2", 344, DimType::Text, 0, ""}, {"$DIMSTYLE", 0, DimType::DimStyle, 0, "Standard"},
    {"$DIMCLRD", 176, DimType::Colour, 0}, {"$DIMCLRE", 177, DimType::Colour, 0},
    {"$DIMCLRT", 178, DimType::Colour, 0}, {"$DIMTFAC", 146, DimType::Real, 1},
    {"$DIMGAP", 147, DimType::Real, 0.625}, {"$DIMJUST", 280, DimType::Short, 0}, {"$DIMSD1", 281, DimType::Flag, 0},
    {"$DIMSD2", 282, DimType::Flag, 0}, {"$DIMTOLJ", 283, DimType::Short, 0}, {"$DIMTZIN", 284, DimType::Short, 8},
    {"$DIMALTZ", 285, DimType::Short, 0}, {"$DIMALTTZ", 286, DimType::Short, 0}, {"$DIMUPT", 288, DimType::Flag, 0},
    {"$DIMDEC", 271, DimType::Short, 2}, {"$DIMTDEC", 272, DimType::Short, 2}, {"$DIMALTU", 273, DimType::Short, 2},
    {"$DIMALTTD", 274, DimType::Short, 3}, {"$DIMTXSTY", 340, DimType::TextStyle, 0, "Standard"},
    {"$DIMAUNIT", 275, DimType::Short, 0}, {"$DIMADEC", 179, DimType::Short, 0},
    {"$DIMALTRND", 148, DimType::Real, 0}, {"$DIMAZIN", 79, DimType::Short, 0}, {"$DIMDSEP", 278, DimType::Short, 44},
    {"$DIMATFIT", 289, DimType::Short, 3}, {"$DIMFRAC", 276, DimType::Short, 0},
    {"$DIMLDRBLK", 341, DimType::Text, 0, ""}, {"$DIMLUNIT", 277, DimType::Short, 2},
    {"$DIMLWD", 371, DimType::Short, -2}, {"$DIMLWE", 372, DimType::Short, -2}, {"$DIMTMOVE", 279, DimType::Short, 0},
};

// The place of the named variable in the table, -1 when it has none.
constexpr int dimension_variable_index(std::string_view name) {
  for (int i = 0; i < int(std::size(kDimensionVariables)); ++i)
    if (name == kDimensionVariables[i].name) return i;
  return -1;
}

// The table's entry of the named variable, which it must have: a name it
// lacks stops the compiling of a constant initialised by it.
constexpr const DimensionVariable* find_dimension_variable(std::string_view name) {
  const int i = dimension_variable_index(name);
  if (i < 0) throw "a dimension variable the table lacks";
  return &kDimensionVariables[i];
}

// The entries of the named variables, in their order.
template <size_t N>
constexpr std::array<const DimensionVariable*, N> dimension_variables(const char* const (&names)[N]) {
  std::array<const DimensionVariable*, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = find_dimension_variable(names[i]);
  return out;
}

// The variables of a DIMSTYLE record in the order a 2000 file stores them
// (the record's text style and blocks follow as handles). The file's header
// stores the same variables in the same order, but for DIMPOST and DIMAPOST,
// which it gives earlier, and the text style's and blocks' handles before
// DIMLWD and DIMLWE.
inline constexpr auto kDimStyleVariables2000 = dimension_variables({
    "$DIMPOST", "$DIMAPOST", "$DIMSCALE", "$DIMASZ", "$DIMEXO", "$DIMDLI", "$DIMEXE", "$DIMRND", "$DIMDLE", "$DIMTP",
    "$DIMTM", "$DIMTOL", "$DIMLIM", "$DIMTIH", "$DIMTOH", "$DIMSE1", "$DIMSE2", "$DIMTAD", "$DIMZIN", "$DIMAZIN",
    "$DIMTXT", "$DIMCEN", "$DIMTSZ", "$DIMALTF", "$DIMLFAC", "$DIMTVP", "$DIMTFAC", "$DIMGAP", "$DIMALTRND",
    "$DIMALT", "$DIMALTD", "$DIMTOFL", "$DIMSAH", "$DIMTIX", "$DIMSOXD", "$DIMCLRD", "$DIMCLRE", "$DIMCLRT",
    "$DIMADEC", "$DIMDEC", "$DIMTDEC", "$DIMALTU", "$DIMALTTD", "$DIMAUNIT", "$DIMFRAC", "$DIMLUNIT", "$DIMDSEP",
    "$DIMTMOVE", "$DIMJUST", "$DIMSD1", "$DIMSD2", "$DIMTOLJ", "$DIMTZIN", "$DIMALTZ", "$DIMALTTZ", "$DIMUPT",
    "$DIMATFIT", "$DIMLWD", "$DIMLWE"
});

}  // namespace dwgkit
