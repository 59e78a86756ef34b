// Damaged and foreign input: a clear error or a partial read with a warning,
// never a crash (the tests run under the sanitizers).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dwgkit/kit.h"
#include "dwgkit/testing/corpus.h"

namespace dwgkit {
namespace {

// Puts the given bytes into a new file under /tmp that lasts as long as the object. A test must
// keep the object alive until load has returned; those declared inside a loop are removed at the
// end of each turn.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes) {
    // This has to be a writable array and not a pointer to a literal, because mkstemp replaces the
    // six X characters in place.
    char name[] = "/tmp/vt_dxf_XXXXXX";
    int fd = mkstemp(name);
    // mkstemp leaves the file open, but the stream below opens it again by its path. The leading
    // :: picks the system's close, since the kit has a close of its own for drawings.
    if (fd >= 0) ::close(fd);
    path_ = name;
    // The stream is local to the constructor, so the bytes are flushed and the file closed before
    // a test can pass the path to load. Zero bytes in the string are written like any others.
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Returns the file's bytes unchanged. A file that cannot be opened gives an empty string, which
// callers can test for.
std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}


// A small R12 drawing: two lines and a circle.
std::string small_dxf(const std::string& middle = "") {
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n"
         "0\nLINE\n8\nA\n10\n0\n20\n0\n11\n1\n21\n1\n" +
         middle +
         "0\nLINE\n8\nB\n10\n2\n20\n2\n11\n3\n21\n3\n"
         "0\nCIRCLE\n8\nC\n10\n5\n20\n5\n40\n1\n"
         "0\nENDSEC\n0\nEOF\n";
}

// Counts in model space only. Each comparison adds 0 or 1.
int count_kind(const Drawing& d, Kind k) {
  int n = 0;
  for (uint32_t i : d.model_space()->entities) n += d.at(i).kind == k;
  return n;
}

// Looks for a part of a warning, so that a test depends only on the words that matter to it.
bool warned(const Drawing& d, const std::string& part) {
  for (const Warning& w : d.warnings)
    if (w.text.find(part) != std::string::npos) return true;
  return false;
}

TEST(DxfDamage, FilesThatAreNoDrawingGiveClearErrors) {
  // The PNG case gives its length of 16 because the bytes hold zeros. Without it the string would
  // end after the eighth byte.
  struct Case {
    std::string bytes;
    LoadError error;
  } cases[] = {
      {"", LoadError::EmptyFile},
      {"hello world\nthis is text\n", LoadError::NotADrawing},
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), LoadError::NotADrawing},
      {"0\nHELLO\n5\nthere\n", LoadError::NotADrawing},  // tags, but no DXF section
      {"AutoCAD Binary DXF\r\n\x1a", LoadError::NotADrawing},  // a cut sentinel is no binary DXF
  };
  for (const Case& c : cases) {
    TempFile f(c.bytes);
    LoadResult r = load(f.path());
    EXPECT_FALSE(r.drawing) << c.bytes;
    EXPECT_EQ(r.error, c.error) << c.bytes << " -> " << r.message;
    // Each failed load must also bring a message, though only the error code is compared exactly.
    EXPECT_FALSE(r.message.empty());
  }
  LoadResult missing = load("/tmp/no/such/file.dxf");
  EXPECT_EQ(missing.error, LoadError::CannotOpen);
  EXPECT_NE(missing.message.find("/tmp/no/such/file.dxf"), std::string::npos);
}

TEST(DxfDamage, BadGroupCodeSkipsToTheNextRecord) {
  TempFile f(small_dxf("xx\nnot a code\n"));
  LoadResult r = load(f.path());
  ASSERT_TRUE(r.drawing) << r.message;
  EXPECT_EQ(count_kind(*r.drawing, Kind::Line), 2);
  EXPECT_EQ(count_kind(*r.drawing, Kind::Circle), 1);
  EXPECT_TRUE(warned(*r.drawing, "Bad group code \"xx\" at line 27")) << r.drawing->warnings.front().text;
}

