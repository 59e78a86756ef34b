#include "geometry/lines_planes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct P3 {
  double x, y, z;
};

TEST(LinesPlanes, Collinearity) {
  struct Case {
    P3 a, b, c;
    int32_t collinear;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1},
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 1},  // runs back over point 1
      {{0, 0, 0}, {1, 0, 0}, {2, 0.0005, 0}, 1},
      {{0, 0, 0}, {1, 0, 0}, {2, 0.002, 0}, 0},
      {{0, 0, 0}, {0, 0, 0}, {5, 7, 1}, 1},  // coincident points
      {{1, 1, 1}, {2, 2, 2}, {4, 4, 4}, 1},
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, 0},
  };
  for (Case c : cases) {
    EXPECT_EQ(COLINE(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z, c.c.x, c.c.y, c.c.z), c.collinear)
        << c.c.x << "," << c.c.y << "," << c.c.z;
  }
}

struct Plane {
  double a, b, c, d;
  int32_t k;
};

Plane plane_of(std::vector<P3> vertices, int32_t n, int32_t ndim = 3) {
  int32_t nmax = static_cast<int32_t>(vertices.size());
  std::vector<double> pts(static_cast<size_t>(ndim) * nmax, -99.0);
  for (int32_t i = 0; i < nmax; ++i) {
    pts[i * ndim] = vertices[i].x;
    pts[i * ndim + 1] = vertices[i].y;
    pts[i * ndim + 2] = vertices[i].z;
  }
  Plane p{9, 9, 9, 9, 9};
  PLAEQX(ndim, nmax, n, pts.data(), p.a, p.b, p.c, p.d, p.k);
  return p;
}

void expect_plane(Plane got, Plane want) {
  EXPECT_DOUBLE_EQ(got.a, want.a);
  EXPECT_DOUBLE_EQ(got.b, want.b);
  EXPECT_DOUBLE_EQ(got.c, want.c);
  EXPECT_DOUBLE_EQ(got.d, want.d);
  EXPECT_EQ(got.k, want.k);
}

TEST(LinesPlanes, PlaneOfAPolygon) {
  std::vector<P3> square = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}};
  expect_plane(plane_of(square, 4), {0, 0, 1, -5, 0});
  expect_plane(plane_of({square[3], square[2], square[1], square[0]}, 4), {0, 0, -1, 5, 0});
  expect_plane(plane_of(square, 2), {0, 0, 1, 0, 1});
  // Rows beyond the third are ignored.
  expect_plane(plane_of(square, 4, 5), {0, 0, 1, -5, 0});
  // Only the first n columns are read: the triangle of the first three.
  expect_plane(plane_of({{0, 0, 0}, {0, 2, 0}, {0, 0, 2}, {9, 9, 9}}, 3), {1, 0, 0, 0, 0});
  // A count beyond the array is cut to it.
  expect_plane(plane_of(square, 40), {0, 0, 1, -5, 0});
  // No area: the negated stand-in normal of a zero vector, through vertex 1.
  expect_plane(plane_of({{1, 2, 3}, {2, 2, 3}, {3, 2, 3}}, 3), {-1, -1, -1, 6, 0});
}

TEST(LinesPlanes, LineMeetsPlane) {
  double a = 0, b = 0, c = 1, d = 0, px = 1, py = 2, pz = 3, vx = 0, vy = 0, vz = 1;
  double x = 7, y = 7, z = 7;
  int32_t k = -1;
  LINPLA(a, b, c, d, px, py, pz, vx, vy, vz, x, y, z, k);
  EXPECT_EQ(k, 0);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, 2.0);
  EXPECT_EQ(z, 0.0);

  vx = 1, vz = 0;
  x = y = z = 7;
  LINPLA(a, b, c, d, px, py, pz, vx, vy, vz, x, y, z, k);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(x, 7.0);

  // Oblique plane x + y + z - 3 = 0, line along (1, 1, 1) through the origin.
  a = b = c = 1, d = -3, px = py = pz = 0, vx = vy = vz = 1;
  LINPLA(a, b, c, d, px, py, pz, vx, vy, vz, x, y, z, k);
  EXPECT_EQ(k, 0);
  EXPECT_DOUBLE_EQ(x, 1.0);
  EXPECT_DOUBLE_EQ(z, 1.0);
}

TEST(LinesPlanes, SegmentIntersectionWindow) {
  struct Case {
    double x1, y1, x2, y2, x3, y3, x4, y4;
    int32_t k;
    double t, u, x, y;
  } cases[] = {
      {0, 0, 2, 0, 1, -1, 1, 1, 0, 0.5, 0.5, 1, 0},
      {0, 0, 2, 0, 2, 0, 2, 1, 0, 1, 0, 2, 0},         // meet exactly at end points
      {0, 0, 2, 0, 2.01, -1, 2.01, 1, 0, 1.005, 0.5, 2.01, 0},  // overshoot within 1 %
      {0, 0, 2, 0, 2.04, -1, 2.04, 1, 1, 1.02, 0, 0, 0},        // beyond the window
      {0, 0, 2, 0, 1, 0.5, 1, 3, 1, 0.5, -0.2, 0, 0},           // u outside the window
  };
  for (Case c : cases) {
    double t = -9, u = -9, x = -9, y = -9, m = 0.01, tmax = 1.01;
    int32_t k = -1;
    LLINTX(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, t, u, x, y, m, tmax, k);
    SCOPED_TRACE(c.x3);
    EXPECT_EQ(k, c.k);
    EXPECT_DOUBLE_EQ(t, c.t);
    if (c.k == 0 || t < tmax) {
      EXPECT_DOUBLE_EQ(u, c.u);
    }
    if (c.k == 0) {
      EXPECT_DOUBLE_EQ(x, c.x);
      EXPECT_DOUBLE_EQ(y, c.y);
    } else {
      EXPECT_EQ(x, -9.0);  // not written
    }
    if (c.k == 1 && t >= tmax) {
      EXPECT_EQ(u, -9.0);  // t outside the window: u not written
    }
  }

  // Parallel segments write nothing.
  double x1 = 0, y1 = 0, x2 = 2, y2 = 0, x3 = 0, y3 = 1, x4 = 2, y4 = 1;
  double t = -9, u = -9, x = -9, y = -9, m = 0.01, tmax = 1.01;
  int32_t k = -1;
  LLINTX(x1, y1, x2, y2, x3, y3, x4, y4, t, u, x, y, m, tmax, k);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(t, -9.0);
  EXPECT_EQ(u, -9.0);
}

}  // namespace
