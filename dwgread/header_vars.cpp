// The drawing's header values for the import, and the marks the other
// readers consult.
#include <cmath>

#include "dwgkit/plot_styles.h"
#include "dwgread/dxf_version.h"
#include "dwgread/field_expressions.h"
#include "dwgread/kit_session.h"
#include "dwgread/staged_entities.h"
#include "dwgread/reader_file_names.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/upcalls.h"
#include "dwgread/viewer_data_format.h"
#include "runtime/file_tests.h"
#include "runtime/folders.h"
#include "runtime/ini.h"
#include "runtime/path_names.h"
#include "runtime/trace.h"

// Copies the header values of the loaded drawing into the caller's outputs and into one shared
// record, drawing_marks, which outlives the call. read_header_vars does the main pass: it sets
// defaults, overwrites them from the header, then passes some values on to the reader settings and
// to other modules. Near its end it resolves the plot style, which can also rewrite widths in the
// shared pen_map. get_header_point depends on that pass, since it only hands back the origin
// stored there.
DrawingMarks drawing_marks;

namespace {

// The tolerance applies to each axis separately and includes its bound, so points 0.00005 apart in
// both x and y count as the same.
bool same_2d(double ax, double ay, double bx, double by) {
  return std::fabs(ax - bx) <= 0.0001 && std::fabs(ay - by) <= 0.0001;
}

// The plot-style table named by the drawing: looked for beside the drawing;
// its line weights replace the widths of the colour-to-pen map when the
// preference UseStyleSheet is on.
void find_plot_style(const std::string& name) {
  drawing_marks.plot_style.clear();
  if (name.empty()) return;
  std::string file = name;
  // Backslashes become slashes first, so that a stored Windows path can be split and only its last
  // part is looked up beside the drawing.
  for (char& c : file)
    if (c == '\\') c = '/';
  const std::string beside = folder_of(dxf_file_name) + get_name_ext(file);
  std::string found = find_real_case(beside);
  if (found.empty() || !file_exists(found)) return;
  // Recorded before the preference is read, so the path stays known even when the style sheet is
  // switched off or fails to load; plot_style_loaded tells whether the table was really read.
  drawing_marks.plot_style = found;
  int32_t use = 0;
  if (!user_ini_path().empty()) {
    ini_set_file(user_ini_path().c_str());
    ini_set_section("Prefs");
    use = ini_get_int("UseStyleSheet", 0);
  }
  if (use == 0) return;
  dwgkit::PlotStyleTable table;
  std::string error;
  if (!dwgkit::load_plot_style_table(found, table, error)) {
    ctrace_printf("plot style %s: %s\n", found.c_str(), error.c_str());
    return;
  }
  drawing_marks.plot_style_loaded = 1;
  for (int32_t c = 1; c <= 255; ++c) {
    // Colours without a positive line weight index keep the width pen_map already holds.
    if (table.lineweight_index[c] <= 0) continue;
    // Widths are in hundredths of a millimetre. The added 0.1 guards the truncation: a product of
    // 28.9999 for 0.29 mm still gives 29, and 0.25 mm gives 25.
    const int32_t width = int32_t(table.lineweight_mm[c] * 100 + 0.1);
    if (width > 0) pen_map[c].width = int16_t(width);
  }
}

}  // namespace

void clear_drawing_marks() { drawing_marks = DrawingMarks{}; }

