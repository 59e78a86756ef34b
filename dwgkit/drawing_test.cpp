#include "dwgkit/drawing.h"

#include <gtest/gtest.h>

#include "dwgkit/kit.h"

#include <string>
#include <vector>

namespace dwgkit {
namespace {

Record entity(Kind k, Handle h = 0) {
  Record r;
  r.kind = k;
  r.type = std::string(name_of_kind(k));
  r.handle = h;
  return r;
}

// A drawing as an R12 file gives it: no handles, no block records, a block
// and model-space entities only.
TEST(DrawingFinish, MakesUpWhatAnR12FileLeavesOut) {
  Drawing d;
  d.header.set_text("$ACADVER", 1, "AC1009");
  d.header.set_text("$CLAYER", 8, "WALLS");
  Record layer = entity(Kind::Layer);
  layer.add_text(2, "WALLS");
  layer.add_integer(70, 0);
  d.table(TableKind::Layer).records.push_back(d.add(std::move(layer)));

  Block door;
  door.name = "DOOR";
  Record b = entity(Kind::Block);
  b.add_text(2, "DOOR");
  door.entities.push_back(d.add(std::move(b)));
  door.entities.push_back(d.add(entity(Kind::Line)));
  door.entities.push_back(d.add(entity(Kind::EndBlk)));
  d.blocks.push_back(door);

  Block model;
  model.name = "*Model_Space";
  model.entities.push_back(d.add(entity(Kind::Polyline)));
  model.entities.push_back(d.add(entity(Kind::Vertex)));
  model.entities.push_back(d.add(entity(Kind::SeqEnd)));
  model.entities.push_back(d.add(entity(Kind::Circle)));
  d.blocks.push_back(model);
  d.finish();

  // Every record has a handle and can be found by it.
  for (const Record& r : d.records) {
    ASSERT_NE(r.handle, 0u);
    EXPECT_EQ(d.find(r.handle), &r);
  }
  // Block records: DOOR, then model and paper space last.
  const Table& brt = d.table(TableKind::BlockRecord);
  ASSERT_EQ(brt.records.size(), 3u);
  EXPECT_EQ(d.at(brt.records[0]).name(), "DOOR");
  EXPECT_EQ(d.at(brt.records[1]).name(), "*Model_Space");
  EXPECT_EQ(d.at(brt.records[2]).name(), "*Paper_Space");
  const Block* ms = d.model_space();
  ASSERT_NE(ms, nullptr);
  EXPECT_EQ(d.at(ms->entities.front()).kind, Kind::Block);
  EXPECT_EQ(d.at(ms->entities.back()).kind, Kind::EndBlk);
  ASSERT_NE(d.paper_space(), nullptr);
  EXPECT_FALSE(d.paper_space()->purged);
  // Owners: the vertex belongs to its polyline, the circle to model space.
  const Record& pl = d.at(ms->entities[1]);
  EXPECT_EQ(d.at(ms->entities[2]).owner, pl.handle);
  EXPECT_EQ(d.at(ms->entities[3]).owner, pl.handle);
  EXPECT_EQ(d.at(ms->entities[4]).owner, d.at(ms->record).handle);
  // Default records and name lookups.
  EXPECT_NE(d.find_by_name(TableKind::Layer, "0"), nullptr);
  EXPECT_NE(d.find_by_name(TableKind::LType, "BYLAYER"), nullptr);
  EXPECT_NE(d.find_by_name(TableKind::LType, "continuous"), nullptr);
  const Record* walls = d.find_by_name(TableKind::Layer, "walls");
  ASSERT_NE(walls, nullptr);
  EXPECT_EQ(d.header.handle("$CLAYER#"), walls->handle);
  EXPECT_EQ(d.seek(TableKind::Layer, walls->handle), walls);
  EXPECT_EQ(d.seek(TableKind::LType, walls->handle), nullptr);
  EXPECT_EQ(d.block_by_name("door"), &d.blocks[0]);
  // An entity without a layer lands on layer "0".
  EXPECT_EQ(d.at(ms->entities[4]).entity.layer, d.find_by_name(TableKind::Layer, "0")->handle);

  EntityWalk walk(d, *ms);
  const Record* circle = &d.at(ms->entities[4]);
  EXPECT_EQ(walk.seek(circle->handle), circle);
  EXPECT_EQ(walk.next(), circle);
  EXPECT_EQ(walk.next()->kind, Kind::EndBlk);
  EXPECT_EQ(walk.next(), nullptr);
  EXPECT_EQ(walk.seek(d.at(d.blocks[0].entities[1]).handle), nullptr);  // not in this list
}

TEST(DrawingFinish, SecondUseOfAHandleIsRenumberedWithAWarning) {
  Drawing d;
  Block model;
  model.name = "*Model_Space";
  model.entities.push_back(d.add(entity(Kind::Line, 0x20)));
  model.entities.push_back(d.add(entity(Kind::Line, 0x20)));
  d.blocks.push_back(model);
  d.finish();
  const Block* ms = d.model_space();
  EXPECT_NE(d.at(ms->entities[1]).handle, d.at(ms->entities[2]).handle);
  ASSERT_EQ(d.warnings.size(), 1u);
  EXPECT_NE(d.warnings[0].text.find("20"), std::string::npos);
}

TEST(DrawingFinish, HeaderHandleGetsItsName) {
  Drawing d;
  Record layer = entity(Kind::Layer, 0x10);
  layer.add_text(2, "Doors");
  d.table(TableKind::Layer).records.push_back(d.add(std::move(layer)));
  d.header.set_handle("$CLAYER", 8, 0x10);
  d.finish();
  EXPECT_EQ(d.header.text("$CLAYER"), "Doors");
  EXPECT_EQ(d.header.handle("$CLAYER#"), 0x10u);
}

TEST(Kinds, NamesRoundTrip) {
  EXPECT_EQ(kind_of_name("lwpolyline"), Kind::LwPolyline);
  EXPECT_EQ(kind_of_name("3DFACE"), Kind::Face3d);
  EXPECT_EQ(kind_of_name("MLEADER"), Kind::MultiLeader);
  EXPECT_EQ(kind_of_name("NO_SUCH_THING"), Kind::Unknown);
  for (int k = 1; k < int(Kind::OtherObject); ++k)
    EXPECT_EQ(kind_of_name(name_of_kind(Kind(k))), Kind(k)) << k;
  TableKind t;
  ASSERT_TRUE(table_of_kind(Kind::BlockRecord, t));
  EXPECT_EQ(t, TableKind::BlockRecord);
  EXPECT_EQ(table_name(TableKind::AppId), "APPID");
  EXPECT_FALSE(table_of_kind(Kind::Line, t));
}

TEST(Groups, ValueTypesFollowTheGroupCodes) {
  struct Case {
    int code;
    ValueType type;
  } cases[] = {{0, ValueType::Text},       {10, ValueType::Point},     {20, ValueType::Real},
               {40, ValueType::Real},      {62, ValueType::Integer},   {90, ValueType::Integer},
               {100, ValueType::Text},     {105, ValueType::Handle},   {210, ValueType::Point},
               {290, ValueType::Boolean},  {310, ValueType::Binary},   {330, ValueType::Handle},
               {370, ValueType::Integer},  {390, ValueType::Handle},   {420, ValueType::Integer},
               {1000, ValueType::Text},    {1004, ValueType::Binary},  {1005, ValueType::Handle},
               {1010, ValueType::Point},   {1040, ValueType::Real},    {1071, ValueType::Integer}};
  for (const Case& c : cases) EXPECT_EQ(value_type_of_code(c.code), c.type) << c.code;
}

}  // namespace
}  // namespace dwgkit