TEST(DxfDamage, BadValueIsReportedAndTheRecordKept) {
  // "abc" is not a number at all, while 1e999 is well formed but beyond the largest double, about
  // 1.8e308. Both must be reported, each with its own group code.
  TempFile f(small_dxf("0\nPOINT\n8\nP\n10\nabc\n20\n1e999\n"));
  LoadResult r = load(f.path());
  ASSERT_TRUE(r.drawing) << r.message;
  // Exactly one point must exist, or the loop below would find nothing and its checks would
  // silently be left out.
  ASSERT_EQ(count_kind(*r.drawing, Kind::Point), 1);
  EXPECT_TRUE(warned(*r.drawing, "Bad value \"abc\" for group 10"));
  EXPECT_TRUE(warned(*r.drawing, "Bad value \"1e999\" for group 20"));
  for (uint32_t i : r.drawing->model_space()->entities) {
    const Record& p = r.drawing->at(i);
    if (p.kind != Kind::Point) continue;
    // The default of 9 tells two cases apart: had the bad groups been dropped, 9 would come back,
    // while 0 shows that the group was kept with a value of zero.
    Point3 at = p.point(10, {9, 9, 9});
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);  // out of range: 0, never infinity
  }
}

TEST(DxfDamage, CutShortFilesKeepWhatCameBeforeTheCut) {
  std::string whole = small_dxf();
  size_t cut = whole.find("0\nCIRCLE");
  // Five more characters leave "0\nCIR" at the end, so the cut falls in the middle of the record's
  // name and no circle can come of it.
  TempFile f(whole.substr(0, cut + 5));
  LoadResult r = load(f.path());
  ASSERT_TRUE(r.drawing) << r.message;
  EXPECT_EQ(count_kind(*r.drawing, Kind::Line), 2);
  // Either wording will do here. What matters is that the reader tells of the missing end.
  EXPECT_TRUE(warned(*r.drawing, "cut short") || warned(*r.drawing, "no EOF"));
}

TEST(DxfDamage, CorpusFilesCutAnywhereNeverCrash) {
  for (const char* name : {"acadsharp__sample_AC1015_ascii.dxf", "acadsharp__sample_AC1032_binary.dxf",
                           "acadsharp__sample_AC1009_binary.dxf"}) {
    std::string whole = read_all(dxf_corpus(name));
    // An empty string would make every cut empty as well, and each load would then pass as an
    // ordinary error.
    ASSERT_FALSE(whole.empty()) << name;
    // The shares run from a handful of bytes to nearly the whole file: 0.00001 of 2,000,000 bytes
    // leaves about 20. The cuts thus fall in the very start, the early sections and the last
    // records.
    for (double share : {0.00001, 0.0004, 0.003, 0.05, 0.2, 0.5, 0.77, 0.999}) {
      size_t cut = size_t(double(whole.size()) * share);
      TempFile f(whole.substr(0, cut));
      LoadResult r = load(f.path());
      // Both outcomes are allowed, but neither may be silent: a partial drawing needs a warning,
      // and a refusal needs an error code and a message. Even the cut at 0.999 has lost the end of
      // the file.
      if (r.drawing) {
        EXPECT_FALSE(r.drawing->warnings.empty()) << name << " cut at " << cut;
      } else {
        EXPECT_NE(r.error, LoadError::None);
        EXPECT_FALSE(r.message.empty());
      }
    }
  }
}