// extmin, extmax and ucsydir take three doubles, limits and plimits four (min x, min y, max x, max
// y). Without a drawing, only plimits, ltscale, fillmode and status are set, so the caller must
// not read the other outputs.
void read_header_vars(double* extmin, double* extmax, double* limits, double* plimits, double& ltscale,
                      double& ucs_angle, double* ucsydir, int32_t& attmode, int32_t& limits_valid,
                      int32_t& plimits_valid, int32_t& version, int32_t& psltscale, int32_t& lunits,
                      int32_t& luprec, int32_t& fillmode, double& dimlfac, int32_t& status) {
  status = 1;
  plimits[0] = 0;
  plimits[1] = 0;
  plimits[2] = 12;
  plimits[3] = 9;
  ltscale = 1;
  fillmode = 1;
  DrawingMarks& m = drawing_marks;
  m.ucsorg[0] = m.ucsorg[1] = m.ucsorg[2] = 0;
  m.current_layer.clear();
  m.plot_style.clear();
  m.plot_style_loaded = 0;
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr) {
    status = 0;
    return;
  }
  const dwgkit::Header& h = d->header;
  put_point3(extmin, h.point("$EXTMIN"));
  put_point3(extmax, h.point("$EXTMAX"));
  const dwgkit::Point3 limmin = h.point("$LIMMIN"), limmax = h.point("$LIMMAX");
  limits[0] = limmin.x;
  limits[1] = limmin.y;
  limits[2] = limmax.x;
  limits[3] = limmax.y;
  // Each corner replaces its half of the 12 by 9 default on its own, so a header with just one of
  // them gives a mix of both.
  if (h.has("$PLIMMIN")) {
    const dwgkit::Point3 p = h.point("$PLIMMIN");
    plimits[0] = p.x;
    plimits[1] = p.y;
  }
  if (h.has("$PLIMMAX")) {
    const dwgkit::Point3 p = h.point("$PLIMMAX");
    plimits[2] = p.x;
    plimits[3] = p.y;
  }
  const double lt = h.real("$LTSCALE", 1);
  // A zero, negative or vanishingly small scale leaves the default of 1 in place.
  if (lt > 0.0000000001) ltscale = lt;
  reader_ltscale = ltscale;
  const dwgkit::Point3 xdir = h.point("$UCSXDIR", {1, 0, 0});
  double dx = xdir.x, dy = xdir.y;
  GET_ANGLE_WITH_X_AXIS(dx, dy, ucs_angle);
  put_point3(ucsydir, h.point("$UCSYDIR", {0, 1, 0}));
  attmode = int32_t(h.integer("$ATTMODE", 1));
  psltscale = int32_t(h.integer("$PSLTSCALE", 1));
  lunits = int32_t(h.integer("$LUNITS", 2));
  luprec = int32_t(h.integer("$LUPREC", 4));
  fillmode = int32_t(h.integer("$FILLMODE", 1));
  dimlfac = h.real("$DIMLFAC", 1);
  put_point3(m.ucsorg, h.point("$UCSORG"));
  m.codepage = int32_t(h.integer("$DWGCODEPAGE", 30));
  const double textsize = h.real("$TEXTSIZE", 0.2);
  m.textsize = textsize > 0.0000000001 ? textsize : 0.2;
  m.current_layer = std::string(h.text("$CLAYER")).substr(0, 56);
  // A missing $TILEMODE counts as 1, which means model space.
  m.paper_space = h.integer("$TILEMODE", 1) == 0 ? 1 : 0;
  m.created_days = h.real("$TDCREATE");
  m.updated_days = h.real("$TDUPDATE");
  set_diesel_header_vars(m.updated_days, m.created_days);

  m.converter_origin = h.integer("$USERI1") == viewer_data::kConverterMark ? 1 : 0;
  m.draw_order = h.integer("$USERI2") == viewer_data::kDrawOrderMark ? 1 : 0;
  const int64_t useri4 = h.integer("$USERI4");
  m.shapefile = h.integer("$USERI3") == viewer_data::kShapefileMark &&
                        (useri4 == viewer_data::kShapefileKind1 || useri4 == viewer_data::kShapefileKind11)
                    ? 1
                    : 0;
  if (m.shapefile != 0) {
    int32_t type = -1;
    SET_SHAPEFILE_TYPE(type);
    FLAG_MOSK();
  }
  find_plot_style(std::string(h.text("$STYLESHEET")).substr(0, 259));
  // A merge or a markup import leaves the current space status untouched.
  if (reader_read.merge == 0 && markup_import_active() == 0) SET_PSPACE_STATUS(m.paper_space);

  // Yields 0 when both corners of the limits coincide with the extents, else 1: limits 0,0 to 12,9
  // against the same extents give 0, against a maximum of 12.5,9 give 1. The extents must already
  // be filled in.
  limits_valid = same_2d(limmin.x, limmin.y, extmin[0], extmin[1]) &&
                         same_2d(limmax.x, limmax.y, extmax[0], extmax[1])
                     ? 0
                     : 1;
  plimits_valid = same_2d(plimits[0], plimits[1], extmin[0], extmin[1]) &&
                          same_2d(plimits[2], plimits[3], extmax[0], extmax[1])
                      ? 0
                      : 1;
  m.version_code = acad_version_code(std::string(d->version()));
  version = m.version_code;
  // Keeps the two low bits only, so the modes 0 to 2 pass unchanged.
  dxfin_settings.create_text_from_attribs = attmode & 3;
  status = 0;
}

void get_header_point(double* point) {
  point[0] = drawing_marks.ucsorg[0];
  point[1] = drawing_marks.ucsorg[1];
  point[2] = drawing_marks.ucsorg[2];
}
