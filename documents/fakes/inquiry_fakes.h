#pragma once
#include <array>
#include <vector>

// The vertex list the tests hand to the report window's export.
extern std::vector<std::array<double, 3>> g_fake_vertex_list;
