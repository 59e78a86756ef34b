// Test fakes of the drawing import's routines the native files call: the
// extents helpers widen the extents of the circle record in the buffer by the
// points they are given (no frame) and record each call.
#include <algorithm>
#include <cstdio>

#include "database/entity_records.h"
#include "database/extents.h"
#include "files/fakes/files_upcall_fakes.h"
#include "files/upcalls.h"

ImportFakesForFiles g_import_fakes_for_files;

namespace {
// Each value goes out through %g behind a space, so numbers({1.5, 2}) gives " 1.5 2" and the call
// word can be put straight in front. %g keeps six significant digits, so expected strings must be
// rounded the same way.
std::string numbers(std::initializer_list<double> v) {
  std::string s;
  for (double d : v) {
    char b[32];
    std::snprintf(b, sizeof b, " %g", d);
    s += b;
  }
  return s;
}

// The record's extents in the buffer widened by (x, y, 0) (no frame).
void widen_record(double x, double y) {
  // The extents are six doubles of two words each, hence the step of 2 * i. They are widened in a
  // local copy and reach the record only through the second loop.
  double ext[6], z = 0.0;
  for (int32_t i = 0; i < 6; ++i) ext[i] = XJCIRC.rec.dbl(circle_word::kExtents + 2 * i);
  CHKXYM(ext, x, y, z);
  for (int32_t i = 0; i < 6; ++i) XJCIRC.rec.set_dbl(circle_word::kExtents + 2 * i, ext[i]);
}
}  // namespace

int32_t import_layer_mode() { return g_import_fakes_for_files.layer_mode; }

void ARC_EXTENTS(double& cx, double& cy, double& sx, double& sy, double& ex, double& ey, double& r) {
  g_import_fakes_for_files.extent_calls.push_back("arc" + numbers({cx, cy, sx, sy, ex, ey, r}));
  // The old extents are dropped first, so the box comes from the two end points alone; a bulge of
  // the arc beyond them is not covered. The ellipse fake has no such reset, and its points add up
  // over the calls.
  set_unset_extents(XJCIRC.rec, circle_word::kExtents);
  widen_record(sx, sy);
  widen_record(ex, ey);
}

void STO_ELIPS_PT_TO_EXT(double& x, double& y) {
  g_import_fakes_for_files.extent_calls.push_back("ellipse" + numbers({x, y}));
  widen_record(x, y);
}

int32_t named_view_count() { return g_import_fakes_for_files.view_count; }
void set_named_view_count(int32_t count) { g_import_fakes_for_files.view_count = count; }
void STORE_VIEW(int32_t& n, double* values, TextRef name) {
  // View numbers count from 1 and must stay within the 128 entries; ten values are copied for each
  // view.
  std::copy(values, values + 10, g_import_fakes_for_files.views[n - 1]);
  g_import_fakes_for_files.view_names[n - 1] = name.str();
}
void named_view(int32_t n, double* values, TextRef name) {
  std::copy(g_import_fakes_for_files.views[n - 1], g_import_fakes_for_files.views[n - 1] + 10, values);
  name.assign(g_import_fakes_for_files.view_names[n - 1]);
}

int32_t hyperlink_count() { return static_cast<int32_t>(g_import_fakes_for_files.hyperlinks.size()); }
void STORE_HYPER_ENT(int32_t& kind, int32_t& n) {
  // Kind 1 is kept as 7 and other kinds as given: (1, 5) is read back as (7, 5).
  g_import_fakes_for_files.hyperlinks.emplace_back(kind == 1 ? 7 : kind, n);
}
void GET_HYPER_ENT(int32_t& i, int32_t& kind, int32_t& n) {
  // Unlike view numbers, i counts from 0; at() throws for an index outside the list.
  kind = g_import_fakes_for_files.hyperlinks.at(static_cast<size_t>(i)).first;
  n = g_import_fakes_for_files.hyperlinks.at(static_cast<size_t>(i)).second;
}
void GET_HYPER_ENT_TMP(int32_t& i, int32_t& kind, int32_t& n) {
  kind = g_import_fakes_for_files.hyperlink_copies.at(static_cast<size_t>(i)).first;
  n = g_import_fakes_for_files.hyperlink_copies.at(static_cast<size_t>(i)).second;
}
void STORE_HYPER_ENT_TMP(int32_t& i, int32_t& kind, int32_t& n) {
  auto& copies = g_import_fakes_for_files.hyperlink_copies;
  // Storing at index 3 of an empty list makes four entries, the first three (0, 0). The kind is
  // kept as given here, without the change from 1 to 7.
  if (static_cast<size_t>(i) >= copies.size()) copies.resize(static_cast<size_t>(i) + 1);
  copies[static_cast<size_t>(i)] = {kind, n};
}