TEST(DxfDamage, CorruptedBytesNeverCrash) {
  std::string whole = read_all(dxf_corpus("acadsharp__sample_AC1032_binary.dxf"));
  ASSERT_FALSE(whole.empty());
  // Bytes changed at a spread of places: the read stops there with a warning
  // or goes on; nothing is read outside the file.
  for (size_t at : {size_t(30), size_t(4000), size_t(100000), size_t(700000), whole.size() - 20}) {
    std::string bad = whole;
    // Writes the sixteen bytes FF, FE and so on down to F0. The size check keeps the writing
    // inside the string, whose length does not change.
    for (size_t k = 0; k < 16 && at + k < bad.size(); ++k) bad[at + k] = char(0xFF - k);
    TempFile f(bad);
    LoadResult r = load(f.path());
    // A drawing without a warning is accepted here, because the changed bytes may fall within a
    // value that can still be read.
    if (!r.drawing) {
      EXPECT_FALSE(r.message.empty());
    }
  }
  std::string ascii = read_all(dxf_corpus("acadsharp__sample_AC1015_ascii.dxf"));
  for (size_t at : {size_t(500), size_t(300000), size_t(2000000)}) {
    std::string bad = ascii;
    // Eight bytes are replaced by eight, so everything behind them keeps its offset. The first
    // line feed ends the line that was hit, which puts "-x" on a line of its own.
    bad.replace(at, 8, "\n-x\n\x01\x02\n7");
    TempFile f(bad);
    LoadResult r = load(f.path());
    // Unlike the binary file above, the text file must still give a drawing after such damage, and
    // it must carry a warning.
    ASSERT_TRUE(r.drawing) << at << ": " << r.message;
    EXPECT_FALSE(r.drawing->warnings.empty()) << at;
  }
}

// A read that left something of the drawing out, or read values it could
// not make sense of, tells of damage; one that only met a file straying from
// the format (a newer version, a missing end marker, header values outside
// any section, a repeated block definition that no reference can reach)
// gives notices alone: nothing drawn is lost.
TEST(DxfDamage, WhatALoadLeftOutIsDamageWhatItOnlyNoticedIsNot) {
  const std::string whole = small_dxf();
  // This text must equal the start of small_dxf character for character, because its length is
  // used to cut the header off. The same holds for the end marks below, which are removed by their
  // length.
  const std::string header = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n";
  const std::string entities = whole.substr(header.size());
  const std::string end = "0\nENDSEC\n0\nEOF\n";
  const std::string without_end = whole.substr(0, whole.size() - end.size());
  // Each case gives the input, the expected answer of damaged() and part of one expected warning.
  // Most inputs are put together from the pieces above, so that they differ from the whole drawing
  // in one respect.
  struct Case {
    const char* what;
    std::string bytes;
    bool damaged;
    const char* told;  // a warning of the read; "" for none
  } cases[] = {
      {"whole", whole, false, ""},
      {"cut inside a record", whole.substr(0, whole.find("0\nCIRCLE") + 5), true, "cut short"},
      {"cut before a record", whole.substr(0, whole.find("0\nCIRCLE")), true, "cut short"},
      {"cut inside the header", header.substr(0, header.find("0\nENDSEC")), true, "cut short"},
      {"cut between the header and the entities", header, true, "cut short"},
      {"no EOF after the last section", without_end + "0\nENDSEC\n", false, "has no EOF"},
      {"a version newer than the kit knows", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1040\n0\nENDSEC\n" + entities,
       false, "newer than the kit knows"},
      {"header values outside any section", header + "9\n$EXTMIN\n10\n0\n20\n0\n0\nENDSEC\n" + entities, false,
       "outside any section"},
      {"an entity outside any section", header + "0\nLINE\n8\nX\n10\n0\n20\n0\n11\n1\n21\n1\n" + entities, true,
       "outside any section"},
      {"a section without its ENDSEC", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n" + entities, false,
       "has no ENDSEC"},
      {"a bad group code", small_dxf("xx\nnot a code\n"), true, "Bad group code"},
      {"a value that is no number", small_dxf("0\nPOINT\n8\nP\n10\nabc\n20\n1\n"), true, "Bad value"},
      {"a block without its ENDBLK and a second one of its name",
       "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n"
       "0\nBLOCK\n2\nb\n0\nCIRCLE\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n0\nENDSEC\n" + entities,
       false, "second or nameless block definition"},
      {"a nameless block", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n70\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n"
                           "0\nENDBLK\n0\nENDSEC\n" + entities,
       true, "second or nameless block definition"},
  };
  // Two cases lie close together: the file cut before the circle and the one without EOF both lack
  // the end mark. Only the second has closed its section with ENDSEC, so nothing can be missing
  // from it and it does not count as damaged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile f(c.bytes);
    LoadResult r = load(f.path());
    ASSERT_TRUE(r.drawing) << r.message;
    // Gathers all warnings with their kind, so that a failed check shows what the reader really
    // said.
    std::string all;
    for (const Warning& w : r.drawing->warnings)
      all += (w.kind == Warning::Kind::damage ? "damage: " : "notice: ") + w.text + "\n";
    EXPECT_EQ(r.drawing->damaged(), c.damaged) << all;
    // With an empty expectation there must be no warning at all. Otherwise one matching warning is
    // enough, and others may stand beside it.
    if (*c.told == 0) EXPECT_TRUE(r.drawing->warnings.empty()) << all;
    else EXPECT_TRUE(warned(*r.drawing, c.told)) << all;
  }
}

