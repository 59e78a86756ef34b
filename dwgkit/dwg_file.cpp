#include "dwgkit/dwg_file.h"

namespace dwgkit {

int32_t dwg_line_weight(int64_t index) {
  static const int32_t weights[24] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                      53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  if (index >= 0 && index < 24) return weights[index];
  if (index == 29) return -1;
  if (index == 30) return -2;
  return -3;
}

namespace {

// Values the file header holds rather than the header section, and values
// stored in another form than DXF's.
void complete_header(const DwgContainer& c, DwgHeaderVars& vars) {
  auto add = [&](const char* name, DwgHeaderValue value) {
    vars.index[name] = vars.values.size();
    vars.values.emplace_back(name, std::move(value));
  };
  DwgHeaderValue tag;
  tag.kind = DwgHeaderValue::Kind::text;
  tag.text = c.tag();
  add("$ACADVER", tag);
  DwgHeaderValue maintenance;
  maintenance.integer = c.maintenance();
  add("$ACADMAINTVER", maintenance);
  DwgHeaderValue code_page;
  code_page.integer = c.code_page();
  add("$DWGCODEPAGE", code_page);
  if (const DwgHeaderValue* index = vars.find("$CELWEIGHT_INDEX")) {
    DwgHeaderValue weight;
    weight.integer = dwg_line_weight(index->integer);
    add("$CELWEIGHT", weight);
  }
  // DWG keeps the creation and update dates in universal time only, and no
  // time zone to make local ones from.
  for (const auto& [local, universal] : {std::pair{"$TDCREATE", "$TDUCREATE"}, std::pair{"$TDUPDATE", "$TDUUPDATE"}}) {
    if (const DwgHeaderValue* date = vars.find(local)) add(universal, *date);
  }
}

}  // namespace

bool read_dwg_file(std::vector<uint8_t> bytes, DwgFile& file) {
  DwgLog& log = file.log;
  if (!file.container.open(std::move(bytes), log)) return false;
  const DwgContainer& c = file.container;
  if (!decode_dwg_header(c.section("AcDb:Header"), c.version(), c.maintenance(), c.code_page(), file.header, log))
    return false;
  complete_header(c, file.header);
  decode_dwg_classes(c.section("AcDb:Classes"), c.version(), c.maintenance(), c.code_page(), file.classes, log);
  return decode_dwg_object_map(c.section("AcDb:Handles"), c.section("AcDb:AcDbObjects"), c.version(), file.objects,
                               log);
}

}  // namespace dwgkit
