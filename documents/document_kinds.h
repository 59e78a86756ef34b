#pragma once
// What kind of document the engine holds (raster image, PDF page, plot file,
// converted shapefile or DWF, point file, or an ordinary DWG/DXF drawing) and
// the small questions the display, print and frame code ask about it. The
// flags that the drawing files carry live in the viewer header (XJVWHD); the
// rest are kept here.
#include <cstdint>

// Document state that the drawing files do not carry.
struct DocumentState {
  int32_t imported_layout = 0;   // the drawing was saved with a paper-space layout current (one-shot)
  int32_t shapefile_origin = 0;  // converted by the shapefile converter
  int32_t model_space_layer = 0; // index of layer "_MODEL_SPACE", 0 until found
  int32_t converter_type = 0;    // geometry type the shapefile converter reported last
};
extern DocumentState document_state;

// Start-up: the 1:1 image zoom and the Find Text search off.
void INIT_VIEWER_VARS();
// Each clearing of the drawing: every document-kind flag but the world file
// and the mark-up layers back to 0; the paper-space button follows.
void CLR_VIEWER_VARS();
// flag 1: the document is a raster image (the mark-up, dimension and QA pens
// are applied again); any other value does nothing.
void FLAG_AS_BITMAP(int32_t& flag);

int32_t INQ_HAS_BASE_BITMAP();
int32_t IS_PLOT_FILE();
int32_t IHAS_WORLD_FILE();
int32_t INQ_HAS_MARKUP_LAYERS();
// 1 for a raster image or a PDF document (the light-raster question is the
// same); the vector question is its opposite.
int32_t IS_RASTER_DOCUMENT();
int32_t IS_LIGHT_RASTER_DOC();
int32_t IS_VECTOR_DOCUMENT();
// 1 for a drawing read directly from DWG or DXF: no shapefile type above 0
// and none of PDF, plot file, raster, DWF and point file.
int32_t IS_DXFDWG_FILE();

void SET_WORLD_FILE(int32_t& flag);
// flag 1 takes the type the shapefile converter reported, -1 stores -1,
// anything else 0.
void SET_SHAPEFILE_TYPE(int32_t& flag);
// The shapefile converter reports the geometry type of what it converted.
void set_converter_shapefile_type(int32_t type);
// 1 when the stored shapefile type is one of points (point, multipoint and
// their Z and M forms); the stored type itself.
int32_t IS_POINTS_SHAPEFILE();
int32_t shapefile_type();
// Marks the drawing as converted by the shapefile converter.
void FLAG_MOSK();

// 1 once after the read of a drawing saved on a layout, while paper space
// is shown; the flag is cleared by the answer.
int32_t IS_ACAD_LAYOUT();
// What IS_ACAD_LAYOUT would answer, the flag left as it is.
int32_t acad_layout_pending();
// flag: 1 while a 3-D view transform is in force.
void INQ_MTRANQ(int32_t& flag);

// ---- raster inquiries ----
// 1 when the drawing is one raster image and nothing else.
int32_t IS_SINGLE_BITMAP();
// flag: 1 when symbol 1 is the only symbol and a raster image.
void INQ_IS_RASTER_DRAWING(int32_t& flag);
// The base image of a raster document: its symbol (0 when none) and page.
void GET_BASE_BITMAP(int32_t& symbol, int32_t& page);
// The symbol number GET_BASE_BITMAP found last (kept for the print code).
int32_t base_bitmap_symbol();
// The base image's insertion point, size (millimetres), pixel size and
// resolution (dots per inch); all 0 when the document has no base image.
void GET_BASE_BITMAP_SIZE(double& x, double& y, double& width, double& height, int32_t& pixel_width,
                          int32_t& pixel_height, int32_t& dpi);
// The image handle stored in symbol n; when the image's file is found its
// path goes to string slot 1 and the stored handle is cleared, so that the
// image is loaded anew.
void GET_BM_NAME_AND_HANDLE(int32_t& n, int32_t& handle);