// Past the warnings' limit, the line that counts those left out tells of
// damage when one of them did.
TEST(DxfDamage, WarningsPastTheLimitKeepTheirDamage) {
  std::string notices, bad_values;
  // Each round adds a TABLES section whose LAYER table is not closed. This is worth a notice but
  // loses nothing, and 300 of them must be more than the limit.
  for (int i = 0; i < 300; ++i) notices += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nENDSEC\n";
  bad_values = "0\nPOINT\n8\nP\n10\nabc\n20\n1\n";
  // Starts at the ENTITIES section, leaving the header out, so that the notices can stand in front
  // of it.
  const std::string tail = small_dxf().substr(small_dxf().find("0\nSECTION\n2\nENTITIES"));
  TempFile only_notices(notices + tail);
  LoadResult a = load(only_notices.path());
  ASSERT_TRUE(a.drawing) << a.message;
  // This must hold first: unless the limit was passed, the answer of damaged() below would say
  // nothing about the warnings left out.
  ASSERT_TRUE(warned(*a.drawing, "more warnings"));
  EXPECT_FALSE(a.drawing->damaged());
  // The bad point goes in just before the ENDSEC of the entities. It is read after all 300
  // notices, so its warning falls among those that are only counted.
  TempFile then_damage(notices + tail.substr(0, tail.find("0\nENDSEC")) + bad_values + "0\nENDSEC\n0\nEOF\n");
  LoadResult b = load(then_damage.path());
  ASSERT_TRUE(b.drawing) << b.message;
  ASSERT_TRUE(warned(*b.drawing, "more warnings"));
  EXPECT_TRUE(b.drawing->damaged());
}

TEST(DxfDamage, BlockWithoutEndblkIsClosedAndARepeatedOneSkipped) {
  TempFile f(
      "0\nSECTION\n2\nBLOCKS\n"
      "0\nBLOCK\n2\nB\n70\n0\n10\n0\n20\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"
      "0\nBLOCK\n2\nb\n0\nCIRCLE\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n"
      "0\nENDSEC\n0\nEOF\n");
  LoadResult r = load(f.path());
  ASSERT_TRUE(r.drawing) << r.message;
  // Block names are matched without regard to case, so "b" repeats "B". The first definition is
  // the one that must be found.
  const Block* b = r.drawing->block_by_name("B");
  ASSERT_NE(b, nullptr);
  // The three records are the BLOCK, its LINE and an ENDBLK that the file does not hold. A circle
  // in the list would mean that the second definition had run into the first.
  ASSERT_EQ(b->entities.size(), 3u);
  EXPECT_EQ(r.drawing->at(b->entities[1]).kind, Kind::Line);
  EXPECT_EQ(r.drawing->at(b->entities[2]).kind, Kind::EndBlk);
  EXPECT_TRUE(warned(*r.drawing, "Block B has no ENDBLK"));
  EXPECT_TRUE(warned(*r.drawing, "second or nameless block definition \"b\""));
}

