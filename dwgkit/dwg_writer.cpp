// Saving a drawing as an AutoCAD 2000 DWG file: checked as for DXF, every
// record encoded (a kind the DWG form does not write refuses the save before
// anything is written), the file laid out in memory and saved through a
// temporary file renamed over the target.
#include "dwgkit/dwg_section_writer.h"
#include "dwgkit/file_save.h"

namespace dwgkit {

WriteStatus save_dwg(const Drawing& d, const std::string& path) {
  WriteStatus checked = check_for_writing(d);
  if (!checked.ok()) return checked;
  std::vector<std::pair<uint64_t, std::vector<uint8_t>>> objects;
  WriteStatus encoded = dwg_objects(d, objects);
  if (!encoded.ok()) return encoded;
  const std::vector<uint8_t> file = assemble_dwg(header_section(d), classes_section(d.classes), objects);
  return save_file(path, [&](FileSink& out) {
    out.put(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  });
}

}  // namespace dwgkit
