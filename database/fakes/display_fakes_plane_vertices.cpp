/*
 * Answers PLAVER from lists the test fills per plane. Both accessors return the one shared buffer,
 * so each call overwrites the vertices of the plane before.
 */
#include "database/fakes/display_fakes_plane_vertices.h"

#include <algorithm>

#include "database/upcalls.h"

std::map<int32_t, std::vector<int32_t>> display_fake_plane_vertices;

namespace {
int32_t g_vertices[kPlaverMaxVertices];
}

const int32_t* plaver_words() { return g_vertices; }
const int32_t* plaver_vertices() { return g_vertices; }

void PLAVER(int32_t& n, int32_t& words, int32_t& vertices, int32_t&) {
  // The sign is dropped, so -7 and 7 share a list; an unscripted plane gets an empty one and a
  // count of 0.
  const std::vector<int32_t>& v = display_fake_plane_vertices[n < 0 ? -n : n];
  vertices = static_cast<int32_t>(std::min<size_t>(v.size(), kPlaverMaxVertices));
  words = vertices;
  std::copy(v.begin(), v.begin() + vertices, g_vertices);
}