// Layers and line types that no table names are made up for the entities
// kept, each entity pointing at its own; a name that only a skipped record
// gave (a repeated block's entity, a BLOCK in the entities) makes up none.
TEST(DxfDamage, NamesOfKeptEntitiesAloneMakeUpLayersAndLineTypes) {
  // The file has no tables at all, so every layer and line type found afterwards was made up by
  // the reader.
  TempFile f(
      "0\nSECTION\n2\nBLOCKS\n"
      "0\nBLOCK\n2\nB\n8\nBLOCKLAYER\n70\n0\n10\n0\n20\n0\n"
      "0\nLINE\n8\nINBLOCK\n6\nDASHED\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n"
      "0\nBLOCK\n2\nb\n0\nCIRCLE\n8\nGHOSTBLOCK\n6\nGHOSTTYPE\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n"
      "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n8\nWALLS\n10\n0\n20\n0\n11\n1\n21\n1\n"
      "0\nBLOCK\n8\nGHOSTENTITY\n6\nGHOSTTYPE2\n2\nX\n"
      "0\nCIRCLE\n8\nwalls\n6\nDOTTED\n10\n0\n20\n0\n40\n1\n"
      "0\nENDSEC\n0\nEOF\n");
  LoadResult r = load(f.path());
  ASSERT_TRUE(r.drawing) << r.message;
  const Drawing& d = *r.drawing;
  // BLOCKLAYER is named only by the BLOCK record itself, which shows that the BLOCK of a kept
  // definition counts as a kept entity too.
  for (const char* made : {"BLOCKLAYER", "INBLOCK", "WALLS"})
    EXPECT_NE(d.find_by_name(TableKind::Layer, made), nullptr) << made;
  for (const char* made : {"DASHED", "DOTTED"}) EXPECT_NE(d.find_by_name(TableKind::LType, made), nullptr) << made;
  for (const char* ghost : {"GHOSTBLOCK", "GHOSTENTITY"})
    EXPECT_EQ(d.find_by_name(TableKind::Layer, ghost), nullptr) << ghost;
  for (const char* ghost : {"GHOSTTYPE", "GHOSTTYPE2"})
    EXPECT_EQ(d.find_by_name(TableKind::LType, ghost), nullptr) << ghost;
  // These two turn a handle back into the name of its record, so the checks below can compare
  // names instead of made-up handles.
  auto layer_of = [&](Handle h) { return std::string(d.seek(TableKind::Layer, h)->name()); };
  auto linetype_of = [&](Handle h) { return std::string(d.seek(TableKind::LType, h)->name()); };
  const Block* b = d.block_by_name("B");
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->entities.size(), 3u);
  EXPECT_EQ(layer_of(d.at(b->entities[0]).entity.layer), "BLOCKLAYER");
  EXPECT_EQ(layer_of(d.at(b->entities[1]).entity.layer), "INBLOCK");
  EXPECT_EQ(linetype_of(d.at(b->entities[1]).entity.linetype), "DASHED");
  // The file defines no such block; the reader has to supply model space for the entities section.
  const Block* model = d.block_by_name("*Model_Space");
  ASSERT_NE(model, nullptr);
  std::vector<const Record*> drawn;
  for (uint32_t i : model->entities)
    if (d.at(i).kind == Kind::Line || d.at(i).kind == Kind::Circle) drawn.push_back(&d.at(i));
  // The stray BLOCK stands between the line and the circle. Finding both shows that skipping it
  // did not take the circle along.
  ASSERT_EQ(drawn.size(), 2u);
  // The second names the first's layer in other letters: one layer for both.
  EXPECT_EQ(drawn[0]->entity.layer, drawn[1]->entity.layer);
  // The layer keeps the spelling that was read first, "WALLS" and not "walls".
  EXPECT_EQ(layer_of(drawn[0]->entity.layer), "WALLS");
  const Record* bylayer = d.find_by_name(TableKind::LType, "BYLAYER");
  ASSERT_NE(bylayer, nullptr);
  // The line has no group 6, so it must get the BYLAYER line type, which has a record of its own
  // even though the file names none.
  EXPECT_EQ(drawn[0]->entity.linetype, bylayer->handle);
  EXPECT_EQ(linetype_of(drawn[1]->entity.linetype), "DOTTED");
}

