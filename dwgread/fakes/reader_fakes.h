#pragma once
// Fakes of the routines above the DWG/DXF reader (tests of dwgread/): each
// records its call in the log; scripted answers below.
#include <cstdint>
#include <string>
#include <vector>

struct ReaderFakes {
  std::vector<std::string> log;
  int32_t markup_import = 0;
  int32_t image_save_run = 0;
  int32_t print_run = 0;
  std::vector<std::string> views;      // names stored by STORE_VIEW
  std::vector<std::vector<double>> view_values;
  std::vector<std::string> status_texts;
  int32_t scaled_next = 500;           // index handed out by ADD_LTYPE_SCALED
  int32_t frozen_status = -1, pspace_status = -1;
  double linetype_scale = 0;
  int32_t next_engine_layer = 1;  // handed out by ADD_LAYER
  int32_t points_added = 0;       // by DXFIN_POINT0 and DXFIN_POINT
  int32_t frames_built = 0;       // by DXFIN_LWPOLYLINE
  // Mark-up settings.
  double markup_text_height = 2.5;
  double qa_symbol_size = 4.0;
  int32_t qa_pen = 5;
  // Mark-up and QA: the tags registered through MATCH_QA_NGA, the engine's
  // attribute names IGET_NEXT_TAG hands over, the QA tags read
  // (READ_QA_TAGS_FROM_DWG: name, default, read_qa_tag's result), the QA
  // number increment, the pages recorded.
  std::vector<std::string> qa_matched;
  std::vector<std::string> engine_tags;
  struct QaTag {
    std::string name, value;
    int32_t result = 0;
  };
  std::vector<QaTag> qa_tags;
  int32_t qa_increment = 0;
  int32_t qa_attrib_version = -1;  // set_qa_attrib_version
  int32_t pages = -1, page = -1;
  int32_t drawing_slot = 1;       // CURRENT_DRAWING
  // choose_folder: the file chosen ("" cancels) and the titles asked with.
  std::string chosen_file;
  std::vector<std::string> dialog_titles;
  std::vector<std::string> missing_images;  // add_missing_image
  int32_t help_context = 0;
  std::vector<double> point_xyz;  // x, y, z of each point DXFIN_POINT0 added
  int32_t curves_added = 0;       // entities numbered by DXFIN_CIR and DXFIN_SPLINE_EDGE
  std::vector<std::vector<double>> spline_edges;  // control points x, y, z of each spline edge
  // The lines built by DXFIN_LINE and the texts by DXFIN_TOLERANCE_TEXT, as
  // their builders take them.
  struct BuiltLine {
    double xyz[6] = {};
    int32_t pen = 0, linetype = 0;
  };
  std::vector<BuiltLine> lines;
  struct BuiltText {
    std::string text, font;
    double point[3] = {}, angle = 0, height = 0, width_factor = 0;
    int32_t pen = 0, linetype = 0;
  };
  std::vector<BuiltText> tolerance_texts;
  // The runs of multi-line texts that DXFIN_MTEXT and INSERT_MARKUP_TEXT
  // took: text, height, colour (staged), width factor, justification,
  // insertion and alignment points.
  struct TextRun {
    std::string text, font;  // font: the program font it was mapped to
    double height = 0, width_factor = 0;
    int32_t colour = 0, horizontal = 0, vertical = 0;
    double insertion[3] = {0, 0, 0}, alignment[3] = {0, 0, 0};
  };
  std::vector<TextRun> text_runs;
  int32_t markup_texts = 0;  // INSERT_MARKUP_TEXT calls
};
inline ReaderFakes reader_fakes;
