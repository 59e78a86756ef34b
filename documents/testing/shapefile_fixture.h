#pragma once
// Writes small ESRI shapefiles (.shp, .shx and a .dbf with one text field
// "NAME") for tests: each shape is a list of parts, each part a list of
// (x, y, z) vertices.
#include <shapefil.h>

#include <array>
#include <string>
#include <vector>

using ShapeParts = std::vector<std::vector<std::array<double, 3>>>;

inline bool write_shapefile_fixture(const std::string& path, int type, const std::vector<ShapeParts>& shapes,
                                    const std::vector<std::string>& names = {}) {
  SHPHandle shp = SHPCreate(path.c_str(), type);
  if (shp == nullptr) return false;
  bool ok = true;
  for (const ShapeParts& parts : shapes) {
    std::vector<int> starts;
    std::vector<double> x, y, z;
    for (const auto& part : parts) {
      starts.push_back(int(x.size()));
      for (const auto& v : part) {
        x.push_back(v[0]);
        y.push_back(v[1]);
        z.push_back(v[2]);
      }
    }
    SHPObject* o = SHPCreateObject(type, -1, int(starts.size()), starts.data(), nullptr, int(x.size()), x.data(),
                                   y.data(), z.data(), nullptr);
    ok = ok && o != nullptr && SHPWriteObject(shp, -1, o) >= 0;
    if (o) SHPDestroyObject(o);
  }
  SHPClose(shp);
  if (names.empty() || !ok) return ok;
  DBFHandle dbf = DBFCreate(path.c_str());
  if (dbf == nullptr) return false;
  ok = DBFAddField(dbf, "NAME", FTString, 40, 0) == 0;
  for (size_t i = 0; ok && i < names.size(); ++i) ok = DBFWriteStringAttribute(dbf, int(i), 0, names[i].c_str()) != 0;
  DBFClose(dbf);
  return ok;
}
