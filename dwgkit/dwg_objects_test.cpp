#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "dwgkit/dwg_file.h"
#include "dwgkit/kit.h"
#include "dwgkit/text_utils.h"

namespace dwgkit {
namespace {

const std::string corpus = std::string(VT_TESTDATA) + "/corpus/";

// Each DWG with the DXF of the same version, and the block that the DXF names
// otherwise: AutoCAD writes a dynamic block into a DXF before 2007 as an
// anonymous block.
struct Twin {
  const char* dwg;
  const char* dxf;
  const char* dwg_block;
  const char* dxf_block;
};
const Twin twins[] = {
    {"dwg/acadsharp__sample_AC1015.dwg", "dxf/acadsharp__sample_AC1015_ascii.dxf", "MY-DYNAMIC-BLOCK", "*U17"},
    {"dwg/acadsharp__sample_AC1018.dwg", "dxf/acadsharp__sample_AC1018_ascii.dxf", "MY-DYNAMIC-BLOCK", "*U17"},
    {"dwg/acadsharp__sample_AC1032.dwg", "dxf/acadsharp__sample_AC1032_ascii.dxf", "", ""}};

void rename_block(Drawing& d, const char* from, const char* to) {
  for (Block& b : d.blocks)
    if (*from && upper_case(b.name) == from) b.name = to;
}

std::unique_ptr<Drawing> open(const std::string& file) {
  LoadResult r = load(corpus + file);
  EXPECT_NE(r.drawing, nullptr) << file << ": " << r.message;
  return std::move(r.drawing);
}

// Name -> colour, flags (frozen, frozen in new viewports, locked), line type, line weight.
std::map<std::string, std::string> layer_table(const Drawing& d) {
  std::map<std::string, std::string> out;
  for (uint32_t i : d.table(TableKind::Layer).records) {
    const Record& r = d.at(i);
    if (r.skip) continue;
 // A true colour: DXF writes the nearest colour number beside it, DWG none.
    const int64_t colour = r.find(420) ? 0 : r.integer(62);
    out[upper_case(r.name())] = std::to_string(colour) + " " + std::to_string(r.flags() & 7) + " " +
                                upper_case(r.text(6)) + " " + std::to_string(r.integer(370, -1)) + " " +
                                std::to_string(r.integer(420, -1));
  }
  return out;
}

std::set<std::string> block_names(const Drawing& d) {
  std::set<std::string> out;
  for (const Block& b : d.blocks) out.insert(upper_case(b.name));
  return out;
}

// Per block, the number of entities of each kind the DWG front end decodes.
std::map<std::string, int> census(const Drawing& d) {
  std::map<std::string, int> out;
  for (const Block& b : d.blocks)
    for (uint32_t i : b.entities) ++out[upper_case(b.name) + " " + d.at(i).type];
  return out;
}

TEST(DwgObjects, TablesBlocksAndEntitiesEqualTheDxfTwin) {
  for (const Twin& t : twins) {
    SCOPED_TRACE(t.dwg);
    auto dwg = open(t.dwg);
    auto dxf = open(t.dxf);
    ASSERT_TRUE(dwg && dxf);
    rename_block(*dwg, t.dwg_block, t.dxf_block);
    EXPECT_EQ(layer_table(*dwg), layer_table(*dxf));
    EXPECT_EQ(block_names(*dwg), block_names(*dxf));
    auto a = census(*dwg), b = census(*dxf);
    for (auto& [k, n] : a) if (b[k] != n) ADD_FAILURE() << "dwg " << k << " " << n << " dxf " << b[k];
    for (auto& [k, n] : b) if (a[k] != n) ADD_FAILURE() << "dxf " << k << " " << n << " dwg " << a[k];
    for (const Warning& w : dwg->warnings) ADD_FAILURE() << w.text;
  }
}

// The entities the DWG front end decodes, one by one in list order: the
// common entity data and the geometry equal the DXF's.
TEST(DwgObjects, DecodedEntitiesEqualTheDxfTwinInListOrder) {
  const std::set<std::string> kinds = {"LINE", "CIRCLE", "ARC", "POINT"};
  for (const Twin& t : twins) {
    SCOPED_TRACE(t.dwg);
    auto dwg = open(t.dwg);
    auto dxf = open(t.dxf);
    ASSERT_TRUE(dwg && dxf);
    rename_block(*dwg, t.dwg_block, t.dxf_block);
    size_t compared = 0;
    for (const Block& a : dwg->blocks) {
      const Block* b = dxf->block_by_name(a.name);
      ASSERT_NE(b, nullptr) << a.name;
      std::vector<const Record*> ea, eb;
      for (uint32_t i : a.entities)
        if (kinds.count(dwg->at(i).type)) ea.push_back(&dwg->at(i));
      for (uint32_t i : b->entities)
        if (kinds.count(dxf->at(i).type)) eb.push_back(&dxf->at(i));
      ASSERT_EQ(ea.size(), eb.size()) << a.name;
      for (size_t k = 0; k < ea.size(); ++k) {
        const Record& x = *ea[k];
        const Record& y = *eb[k];
        SCOPED_TRACE(a.name + " " + x.type + " " + std::to_string(k));
        ASSERT_EQ(x.type, y.type);
        EXPECT_EQ(x.handle, y.handle);
        EXPECT_EQ(x.owner, y.owner);
        EXPECT_EQ(dwg->find(x.entity.layer)->name(), dxf->find(y.entity.layer)->name());
        EXPECT_EQ(upper_case(dwg->find(x.entity.linetype)->name()), upper_case(dxf->find(y.entity.linetype)->name()));
        EXPECT_EQ(x.entity.colour, y.entity.colour);
        // A colour-book colour keeps its RGB in a DBCOLOR object, not decoded yet.
        if (!y.find(430)) EXPECT_EQ(x.entity.true_colour, y.entity.true_colour);
        EXPECT_EQ(x.entity.lineweight, y.entity.lineweight);
        EXPECT_EQ(x.entity.invisible, y.entity.invisible);
        EXPECT_EQ(x.entity.paper_space, y.entity.paper_space);
        EXPECT_DOUBLE_EQ(x.entity.linetype_scale, y.entity.linetype_scale);
        for (int code : {10, 11}) {
          EXPECT_NEAR(x.point(code).x, y.point(code).x, 1e-9) << code;
          EXPECT_NEAR(x.point(code).y, y.point(code).y, 1e-9) << code;
          EXPECT_NEAR(x.point(code).z, y.point(code).z, 1e-9) << code;
        }
        for (int code : {39, 40, 50, 51}) EXPECT_NEAR(x.real(code), y.real(code), 1e-9) << code;
        ++compared;
      }
    }
    EXPECT_GT(compared, 50u);
  }
}

// Every corpus DWG the kit reads opens with its blocks and layers. (R14
// objects are not decoded yet: that file opens, its objects counted as skipped.)
TEST(DwgObjects, EveryCorpusDwgOpens) {
  LoadResult r14 = load(corpus + "dwg/acadsharp__sample_AC1014.dwg");
  ASSERT_NE(r14.drawing, nullptr);
  for (const char* file : {"acadsharp__sample_AC1024.dwg",
                           "acadsharp__sample_AC1027.dwg", "ezdxf__807_1.dwg", "ezdxf__dim_linear_tutorial.dwg"}) {
    SCOPED_TRACE(file);
    auto d = open(std::string("dwg/") + file);
    ASSERT_TRUE(d);
    EXPECT_NE(d->model_space(), nullptr);
    EXPECT_GT(d->model_space()->entities.size(), 2u);
    EXPECT_FALSE(d->table(TableKind::Layer).records.empty());
    for (const Warning& w : d->warnings) ADD_FAILURE() << w.text;
  }
}

// An object whose data is damaged is skipped and counted in the load
// warning; the rest of the drawing reads as before.
TEST(DwgObjects, DamagedObjectIsSkippedAndCounted) {
  const std::string path = corpus + twins[0].dwg;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DwgFile f;
  ASSERT_TRUE(read_dwg_file(bytes, f));
  const DwgObjectEntry* line = nullptr;
  for (const DwgObjectEntry& e : f.objects.objects)
    if (e.valid && e.type == 19) line = &e;
  ASSERT_NE(line, nullptr);
  // Everything after the type and the handle-stream position: the handle is lost.
  for (uint32_t k = 6; k < line->size; ++k) bytes[line->offset + line->data_offset + k] = 0xFF;
  const std::string damaged = testing::TempDir() + "damaged_object.dwg";
  std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  auto good = open(twins[0].dwg);
  LoadResult loaded = load(damaged);
  auto bad = std::move(loaded.drawing);
  ASSERT_TRUE(good && bad);
  bool counted = false;
  for (const Warning& w : bad->warnings) counted |= w.text == "AcDb:AcDbObjects: 1 objects with damaged data skipped";
  EXPECT_TRUE(counted);
  auto lines = [](const Drawing& d) {
    size_t n = 0;
    for (const Block& b : d.blocks)
      for (uint32_t i : b.entities) n += d.at(i).kind == Kind::Line;
    return n;
  };
  EXPECT_EQ(lines(*bad), lines(*good) - 1);
  EXPECT_EQ(bad->table(TableKind::Layer).records.size(), good->table(TableKind::Layer).records.size());
}

}  // namespace
}  // namespace dwgkit
