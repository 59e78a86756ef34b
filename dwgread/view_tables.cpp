// The drawing's registered application names, active viewport, plan views
// and user coordinate systems, and the order in which the tables are read.
#include <cmath>
#include <cstring>
#include <strings.h>

#include "dwgread/drawing_objects.h"
#include "dwgread/kit_session.h"
#include "database/upcalls.h"
#include "dwgread/reader_progress.h"
#include "dwgread/reader_settings.h"
#include "dwgread/reader_tables.h"
#include "dwgread/text_fonts.h"
#include "dwgread/upcalls.h"
#include "dwgread/viewer_data_format.h"
#include "runtime/string_slots.h"

AppNameHandles app_names;
ActiveViewport active_viewport;

namespace {

constexpr int32_t kMaxViews = 128;

// The UCS walk of get_ucs_record: -1 before its first call of a read.
int32_t ucs_position = -1;

bool reading_own_drawing() { return reader_read.merge == 0 && markup_import_active() == 0; }

void snap_small(double* v) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(v[i]) < 0.000001) v[i] = 0;
}

}  // namespace

void read_app_names() {
  app_names = AppNameHandles{};
  DrawingMarks& m = drawing_marks;
  m.mosk5 = 0;
  const dwgkit::Drawing* d = reader_drawing();
  if (d != nullptr) {
    dwgkit::RecordWalk walk(*d, dwgkit::TableKind::AppId);
    while (const dwgkit::Record* r = walk.next()) {
      count_table_record();
      if (r->skip) continue;
      const std::string name(r->name());
      auto is = [&](const char* s) { return strcasecmp(name.c_str(), s) == 0; };
      if (is(viewer_data::kAppViewer)) {
        app_names.vistrane = r->handle;
      } else if (is(viewer_data::kAppConverter)) {
        app_names.brannix = r->handle;
        m.converter_origin = 1;
      } else if (is(viewer_data::kAppDrawOrder)) {
        app_names.draw_order = r->handle;
      } else if (is(viewer_data::kAppShapefile)) {
        app_names.mosk = r->handle;
        FLAG_MOSK();
      } else if (is(viewer_data::kAppShapefile5)) {
        m.mosk5 = 1;
      } else if (is(viewer_data::kAppAcad)) {
        app_names.acad = r->handle;
      } else if (is(viewer_data::kAppHyperlink)) {
        app_names.pe_url = r->handle;
      }
    }
  }
  if (app_names.brannix == 0) m.converter_origin = 0;
  if (app_names.draw_order == 0) m.draw_order = 0;
  app_names.read = true;
}

void read_active_vport() {
  if (!reading_own_drawing()) return;
  active_viewport = ActiveViewport{};
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr) return;
  dwgkit::RecordWalk walk(*d, dwgkit::TableKind::VPort);
  while (const dwgkit::Record* r = walk.next()) {
    count_table_record();
    if (strcasecmp(std::string(r->name()).c_str(), "*ACTIVE") != 0) continue;
    ActiveViewport& v = active_viewport;
    v.height = r->real(40);
    const dwgkit::Point3 c = r->point(12), ll = r->point(10), ur = r->point(11, {1, 1, 0});
    v.centre[0] = c.x;
    v.centre[1] = c.y;
    v.lower_left[0] = ll.x;
    v.lower_left[1] = ll.y;
    v.upper_right[0] = ur.x;
    v.upper_right[1] = ur.y;
    v.aspect = r->real(41);
    v.twist = r->real(51);
    put_point3(v.direction, r->point(16, {0, 0, 1}));
    snap_small(v.direction);
    put_point3(v.target, r->point(17));
    v.found = 1;
    break;
  }
  active_viewport.centre[0] += active_viewport.target[0];
  active_viewport.centre[1] += active_viewport.target[1];
}

void get_active_vport(double* values, double& height, int32_t& mode) {
  const ActiveViewport& v = active_viewport;
  const double list[] = {v.centre[0],    v.centre[1],    v.lower_left[0], v.lower_left[1], v.upper_right[0],
                         v.upper_right[1], v.aspect,     v.twist,         v.direction[0],  v.direction[1],
                         v.direction[2], v.target[0],    v.target[1],     v.target[2]};
  std::memcpy(values, list, sizeof list);
  height = v.height;
  mode = 1 + (v.found != 0 ? 2 : 0);
}

void read_views() {
  if (!reading_own_drawing()) return;
  const dwgkit::Drawing* d = reader_drawing();
  if (d == nullptr) return;
  dwgkit::RecordWalk walk(*d, dwgkit::TableKind::View);
  int32_t stored = 0;
  while (const dwgkit::Record* r = walk.next()) {
    count_table_record();
    if (r->skip) continue;
    double direction[3], target[3];
    put_point3(direction, r->point(11, {0, 0, 1}));
    snap_small(direction);
    if (direction[0] != 0 || direction[1] != 0) continue;
    if (stored == kMaxViews) break;
    put_point3(target, r->point(12));
    const dwgkit::Point3 c = r->point(10);
    // The record gives the view's height and width; the table keeps the
    // height and the width-to-height ratio.
    const double height = r->real(40), width = r->real(41);
    const double aspect = height > 0.0 ? width / height : 1.0;
    double values[10] = {c.x + target[0], c.y + target[1], height, aspect, direction[0],
                         direction[1],   direction[2],    target[0],   target[1],   target[2]};
    put_cstring(1, std::string(r->name()).substr(0, 55).c_str());
    ++stored;
    STORE_VIEW(values, stored);
  }
}

void get_ucs_record(char* name, int32_t& len, double* origin, double* x_axis, double* y_axis, int32_t& more) {
  name[0] = '\0';
  len = 0;
  const dwgkit::Drawing* d = reader_drawing();
  std::vector<const dwgkit::Record*> ucs;
  if (d != nullptr) {
    dwgkit::RecordWalk walk(*d, dwgkit::TableKind::Ucs);
    while (const dwgkit::Record* r = walk.next())
      if (!r->skip) ucs.push_back(r);
  }
  if (ucs_position < 0) {
    ucs_position = 0;
    if (ucs.empty()) {
      more = -4;
      return;
    }
  }
  if (size_t(ucs_position) >= ucs.size()) {
    more = 0;
    return;
  }
  const dwgkit::Record& r = *ucs[size_t(ucs_position++)];
  put_point3(origin, r.point(10));
  put_point3(x_axis, r.point(11, {1, 0, 0}));
  put_point3(y_axis, r.point(12, {0, 1, 0}));
  copy_str_n(name, std::string(r.name()).substr(0, 8), 9);
  len = int32_t(std::strlen(name));
  more = size_t(ucs_position) < ucs.size() ? 1 : 0;
}

void reset_table_walks() { ucs_position = -1; }

void read_tables(int32_t& a, int32_t& status) {
  (void)a;
  status = 1;
  const dwgkit::Drawing* d = reader_drawing();
  if (d != nullptr) {
    int32_t total = 0;
    for (int t = 0; t < dwgkit::kTableCount; ++t) total += int32_t(d->tables[size_t(t)].records.size());
    reader_progress.records_total = total;
  }
  step_import_progress();
  int32_t styles_status = 0;
  read_style_table(styles_status);
  step_import_progress();
  read_linetypes();
  step_import_progress();
  read_layers(status);
  step_import_progress();
  if (status != 0) return;
  read_app_names();
  read_active_vport();
  read_views();
  step_import_progress();
  read_drawing_objects();
}
