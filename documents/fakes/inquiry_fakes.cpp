// Fakes of the inquiry's vertex list for tests below the inquiry folder.
#include "documents/fakes/inquiry_fakes.h"

#include "documents/upcalls.h"

std::vector<std::array<double, 3>> g_fake_vertex_list;

int32_t INQ_NLIST_VERTS() { return int32_t(g_fake_vertex_list.size()); }

void GET_XYZTEM(int32_t& i, double& x, double& y, double& z) {
  const auto& v = g_fake_vertex_list.at(size_t(i - 1));
  x = v[0];
  y = v[1];
  z = v[2];
}
