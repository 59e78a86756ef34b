// DWG files of R10 and R11/R12 read into the same model as the R12 DXF of the
// same drawing; damaged ones give the damage and its place, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dwgkit/kit.h"
#include "dwgkit/testing/old_dwg_twin.h"

namespace dwgkit {
namespace {

// Every release the kit reads before R13, newest first.
const char* const kOldTags[] = {"AC1009", "AC1006", "AC1004", "AC1003", "AC1002", "AC1001", "AC2.10", "AC1.50"};

// Takes the bytes of a DWG file. A failed load is recorded with EXPECT, since ASSERT cannot be
// used in a function that returns a value; the pointer may then be null, so the callers test it
// before they use it.
std::unique_ptr<Drawing> open(const std::vector<uint8_t>& bytes) {
  LoadResult r = load_memory(bytes.data(), bytes.size(), "sample.dwg");
  EXPECT_NE(r.drawing, nullptr) << r.message;
  return std::move(r.drawing);
}

// The same for the text of a DXF file; the overload follows from the argument, so twin.dwg() and
// twin.dxf() each reach their own.
std::unique_ptr<Drawing> open(const std::string& dxf) {
  LoadResult r = load_memory(dxf.data(), dxf.size(), "sample.dxf");
  EXPECT_NE(r.drawing, nullptr) << r.message;
  return std::move(r.drawing);
}

// Layers and line types are compared by name, so the two files need not give a record the same
// handle. A handle that finds no record gives its number in angle brackets, such as "<17>", which
// shows up in the failure text.
std::string name_of(const Drawing& d, Handle h) {
  const Record* r = d.find(h);
  return r ? std::string(r->name()) : "<" + std::to_string(h) + ">";
}

// Entity counts by kind, block by block.
std::map<std::string, std::map<std::string, int>> census(const Drawing& d) {
  // A block without entities gets no entry at all, as the inner map is made only when an entity is
  // counted.
  std::map<std::string, std::map<std::string, int>> c;
  for (const Block& b : d.blocks)
    for (uint32_t i : b.entities) ++c[b.name][d.at(i).type];
  return c;
}

// Every group of the DXF record is in the DWG record with the same value (the
// nth group of a code against the nth of that code).
void expect_same_groups(const Record& dwg, const Record& dxf, const std::string& where) {
  // Counts how often each code has come up so far in the DXF record. For the second group 10, nth
  // is 1, so the search below starts at the first 10 of the DWG record and moves on once. The
  // check goes one way: a group that only the DWG record has is not reported.
  std::map<int, size_t> seen;
  for (const Group& g : dxf.groups) {
    size_t nth = seen[g.code]++;
    size_t at = dwg.index_of(g.code);
    for (size_t k = 0; k < nth && at < dwg.groups.size(); ++k) at = dwg.index_of(g.code, at + 1);
    ASSERT_LT(at, dwg.groups.size()) << where << ": group " << g.code << " missing";
    const Group& h = dwg.groups[at];
    // The DXF group's type picks the comparison. Numbers of other types are compared as reals, so
    // an integer in one file matches an equal real in the other.
    switch (g.type) {
      case ValueType::Text:
        EXPECT_EQ(dwg.text_of(h), dxf.text_of(g)) << where << " group " << g.code;
        break;
      case ValueType::Point:
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(h.point[k], g.point[k], 1e-9) << where << " group " << g.code;
        break;
      default:
        EXPECT_NEAR(group_real(h), group_real(g), 1e-9) << where << " group " << g.code;
    }
  }
}

TEST(OldDwg, ReadsTheSameDrawingAsItsDxfTwin) {
  for (const char* tag : kOldTags) {
    SCOPED_TRACE(tag);
    OldDwgTwin twin = sample_old_drawing(tag);
    auto dwg = open(twin.dwg());
    auto dxf = open(twin.dxf());
    ASSERT_TRUE(dwg && dxf);
    EXPECT_EQ(dwg->version(), tag);
    // The sample is undamaged, so even one warning fails the test.
    for (const Warning& w : dwg->warnings) ADD_FAILURE() << w.text;

    EXPECT_EQ(census(*dwg), census(*dxf));
    for (const char* name : {"$EXTMIN", "$EXTMAX", "$LIMMAX", "$LTSCALE", "$TEXTSIZE", "$CLAYER"}) {
      const Group* a = dwg->header.find(name);
      const Group* b = dxf->header.find(name);
      ASSERT_TRUE(a && b) << name;
      if (a->type == ValueType::Text) {
        EXPECT_EQ(dwg->header.text_of(*a), dxf->header.text_of(*b)) << name;
      } else {
        // Only the first two components are compared; a z in either file plays no part.
        for (int k = 0; k < 2; ++k) EXPECT_DOUBLE_EQ(a->point[k], b->point[k]) << name;
      }
    }
    // The comparison above would also pass if both readers made the same mistake, so one value is
    // pinned to what the sample holds.
    EXPECT_EQ(dwg->header.text("$CLAYER"), "WALLS");

    // Table records are paired by index, so both readers must also keep the same order within a
    // table.
    for (TableKind tk : {TableKind::Layer, TableKind::LType, TableKind::Style, TableKind::AppId}) {
      const Table& a = dwg->table(tk);
      const Table& b = dxf->table(tk);
      ASSERT_EQ(a.records.size(), b.records.size()) << table_name(tk);
      for (size_t i = 0; i < a.records.size(); ++i)
        expect_same_groups(dwg->at(a.records[i]), dxf->at(b.records[i]),
                           std::string(table_name(tk)) + " " + std::string(dxf->at(b.records[i]).name()));
    }

    // Blocks are paired by name and may come in another order, but the entities within a block
    // must match one by one.
    ASSERT_EQ(dwg->blocks.size(), dxf->blocks.size());
    for (size_t b = 0; b < dxf->blocks.size(); ++b) {
      const Block& x = dxf->blocks[b];
      const Block* y = dwg->block_by_name(x.name);
      ASSERT_NE(y, nullptr) << x.name;
      EXPECT_EQ(y->model_space, x.model_space);
      ASSERT_EQ(y->entities.size(), x.entities.size()) << x.name;
      for (size_t i = 0; i < x.entities.size(); ++i) {
        const Record& e = dwg->at(y->entities[i]);
        const Record& f = dxf->at(x.entities[i]);
        const std::string where = x.name + " #" + std::to_string(i) + " " + f.type;
        // Stops at the first entity of another kind, since comparing the groups of two different
        // kinds would only bury the cause in further failures.
        ASSERT_EQ(e.type, f.type) << where;
        EXPECT_EQ(name_of(*dwg, e.entity.layer), name_of(*dxf, f.entity.layer)) << where;
        EXPECT_EQ(name_of(*dwg, e.entity.linetype), name_of(*dxf, f.entity.linetype)) << where;
        EXPECT_EQ(e.entity.colour, f.entity.colour) << where;
        expect_same_groups(e, f, where);
      }
    }
  }
}

TEST(OldDwg, TheFileNamesWhatItHolds) {
  auto d = open(sample_old_drawing("AC1009").dwg());
  ASSERT_TRUE(d);
  const Record* notes = d->find_by_name(TableKind::Layer, "NOTES");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->integer(62), -5);  // off
  EXPECT_EQ(notes->flags() & 1, 1);   // frozen
  const Block* model = d->model_space();
  ASSERT_NE(model, nullptr);
  // The INSERT with attributes, its ATTRIB and SEQEND follow in the list.
  std::vector<std::string> kinds;
  // Leaves out the BLOCK and ENDBLK records, so an index into kinds is one less than the index
  // into model->entities while only the BLOCK stands before it.
  for (uint32_t i : model->entities)
    if (d->at(i).kind != Kind::Block && d->at(i).kind != Kind::EndBlk) kinds.push_back(d->at(i).type);
  auto at = std::find(kinds.begin(), kinds.end(), "INSERT") - kinds.begin();
  // Also covers a missing INSERT: find() then gives the end, at equals kinds.size(), and the test
  // stops here before it indexes past the list. Passing it means that kinds has at least three
  // entries, which the later look at the last two relies on.
  ASSERT_LT(size_t(at + 2), kinds.size());
  EXPECT_EQ(kinds[size_t(at + 1)], "ATTRIB");
  EXPECT_EQ(kinds[size_t(at + 2)], "SEQEND");
  const Record& insert = d->at(model->entities[size_t(at) + 1]);  // after the BLOCK
  EXPECT_EQ(insert.integer(66), 1);
  EXPECT_EQ(insert.text(2), "DOOR");
  EXPECT_DOUBLE_EQ(insert.real(50), 90);
  // The entity past the jump is read, the viewport last.
  EXPECT_EQ(kinds.back(), "VIEWPORT");
  EXPECT_EQ(kinds[kinds.size() - 2], "CIRCLE");
  // The flat line lies at z 0, the raised circle at its elevation.
  for (uint32_t i : model->entities) {
    const Record& r = d->at(i);
    if (r.kind == Kind::Circle && r.real(40) == 2.5) {
      EXPECT_DOUBLE_EQ(r.point(10).z, 4.5);
    }
  }
}

// The two unknown records stand between two lines. Both lines must be counted, so the reader has
// to step over the unknown ones, and the two skips must be gathered into one warning with their
// number.
TEST(OldDwg, AnUnknownKindIsSkippedWithAWarningNamingIt) {
  OldDwgTwin t("AC1009");
  t.line({}, 0, 0, 0, 1, 1, 0);
  t.unknown_kind({}, 5);
  t.unknown_kind({}, 5);
  t.line({}, 1, 1, 0, 2, 2, 0);
  auto d = open(t.dwg());
  ASSERT_TRUE(d);
  EXPECT_EQ(census(*d)["*Model_Space"]["LINE"], 2);
  ASSERT_EQ(d->warnings.size(), 1u);
  EXPECT_EQ(d->warnings[0].text, "2 entities of the unknown kind 5 skipped");
}

// Writes the value low byte first: 0x00000410 becomes 10 04 00 00. The four bytes from the offset
// on must already exist.
void put_u32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + size_t(k)] = uint8_t(v >> (8 * k));
}

