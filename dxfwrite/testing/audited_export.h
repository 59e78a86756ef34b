#pragma once
// Test fixture of a mark-up export whose file is read back: the engine export
// fixture, the file written read through the kit and its DXF form audited by
// ezdxf (no errors, no fixes), with accessors for the entities of model space,
// their extended data and the vertices of their polylines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dwgkit/file_save.h"
#include "dwgkit/testing/ezdxf_audit.h"
#include "dwgkit/writer.h"
#include "dxfwrite/testing/engine_export_fixture.h"

class AuditedExportTest : public EngineExportTest {
 protected:
  // Exports, reads back and audits the DXF form with ezdxf.
  void export_and_audit() {
    ASSERT_EQ(export_to(), 0);
    drawing_ = read_back("out.vtm");
    ASSERT_TRUE(drawing_);
    ASSERT_NO_FATAL_FAILURE(dwgkit::audit_dxf_form(*drawing_, tmp_.file("out.dxf")));
  }
  // Model space's entities of a kind, in order.
  std::vector<const dwgkit::Record*> written(dwgkit::Kind kind) const {
    std::vector<const dwgkit::Record*> out;
    for (uint32_t i : drawing_->model_space()->entities)
      if (drawing_->at(i).kind == kind) out.push_back(&drawing_->at(i));
    return out;
  }
  // The vertices of each POLYLINE of model space, in order; a polyline
  // without its SEQEND fails the test.
  struct WrittenPolyline {
    const dwgkit::Record* header = nullptr;
    std::vector<dwgkit::Point3> vertices;
  };
  std::vector<WrittenPolyline> polylines() const {
    std::vector<WrittenPolyline> out;
    bool open = false;
    for (uint32_t i : drawing_->model_space()->entities) {
      const dwgkit::Record& r = drawing_->at(i);
      if (r.kind == dwgkit::Kind::Polyline) {
        EXPECT_FALSE(open) << "a POLYLINE begun inside another";
        out.push_back({&r, {}});
        open = true;
      } else if (r.kind == dwgkit::Kind::Vertex) {
        EXPECT_TRUE(open) << "a VERTEX outside a POLYLINE";
        if (open) out.back().vertices.push_back(r.point(10));
      } else if (r.kind == dwgkit::Kind::SeqEnd && open) {
        open = false;
      }
    }
    EXPECT_FALSE(open) << "a POLYLINE without its SEQEND";
    return out;
  }
  // The VISTRANE values of an entity's extended data.
  static std::vector<std::string> values(const dwgkit::Record& r) {
    std::vector<std::string> out;
    for (const dwgkit::Group& g : r.xdata)
      if (g.code == 1000 || g.code == 1004) out.emplace_back(r.text_of(g));
    return out;
  }

  std::unique_ptr<dwgkit::Drawing> drawing_;
};