namespace dwgkit {
namespace {

TEST(DrawingFinish, RepeatedTableNamesCarryTheSkipFlag) {
  Drawing d;
  for (const char* name : {"Walls", "WALLS", "Doors"}) {
    Record r;
    r.kind = Kind::Layer;
    r.type = "LAYER";
    r.add_text(2, name);
    d.table(TableKind::Layer).records.push_back(d.add(std::move(r)));
  }
  for (int i = 0; i < 2; ++i) {
    Record r;
    r.kind = Kind::VPort;
    r.type = "VPORT";
    r.add_text(2, "*ACTIVE");
    d.table(TableKind::VPort).records.push_back(d.add(std::move(r)));
  }
  d.finish();
  std::vector<std::string> walked;
  RecordWalk layers(d, TableKind::Layer);
  while (const Record* r = layers.next())
    if (!r->skip) walked.emplace_back(r->name());
  EXPECT_EQ(walked, (std::vector<std::string>{"Walls", "Doors", "0"}));
  EXPECT_EQ(d.find_by_name(TableKind::Layer, "walls")->name(), "Walls");
  RecordWalk vports(d, TableKind::VPort);
  EXPECT_EQ(vports.count(), 2u);
  while (const Record* r = vports.next()) EXPECT_FALSE(r->skip);
}

}  // namespace
}  // namespace dwgkit