TEST(OldDwg, ADamagedHeaderGivesTheDamageAndItsPlace) {
  const std::vector<uint8_t> good = sample_old_drawing("AC1009").dwg();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  std::vector<Case> cases;
  // 0x400 is 1024, so the place named in the message is the very byte where the file ends.
  cases.push_back({"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 0x400),
                   "The file is damaged at byte 1024 (the header is cut short)"});
  std::vector<uint8_t> b = good;
  // The changed field is at byte 24, but the message names byte 20 (0x14), where the section's
  // start is stored: start and end are judged as a pair.
  put_u32(b, 0x18, uint32_t(good.size() + 10));
  cases.push_back({"entity section past the end", b,
                   "The file is damaged at byte 20 (the entity section lies "
                   "outside the file)"});
  // Starts again from the undamaged bytes, so that each case holds one damage only.
  b = good;
  // The value is so near the 32-bit limit that adding 16 to it wraps to 0, which tries the range
  // check as well as the plain comparison with the file size.
  put_u32(b, 0x1c, 0xFFFFFFF0u);
  cases.push_back({"block section past the end", b,
                   "The file is damaged at byte 28 (the block section lies "
                   "outside the file)"});
  for (const Case& c : cases) {
    LoadResult r = load_memory(c.bytes.data(), c.bytes.size(), "damaged.dwg");
    EXPECT_EQ(r.drawing, nullptr) << c.what;
    EXPECT_EQ(r.error, LoadError::Damaged) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
  }
}