TEST(DxfDamage, OverlongLineStopsTheRead) {
  // The text value is 3,145,728 characters long and stands between the two lines of the small
  // drawing. The first LINE is complete by then; the second lies behind it and is not reached,
  // which is why one line is expected and not two.
  TempFile f(small_dxf("0\nTEXT\n1\n" + std::string(size_t(3) << 20, 'x') + "\n"));
  LoadResult r = load(f.path());
  ASSERT_TRUE(r.drawing) << r.message;
  EXPECT_EQ(count_kind(*r.drawing, Kind::Line), 1);
  EXPECT_TRUE(warned(*r.drawing, "too long"));
}

TEST(DxfDamage, ProgressRisesToOneHundred) {
  // Starting at -1 lets a first report of 0 pass the test for a rise. Each later value must be
  // greater than the one before, so a repeated value fails too.
  int last = -1;
  bool rising = true;
  LoadResult r = load(dxf_corpus("acadsharp__sample_AC1015_ascii.dxf"), [&](int32_t p) {
    rising = rising && p > last && p >= 0 && p <= 100;
    last = p;
  });
  ASSERT_TRUE(r.drawing);
  EXPECT_TRUE(rising);
  EXPECT_EQ(last, 100);
}

// Any library exception raised while a file is read (a container refusing a
// size taken from the file, say) ends that load with "damaged", never the
// program, and the kit goes on loading other files.
TEST(DxfDamage, ExceptionDuringTheReadEndsTheLoadAsDamaged) {
  LoadResult r = load(dxf_corpus("acadsharp__sample_AC1015_ascii.dxf"), [](int32_t p) {
    // The ends of the range are left out, so the exception comes from the middle of the read, when
    // part of the drawing has already been built.
    if (p > 0 && p < 100) throw std::length_error("vector::_M_default_append");
  });
  // The partly built drawing is not handed out, unlike a file cut short, which gives what was read
  // so far.
  EXPECT_FALSE(r.drawing);
  EXPECT_EQ(r.error, LoadError::Damaged);
  EXPECT_EQ(r.message, "The file is damaged");
  // A second load must work straight away, so the broken one may leave nothing behind that stands
  // in its way.
  EXPECT_TRUE(load(dxf_corpus("ezdxf__small_r13.dxf")).drawing);
}

TEST(DxfDamage, SeveralDrawingsOpenAtOnce) {
  LoadResult a = load(dxf_corpus("ezdxf__small_r13.dxf"));
  LoadResult b = load(dxf_corpus("ezdxf__small_r14.dxf"));
  ASSERT_TRUE(a.drawing && b.drawing);
  EXPECT_EQ(a.drawing->version(), "AC1012");
  EXPECT_EQ(b.drawing->version(), "AC1014");
  // Closing empties the pointer it is given. The second drawing must stay usable, so the two may
  // not share anything that closing the first one releases.
  close(a.drawing);
  EXPECT_FALSE(a.drawing);
  EXPECT_NE(b.drawing->model_space(), nullptr);
}

}  // namespace
}  // namespace dwgkit
