#pragma once
// The encoder of an AutoCAD 2000 DWG file's objects (inside the kit only):
// one record at a time into an object's bytes, its fields in the order the
// kit's decoder reads them, its handles in the handle stream after the data.
// Tables and objects are encoded in dwg_object_writer.cpp, entities in
// dwg_entity_writer.cpp.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "dwgkit/drawing.h"
#include "dwgkit/dwg_bit_writer.h"
#include "dwgkit/text_utils.h"

namespace dwgkit {

inline constexpr double kRadiansPerDegree = 0.017453292519943295;

// Handle reference codes of the format.
enum DwgRefCode : uint8_t { kSoftOwner = 2, kHardOwner = 3, kSoftPointer = 4, kHardPointer = 5 };

// Where an entity stands in its list: its entity mode (0 its owner named, 1
// paper space, 2 model space), its neighbours, and for a POLYLINE or an
// INSERT its first and last sub-entity and its SEQEND.
struct DwgEntityPlace {
  uint8_t mode = 0;
  Handle prev = 0, next = 0;
  Handle first_child = 0, last_child = 0, seqend = 0;
};

class DwgObjectEncoder {
 public:
  explicit DwgObjectEncoder(const Drawing& d) : d_(d) {}

  // One record as an object's bytes (type, bit size, handle, data, handles).
  std::vector<uint8_t> encode(const Record& r, int16_t type);
  std::vector<uint8_t> encode_control(const Record& r, TableKind t, int16_t type);
  std::vector<uint8_t> encode_block_header(const Record& r, const Block* block);
  std::vector<uint8_t> encode_block_entity(const Record& r, const Block& block);
  // An entity of a list; empty when the DWG form does not write its kind.
  std::vector<uint8_t> encode_entity(const Record& r, const DwgEntityPlace& place);

  int16_t class_type(std::string_view dxf_name) const {
    for (size_t i = 0; i < d_.classes.size(); ++i)
      if (equal_ignore_case(d_.classes[i].dxf_name, dxf_name))
        return int16_t(d_.classes[i].number >= 500 ? d_.classes[i].number : int32_t(500 + i));
    return 0;
  }

 private:
  const Drawing& d_;
  DwgBitWriter w_;
  std::vector<std::pair<uint8_t, Handle>> refs_;
  uint64_t size_at_ = 0;

  void ref(uint8_t code, Handle h) { refs_.emplace_back(code, h); }
  void begin(const Record& r, int16_t type);
  std::vector<uint8_t> end();
  void extended_data(const Record& r);
  void common_object(const Record& r);
  void common_entity(const Record& r, const DwgEntityPlace& place);
  void entry_name(const Record& r);
  Handle linetype_named(std::string_view name) const {
    const Record* lt = d_.find_by_name(TableKind::LType, name);
    return lt ? lt->handle : 0;
  }
  void point3(const Point3& p) { w_.bd3({p.x, p.y, p.z}); }
  void control(TableKind t);
  void block_header(const Record& r, const Block* block);
  void angle(double degrees) { w_.bd(degrees * kRadiansPerDegree); }

  void layer(const Record& r);
  void linetype(const Record& r);
  void style(const Record& r);
  void appid(const Record& r);
  void dimstyle(const Record& r);
  void vport(const Record& r);
  void view(const Record& r);
  void ucs(const Record& r);
  void view_data(const Record& r, double width, int16_t target, int16_t direction, int16_t twist);
  void dictionary(const Record& r, bool with_default);
  void mline_style(const Record& r);
  void layout(const Record& r);
  // The record's own data (after the common data); false for kinds not written.
  bool body(const Record& r);

  // Entities (dwg_entity_writer.cpp): the type of an entity kind (0 for
  // kinds not written) and its own data.
  int16_t entity_type(const Record& r) const;
  void entity_body(const Record& r, const DwgEntityPlace& place);
  void text_common(const Record& r, int16_t vertical_code);
  void polyline(const Record& r, const DwgEntityPlace& place);
  void vertex(const Record& r);
  void lwpolyline(const Record& r);
  void insert(const Record& r, const DwgEntityPlace& place);
  void attrib(const Record& r);
  void hatch(const Record& r);
  Handle style_named(std::string_view name) const {
    const Record* s = d_.find_by_name(TableKind::Style, name);
    return s ? s->handle : 0;
  }
};
}  // namespace dwgkit
