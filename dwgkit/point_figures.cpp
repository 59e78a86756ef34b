/*
 * Draws a drawing's point entities as lines and circles, in the form and size its header variables
 * ask for. The entry function settles mode and size once, then goes through the blocks; for a
 * point to be drawn, a short-lived maker builds the records in the point's own plane. They are
 * added to the drawing and listed directly behind their point, which itself stays. A second call
 * on the same drawing would therefore add the figures again.
 */
#include "dwgkit/point_figures.h"

#include <cmath>
#include <strings.h>

#include <string>
#include <vector>

namespace dwgkit {
namespace {

struct V3 {
  double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(double k, V3 a) { return {k * a.x, k * a.y, k * a.z}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector gives the z axis instead of a division by zero, so a point with a zero normal lies
// in the xy plane.
V3 unit(V3 a) {
  const double n = std::sqrt(dot(a, a));
  return n > 0 ? (1 / n) * a : V3{0, 0, 1};
}

// The x and y axes of the plane of a normal (the arbitrary axis rule).
void plane_axes(V3 normal, V3& ax, V3& ay) {
  const V3 n = unit(normal);
  // Close to the z axis a cross product with z would nearly vanish, so y is used. Normal (0,0,1)
  // gives axes (1,0,0) and (0,1,0); (0,0,-1) gives (-1,0,0) and (0,1,0).
  const bool near_z = std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64;
  ax = unit(cross(near_z ? V3{0, 1, 0} : V3{0, 0, 1}, n));
  ay = unit(cross(n, ax));
}

// The figure's size in drawing units.
double figure_size(const Drawing& d) {
  // A positive value is the size itself; otherwise it is a percentage of the drawing's height, 0
  // meaning 5. At height 200, 0 gives 10 and -10 gives 20.
  const double pdsize = d.header.real("$PDSIZE", 0);
  if (pdsize > 0) return pdsize;
  double height = d.header.point("$EXTMAX").y - d.header.point("$EXTMIN").y;
  // The negated test also turns away NaN. Unusable extents fall back to the limits, and if those
  // fail too, size 0 tells the caller to draw nothing.
  if (!(height > 0 && height < 1e19)) height = d.header.point("$LIMMAX").y - d.header.point("$LIMMIN").y;
  if (!(height > 0 && height < 1e19)) return 0;
  return (pdsize == 0 ? 5 : -pdsize) / 100 * height;
}

bool on_defpoints(const Drawing& d, const Record& point) {
  const Record* layer = d.seek(TableKind::Layer, point.entity.layer);
  return layer != nullptr && strcasecmp(std::string(layer->name()).c_str(), "DEFPOINTS") == 0;
}

// Builds the figure of one point from offsets along two turned axes in its plane. It keeps a
// reference to the point, so it must not outlive that record.
class FigureMaker {
 public:
  FigureMaker(const Record& point, double size) : point_(point), size_(size) {
    const Point3 at = point.point(10);
    centre_ = {at.x, at.y, at.z};
    const Point3 n = point.entity.rare().extrusion;
    normal_ = unit({n.x, n.y, n.z});
    V3 ax, ay;
    plane_axes(normal_, ax, ay);
    // The point's angle turns the figure clockwise.
    const double turn = -point.real(50, 0) * M_PI / 180;
    // With an angle of 90, ux_ becomes -ay and uy_ becomes ax.
    ux_ = std::cos(turn) * ax + std::sin(turn) * ay;
    uy_ = -std::sin(turn) * ax + std::cos(turn) * ay;
  }

  // The low three bits choose the strokes, 64 adds a square and 32 a circle, independently. Mode
  // 98 (64 + 32 + 2) gives seven records; at size 10 the cross reaches 10 each way, while the
  // circle's radius is 5.
  void make(int32_t mode, std::vector<Record>& out) const {
    const double r = size_ / 2;
    switch (mode & 7) {
      case 2:
        line(-size_, 0, size_, 0, out);
        line(0, -size_, 0, size_, out);
        break;
      case 3:
        line(-size_, -size_, size_, size_, out);
        line(-size_, size_, size_, -size_, out);
        break;
      case 4: line(0, 0, 0, r, out); break;
      default: break;
    }
    if ((mode & 64) != 0) {
      line(-r, -r, r, -r, out);
      line(r, -r, r, r, out);
      line(r, r, -r, r, out);
      line(-r, r, -r, -r, out);
    }
    if ((mode & 32) != 0) circle(r, out);
  }

 private:
  const Record& point_;
  double size_;
  V3 centre_, normal_, ux_, uy_;

  V3 at(double u, double v) const { return centre_ + u * ux_ + v * uy_; }

  Record entity(Kind kind, const char* type, const char* subclass) const {
    Record e;
    e.kind = kind;
    e.type = type;
    e.owner = point_.owner;
    e.entity = point_.entity;
    e.add_text(100, "AcDbEntity");
    e.add_text(100, subclass);
    return e;
  }

  void line(double u1, double v1, double u2, double v2, std::vector<Record>& out) const {
    Record e = entity(Kind::Line, "LINE", "AcDbLine");
    // A line's ends are stored in world coordinates, so the normal copied from the point is reset
    // to the default.
    if (e.entity.rare().has_extrusion) {
      EntityRare& rare = e.entity.edit_rare();
      rare.has_extrusion = false;
      rare.extrusion = {0, 0, 1};
    }
    const V3 a = at(u1, v1), b = at(u2, v2);
    e.add_point(10, a.x, a.y, a.z);
    e.add_point(11, b.x, b.y, b.z);
    out.push_back(std::move(e));
  }

  // A circle lies in the plane of its normal: its centre in that plane's axes.
  void circle(double r, std::vector<Record>& out) const {
    Record e = entity(Kind::Circle, "CIRCLE", "AcDbCircle");
    V3 ax, ay;
    // The unturned axes are taken afresh, since the stored centre must not depend on the point's
    // angle. With normal (0,0,-1), centre (3,4,5) is stored as (-3,4,-5).
    plane_axes(normal_, ax, ay);
    e.add_point(10, dot(centre_, ax), dot(centre_, ay), dot(centre_, normal_));
    e.add_real(40, r);
    out.push_back(std::move(e));
  }
};

}  // namespace

size_t add_point_figures(Drawing& d) {
  const int32_t mode = int32_t(d.header.integer("$PDMODE", 0));
  const bool through = (mode & 7) >= 2 && (mode & 7) <= 4;
  if (!through && (mode & 96) == 0) return 0;
  const double size = figure_size(d);
  if (!(size > 0)) return 0;
  size_t added = 0;
  std::vector<Record> figures;
  for (Block& b : d.blocks) {
    bool has_points = false;
    for (uint32_t i : b.entities) has_points = has_points || d.at(i).kind == Kind::Point;
    if (!has_points) continue;
    std::vector<uint32_t> list;
    list.reserve(b.entities.size());
    for (uint32_t i : b.entities) {
      // Listed before the test below, so points that get no figure keep their place.
      list.push_back(i);
      const Record& r = d.at(i);
      if (r.kind != Kind::Point || r.skip || on_defpoints(d, r)) continue;
      figures.clear();
      // The maker is gone before the records are added, so no reference to the point is used while
      // the drawing grows.
      FigureMaker(r, size).make(mode, figures);
      for (Record& f : figures) {
        const uint32_t at = d.add_indexed(std::move(f));
        if (at == kNone) continue;
        list.push_back(at);
        ++added;
      }
    }
    b.entities.swap(list);
    // Insertions shift what follows: with two lines behind P, the list A, P, B puts B at 4 instead
    // of 2.
    for (size_t k = 0; k < b.entities.size(); ++k) d.at(b.entities[k]).list_position = uint32_t(k);
  }
  return added;
}

}  // namespace dwgkit
