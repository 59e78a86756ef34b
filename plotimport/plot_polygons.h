#pragma once
// What the plot reader's polygon lists hold (list 0 the fill list, 1 the
// edge list): polygons, and the edges and edge capacity of polygon i
// (counted from 0).
#include <cstdint>

int32_t plot_polygon_count(int32_t list);
int32_t plot_polygon_edge_count(int32_t list, int32_t i);
int32_t plot_polygon_edge_capacity(int32_t list, int32_t i);