TEST(OldDwg, ADamagedRecordIsSkippedAndTheRestRead) {
  OldDwgTwin t("AC1006");
  t.line({}, 0, 0, 0, 1, 1, 0);
  t.circle({}, 0, 0, 1);
  t.line({}, 1, 1, 0, 2, 2, 0);
  std::vector<uint8_t> b = t.dwg();
  // Only the low two bytes of the section's start are read, which is enough for a file this small.
  // A record's length is at its byte 2, so the start of the first line plus its length gives the
  // start of the circle.
  const size_t first = b[0x14] | b[0x15] << 8;
  const size_t circle = first + (b[first + 2] | b[first + 3] << 8);
  // The circle says it is 10 bytes long: too short for its centre and radius.
  b[circle + 2] = 10;
  b[circle + 3] = 0;
  auto d = open(b);
  ASSERT_TRUE(d);
  EXPECT_EQ(census(*d)["*Model_Space"]["LINE"], 1);
  ASSERT_FALSE(d->warnings.empty());
  // Searching backwards from position 0 for a result of 0 asks whether the text starts with the
  // prefix; the reason that follows it in the message is left open.
  EXPECT_EQ(d->warnings[0].text.rfind("The file is damaged at byte " + std::to_string(circle), 0), 0u)
      << d->warnings[0].text;
}

// Cut anywhere, or with bytes changed anywhere, a file opens or gives an
// error; the sanitizers catch a read past the buffer.
TEST(OldDwg, CutOrScrambledFilesNeverCrash) {
  // A fixed seed, raised by one for each release, makes a failing round come out the same on the
  // next run.
  uint32_t seed = 7;
  for (const char* tag : kOldTags) {
    const std::vector<uint8_t> good = sample_old_drawing(tag).dwg();
    // The cuts begin after the six bytes of the tag, so each shortened file still names its
    // release. Steps of 7 vary the place of the cut within the fields and keep the number of loads
    // down.
    for (size_t n = 6; n < good.size(); n += 7) {
      std::vector<uint8_t> cut(good.begin(), good.begin() + ptrdiff_t(n));
      LoadResult r = load_memory(cut.data(), cut.size(), "cut.dwg");
      if (!r.drawing) {
        // A cut file may still open; when it does not, the message has to name a place.
        EXPECT_EQ(r.message.rfind("The file is damaged at byte ", 0), 0u) << n << ": " << r.message;
      }
    }
    std::mt19937 random(seed++);
    for (int round = 0; round < 300; ++round) {
      std::vector<uint8_t> b = good;
      // The index runs from 6 to the last byte, so the tag stays whole and the file is still taken
      // for its release. One byte may be hit more than once in a round.
      for (int k = 0; k < 8; ++k) b[6 + random() % (b.size() - 6)] = uint8_t(random());
      LoadResult r = load_memory(b.data(), b.size(), "scrambled.dwg");
      if (!r.drawing) {
        EXPECT_EQ(r.error, LoadError::Damaged) << r.message;
      }
    }
  }
}

}  // namespace
}  // namespace dwgkit
