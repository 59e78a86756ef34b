#pragma once
// ESRI shapefiles: read through shapelib and written as a DXF drawing into
// the work folder, which the import then reads like any drawing, keeping the
// shape type for the drawing. The attributes of the .dbf file travel as the
// shapefile converter's extended data ("FIELD=value" texts).
#include <cstdint>
#include <string>

// Statuses of the conversion: 0 done; a file that is not an ESRI shapefile
// (an AutoCAD shape-font source, say) gives -8, a shapefile that cannot be
// read -41, a shape type the program does not know -43; a drawing that
// cannot be written -50.
inline constexpr int32_t kShpNotEsri = -8, kShpUnreadable = -41, kShpUnknownType = -43, kShpCannotWrite = -50;

// The shape type of a shapefile (its header's ESRI code) into type: 0, or
// one of the statuses above.
int32_t info_shapefile(const std::string& path, int32_t& type);
// The option key of "shp trans" of the main ini for a shape type: "PT" for
// points and multipoints, "LIN" for polylines, "POL" for polygons and
// multipatches; any other type "PT".
const char* shapefile_option_key(int32_t type);
// 1 when type > 0 and its option key is "PT".
int32_t is_point_shapefile_type(int32_t type);
// The position of a shape type in the list 1, 3, 5, 8, 11, 13, 15, 18, 21,
// 23, 25, 28, 31 (1 to 13), else 0.
int32_t shape_type_index(int32_t type);
// The shape type of the last conversion.
int32_t get_shapefile_type();

// A name as a layer name the drawing formats accept: the characters they
// reserve become "_", at most 255 characters, "0" for an empty name.
std::string shapefile_layer_name(std::string name);

// The shapefile at source as DXF text in out (the options as below; the
// layer default_layer unless they name one), with the number of damaged
// records left out in skipped. 0 or a status.
int32_t shapefile_dxf_text(const std::string& source, const std::string& options, const std::string& default_layer,
                           std::string& out, int32_t& skipped);

// Writes the shapefile at source as a DXF drawing at target. Options (words
// of the "shp trans" key): "/LAYER=name" puts the entities on that layer
// (default: the shapefile's name), "/NOATTRIBS" leaves the .dbf attributes
// out. 0 or a status.
int32_t write_shapefile_dxf(const std::string& source, const std::string& options, const std::string& target);

// The conversion as the open by file type asks for it: the shape type is
// kept for the drawing, the options of its key are read, and path becomes
// the converted drawing's path. 0, or the status after a message box.
int32_t shapefile_to_dwg(std::string& path);
