#pragma once
// Fake plane vertex walk for the database tests: the distinct vertices
// PLAVER gives per plane number.
#include <cstdint>
#include <map>
#include <vector>

extern std::map<int32_t, std::vector<int32_t>> display_fake_plane_vertices;
