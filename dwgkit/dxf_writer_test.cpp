// The writer: new drawings, its operations, and drawings saved as DXF and
// read back through our reader and through ezdxf.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "dwgkit/file_save.h"
#include "dwgkit/kit.h"
#include "dwgkit/readers.h"
#include "dwgkit/testing/compare.h"
#include "dwgkit/testing/dwg_twin.h"
#include "dwgkit/testing/process.h"
#include "dwgkit/testing/test_drawings.h"
#include "dwgkit/writer.h"
#include "testing/test_paths.h"

namespace dwgkit {
namespace {

namespace fs = std::filesystem;

// A temporary folder of the test, removed with everything in it.
class TempFolder {
 public:
  // mkdtemp writes the unique name over the X's in place, so the template has to be a writable
  // string rather than a literal. If the folder cannot be made, path_ is left empty.
  TempFolder() {
    std::string templ = (fs::temp_directory_path() / "vt_dxfwrite_XXXXXX").string();
    path_ = ::mkdtemp(templ.data()) ? templ : std::string();
  }
  // Owner rights are added back before the removal, because a folder without write permission
  // cannot be emptied. Both calls take an error_code, so a failed cleanup is ignored instead of
  // throwing out of a destructor.
  ~TempFolder() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }
  // Lists files and folders directly inside, not what lies deeper. The names are sorted because
  // directory_iterator gives them in no defined order and the tests compare the whole list.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::string path_;
};

// Reads in binary mode so that two files can be compared byte for byte. A file that cannot be
// opened gives an empty string, with no error of its own.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Saves as DXF and loads the result through our own reader. A failed save or load is recorded here
// and returns null, so callers need only an ASSERT_NE on the pointer before using it. A warning
// from the reader also fails the test, though the drawing is still returned: a file we wrote
// should give the reader nothing to warn about.
std::unique_ptr<Drawing> save_and_load(const Drawing& d, const std::string& path) {
  WriteStatus s = save_dxf(d, path);
  EXPECT_TRUE(s.ok()) << s.message;
  if (!s.ok()) return nullptr;
  LoadResult r = load(path);
  EXPECT_NE(r.drawing, nullptr) << r.message;
  if (r.drawing) {
    std::string warnings;
    for (const Warning& w : r.drawing->warnings) warnings += w.text + "\n";
    EXPECT_TRUE(r.drawing->warnings.empty()) << warnings;
  }
  // The drawing is a member of the local result, not a local itself, so the return would not move
  // it without std::move, and a unique_ptr cannot be copied.
  return std::move(r.drawing);
}

// ---- ezdxf, run as a process ---------------------------------------------

const char* const kPython = "/usr/bin/python3";

// Loads the file with ezdxf's readfile and audits it, then again through its
// recover loader; prints each error and fix, and the entities of model
// space, paper space and the blocks by type.
const char* const kEzdxfCheck = R"(
import sys
try:
    import ezdxf
    from ezdxf import recover
except ImportError:
    print("MISSING python3-ezdxf")
    sys.exit(3)
path = sys.argv[1]
doc = ezdxf.readfile(path)
auditor = doc.audit()
for e in auditor.errors:
    print("ERROR", e.code, e.message)
for f in auditor.fixes:
    print("FIX", f.code, f.message)
doc2, auditor2 = recover.readfile(path)
for e in auditor2.errors:
    print("RECOVER-ERROR", e.code, e.message)
for f in auditor2.fixes:
    print("RECOVER-FIX", f.code, f.message)
def census(name, layout):
    counts = {}
    for e in layout:
        counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
    print("LAYOUT", name, " ".join(k + "=" + str(counts[k]) for k in sorted(counts)))
census("*Model_Space", doc.modelspace())
census("*Paper_Space", doc.layout("Layout1"))
for b in doc.blocks:
    if not b.name.startswith("*"):
        census(b.name, b)
print("VERSION", doc.dxfversion, "CODEPAGE", doc.header.get("$DWGCODEPAGE"))
print("DONE")
)";

// What one run of the script reported. The flag ran is set only by the closing DONE line, so a
// script that stopped halfway on an exception leaves it false even if it had already printed some
// lines.
struct EzdxfReport {
  bool ran = false;
  std::string output;
  std::vector<std::string> problems;  // ERROR, FIX and RECOVER lines
  std::map<std::string, std::string> layouts;  // name -> census
};

// Hands the script to Python with -c, which makes the path sys.argv[1], and sorts the printed
// lines into the report. Failures to start or finish are recorded here; callers still have to
// check ran before they trust that problems is empty for a good reason.
EzdxfReport run_ezdxf(const std::string& path) {
  EzdxfReport rep;
  ProcessResult p = run_process({kPython, "-c", kEzdxfCheck, path}, 300);
  rep.output = p.output;
  EXPECT_TRUE(p.started) << "cannot start " << kPython << " (Debian package python3)";
  EXPECT_FALSE(p.timed_out) << "ezdxf did not finish on " << path;
  // 3 is the exit code the script itself gives when ezdxf cannot be imported. It is told apart
  // from other failures so that the message names the package to install instead of showing a
  // Python trace.
  if (p.exit_code == 3) {
    ADD_FAILURE() << "Debian package python3-ezdxf is missing (scripts/deps.sh installs it)";
    return rep;
  }
  EXPECT_EQ(p.exit_code, 0) << p.output;
  std::istringstream lines(p.output);
  std::string line;
  while (std::getline(lines, line)) {
    // rfind with position 0 matches only at the start of the line, so it is a prefix test. The
    // prefix RECOVER takes in both RECOVER-ERROR and RECOVER-FIX.
    if (line.rfind("ERROR", 0) == 0 || line.rfind("FIX", 0) == 0 || line.rfind("RECOVER", 0) == 0)
      rep.problems.push_back(line);
    if (line.rfind("LAYOUT ", 0) == 0) {
      // The name starts after the 7 characters of "LAYOUT ". For "LAYOUT INNER LINE=2 TEXT=1" the
      // next space is at 12, so the key is the 5 characters "INNER" and the census is "LINE=2
      // TEXT=1". An empty layout gives an empty census.
      const size_t space = line.find(' ', 7);
      rep.layouts[line.substr(7, space - 7)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    if (line == "DONE") rep.ran = true;
  }
  return rep;
}

// Our census of a block's list in ezdxf's form: the types of its entities
// without BLOCK, ENDBLK and the sub-entities ezdxf keeps inside their parent.
std::string our_census(const Drawing& d, const Block& b) {
  // An ordered map gives the types in the same order as sorted() in the script, so that the two
  // censuses can be compared as plain strings, such as "CIRCLE=1 LINE=2". A list with nothing to
  // count gives an empty string, as the script's line does.
  std::map<std::string, int> counts;
  for (uint32_t i : b.entities) {
    const Record& r = d.at(i);
    if (r.kind == Kind::Block || r.kind == Kind::EndBlk || r.kind == Kind::Vertex || r.kind == Kind::Attrib ||
        r.kind == Kind::SeqEnd)
      continue;
    ++counts[r.type];
  }
  std::string s;
  for (const auto& [type, n] : counts) s += (s.empty() ? "" : " ") + type + "=" + std::to_string(n);
  return s;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// ---- A new drawing --------------------------------------------------------

TEST(DxfWriter, NewDrawingHoldsWhatA2000DrawingStartsWith) {
  std::unique_ptr<Drawing> d = new_drawing();
  const Header& h = d->header;
  EXPECT_EQ(h.text("$ACADVER"), "AC1015");
  // The header holds the code page as a number; in the written file it reads ANSI_1252, which the
  // ezdxf test checks.
  EXPECT_EQ(h.integer("$DWGCODEPAGE"), 30);
  EXPECT_EQ(h.text("$CLAYER"), "0");
  EXPECT_EQ(h.text("$CELTYPE"), "ByLayer");
  EXPECT_EQ(h.text("$TEXTSTYLE"), "Standard");
  EXPECT_EQ(h.text("$DIMSTYLE"), "Standard");
  for (const char* v : {"$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX"}) EXPECT_TRUE(h.has(v)) << v;
  // Julian dates of today (after 2020).
  EXPECT_GT(h.real("$TDCREATE"), 2458850.0);
  EXPECT_EQ(h.real("$TDCREATE"), h.real("$TDUPDATE"));
  // The seed must lie strictly above the highest handle in use, otherwise the next record made
  // would share a handle with an existing one. next_free_handle has to agree with the header,
  // since both say where new handles start.
  Handle top = 0;
  for (const Record& r : d->records) top = std::max(top, r.handle);
  EXPECT_GT(h.handle("$HANDSEED"), top);
  EXPECT_EQ(d->next_free_handle(), h.handle("$HANDSEED"));

  // One table and the names it must hold, in order.
  struct Row {
    TableKind table;
    std::vector<std::string> names;
  };
  const Row rows[] = {
      {TableKind::VPort, {"*ACTIVE"}},          {TableKind::LType, {"ByBlock", "ByLayer", "Continuous"}},
      {TableKind::Layer, {"0"}},                {TableKind::Style, {"Standard"}},
      {TableKind::View, {}},                    {TableKind::Ucs, {}},
      {TableKind::AppId, {"ACAD"}},             {TableKind::DimStyle, {"Standard"}},
      {TableKind::BlockRecord, {"*Model_Space", "*Paper_Space"}},
  };
  for (const Row& row : rows) {
    const Table& t = d->table(row.table);
    // Each table needs its head, even the view and UCS tables that hold no records, because the
    // head's handle is what the records name as their owner.
    ASSERT_NE(t.control, kNone) << table_name(row.table);
    std::vector<std::string> names;
    for (uint32_t i : t.records) {
      names.emplace_back(d->at(i).name());
      EXPECT_EQ(d->at(i).owner, d->at(t.control).handle);
    }
    EXPECT_EQ(names, row.names) << table_name(row.table);
    // Group 70 of the head must agree with the number of records: 3 for the line types, 0 for the
    // views.
    EXPECT_EQ(d->at(t.control).integer(70), int64_t(row.names.size())) << table_name(row.table);
  }
  const Record* layer0 = d->find_by_name(TableKind::Layer, "0");
  EXPECT_EQ(layer0->integer(62), 7);
  EXPECT_EQ(layer0->text(6), "Continuous");
  // Asked for in capitals on purpose: the record is named "Standard", and lookups by name ignore
  // case.
  EXPECT_EQ(d->find_by_name(TableKind::Style, "STANDARD")->text(3), "txt");

  const Record* root = root_dictionary(*d);
  ASSERT_NE(root, nullptr);
  std::vector<std::string> entries;
  for (const DictionaryEntry& e : dictionary_entries(*root)) entries.emplace_back(e.name);
  EXPECT_EQ(entries, (std::vector<std::string>{"ACAD_GROUP", "ACAD_LAYOUT", "ACAD_MLINESTYLE", "ACAD_PLOTSETTINGS",
                                                "ACAD_PLOTSTYLENAME"}));
  // The layouts are tied to the space records and back.
  const Record* layouts = d->find(dictionary_lookup(*root, "ACAD_LAYOUT"));
  ASSERT_NE(layouts, nullptr);
  // The link is checked in both directions: group 340 of the block record holds the layout's
  // handle, and the layout's group 330 holds the block record's. With one side missing or crossed,
  // model and paper space could be swapped without either lookup failing.
  for (const auto& [layout, space] : {std::pair{"Model", d->model_space()}, std::pair{"Layout1", d->paper_space()}}) {
    const Record* l = d->find(dictionary_lookup(*layouts, layout));
    ASSERT_NE(l, nullptr) << layout;
    const Record& br = d->at(space->record);
    EXPECT_EQ(br.handle_at(340), l->handle) << layout;
    const Group* tied = l->find(330);
    ASSERT_NE(tied, nullptr);
    EXPECT_EQ(tied->handle, br.handle) << layout;
  }
  const Record* names = d->find(dictionary_lookup(*root, "ACAD_PLOTSTYLENAME"));
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->type, "ACDBDICTIONARYWDFLT");
  // Group 340 of this dictionary is the handle of its default entry, a placeholder object. Layer
  // "0" must name that same object in group 390, or the layer would refer to a plot style outside
  // the dictionary.
  EXPECT_EQ(d->find(names->handle_at(340))->type, "ACDBPLACEHOLDER");
  EXPECT_EQ(layer0->handle_at(390), names->handle_at(340));
  const Record* mlines = d->find(dictionary_lookup(*root, "ACAD_MLINESTYLE"));
  EXPECT_EQ(d->find(dictionary_lookup(*mlines, "Standard"))->type, "MLINESTYLE");
}

// ---- Round trips ----------------------------------------------------------

TEST(DxfWriter, BuiltDrawingsReadBackEqual) {
  // Each drawing goes out and back twice. The first trip compares the drawings as records; the
  // second compares the files as bytes, which also covers what the record comparison might count
  // as equal, such as the order of groups or the way a number is spelled.
  TempFolder tmp;
  struct Case {
    const char* name;
    std::unique_ptr<Drawing> (*build)();
  };
  // The cases grow from an empty drawing, through one with filled tables, to one with everything,
  // so the first case that fails shows roughly where the trouble lies. The lambdas capture
  // nothing, which lets them convert to the plain function pointer in Case.
  const Case cases[] = {{"new", [] { return new_drawing(); }},
                        {"tables", [] {
                           auto d = new_drawing();
                           add_test_tables(*d);
                           return d;
                         }},
                        {"everything", [] { return build_test_drawing(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Drawing> built = c.build();
    std::unique_ptr<Drawing> back = save_and_load(*built, tmp.file(std::string(c.name) + ".dxf"));
    ASSERT_NE(back, nullptr);
    std::vector<Difference> diffs = compare_drawings(*built, *back);
    EXPECT_TRUE(diffs.empty()) << describe(diffs);
    // Saved again, the file is the same byte for byte.
    ASSERT_TRUE(save_dxf(*back, tmp.file("again.dxf")).ok());
    EXPECT_EQ(slurp(tmp.file("again.dxf")), slurp(tmp.file(std::string(c.name) + ".dxf")));
  }
}

TEST(DxfWriter, TestDrawingHoldsWhatWasBuilt) {
  TempFolder tmp;
  // Equality with the built drawing would also hold if the builder itself had left something out.
  // This test therefore checks chosen values of the loaded drawing against constants.
  std::unique_ptr<Drawing> built = build_test_drawing();
  std::unique_ptr<Drawing> d = save_and_load(*built, tmp.file("t.dxf"));
  ASSERT_NE(d, nullptr);
  // Extended data in order, the binary chunk as its 9 bytes.
  const Block* model = d->model_space();
  const Record* line = nullptr;
  // There is no break, so the last line in the list is the one examined below. A line added to
  // model space after it in the test drawing would take its place.
  for (uint32_t i : model->entities)
    if (d->at(i).kind == Kind::Line) line = &d->at(i);
  ASSERT_NE(line, nullptr);
  // The walk covers the groups of one application only, from its 1001 on. The line carries data of
  // two applications, and neither list of codes may contain groups of the other.
  XDataWalk w(*line, "VISTRANE");
  std::vector<int> codes;
  while (const Group* g = w.next()) {
    codes.push_back(g->code);
    if (g->code == 1004) {
      // The length is given so that the chunk is compared as exactly 9 bytes, decoded from the
      // hexadecimal text that DXF uses for binary groups.
      EXPECT_EQ(w.text(*g), std::string_view("ID_ENT=17", 9));
    }
    if (g->code == 1000) {
      EXPECT_EQ(w.text(*g).substr(0, 7), "ID_ENT=");
    }
  }
  // The two 1002 groups are the opening and closing braces around the list, so they must stay on
  // either side of the values. The order counts here, not just the presence of each code.
  EXPECT_EQ(codes, (std::vector<int>{1001, 1002, 1000, 1004, 1071, 1002}));
  XDataWalk other(*line, "BRANNIX");
  codes.clear();
  while (const Group* g = other.next()) codes.push_back(g->code);
  EXPECT_EQ(codes, (std::vector<int>{1001, 1070, 1040, 1010}));
  EXPECT_EQ(d->find(line->entity.layer)->name(), "MARKUP_RED");
  EXPECT_EQ(d->find(line->entity.linetype)->name(), "DASHED");
  // The dashes of a line type.
  const Record* center = d->find_by_name(TableKind::LType, "center");
  ASSERT_NE(center, nullptr);
  // Group 73 is the number of dash elements and group 40 the total length of the pattern. The
  // lookup in small letters again relies on names matching without regard to case.
  EXPECT_EQ(center->integer(73), 4);
  EXPECT_EQ(center->real(40), 2.0);
  // Polyline with its vertices; hatch paths.
  for (uint32_t i : model->entities) {
    const Record& r = d->at(i);
    if (r.kind == Kind::Polyline) {
      // sub_entities gives the vertices without the SEQEND that closes them, so four vertices give
      // a size of 4. The bulge is looked for on the second one, which would catch vertices that
      // came back in another order.
      std::vector<const Record*> vs = sub_entities(*d, r);
      ASSERT_EQ(vs.size(), 4u);
      EXPECT_EQ(read_vertex(*vs[1]).bulge, 0.5);
      // A vertex is owned by its polyline, not by the block record. The ownership check on block
      // INNER further down leaves out vertices and SEQEND for this reason.
      EXPECT_EQ(vs[3]->owner, r.handle);
    }
    if (r.kind == Kind::Hatch) {
      Hatch h = read_hatch(r);
      // The two paths differ in kind, so a reader that lost count of the edges in the first would
      // misread the second. An arc among the edges matters because it has a different set of
      // groups from a line, and the clockwise edge shows that the direction flag is kept.
      ASSERT_EQ(h.paths.size(), 2u);
      EXPECT_EQ(h.paths[0].edges.size(), 4u);
      EXPECT_EQ(h.paths[0].edges[1].type, EdgeType::Arc);
      EXPECT_EQ(h.paths[1].flags, 16);
      EXPECT_FALSE(h.paths[1].edges[0].counter_clockwise);
      EXPECT_EQ(h.seed_points.size(), 1u);
      EXPECT_TRUE(h.solid);
    }
  }
  // Block lists: entities before ENDBLK, owned by their block record.
  const Block* inner = d->block_by_name("inner");
  ASSERT_NE(inner, nullptr);
  // The closing ENDBLK is part of the list, and must be its last member even though entities are
  // appended to the block after it has been made.
  EXPECT_EQ(d->at(inner->entities.back()).kind, Kind::EndBlk);
  for (uint32_t i : inner->entities) {
    const Record& r = d->at(i);
    if (r.kind != Kind::Vertex && r.kind != Kind::SeqEnd) {
      EXPECT_EQ(r.owner, d->at(inner->record).handle) << r.type;
    }
  }
  // The flag is expected on the whole list, which includes the BLOCK and ENDBLK of paper space and
  // not just what is drawn there.
  for (uint32_t i : d->paper_space()->entities) EXPECT_TRUE(d->at(i).entity.paper_space) << d->at(i).type;
}

// Our reader could share a misunderstanding with our writer, and then a round trip would pass on a
// bad file. A second implementation guards against that. Fixes count as problems just as errors
// do, since a repaired file was not right as written.
TEST(DxfWriter, EzdxfLoadsAndAuditsEveryWrittenDrawingClean) {
  TempFolder tmp;
  std::vector<std::pair<std::string, std::unique_ptr<Drawing>>> drawings;
  drawings.emplace_back("new", new_drawing());
  drawings.emplace_back("everything", build_test_drawing());
  for (auto& [name, d] : drawings) {
    SCOPED_TRACE(name);
    const std::string path = tmp.file(name + ".dxf");
    ASSERT_TRUE(save_dxf(*d, path).ok());
    EzdxfReport rep = run_ezdxf(path);
    ASSERT_TRUE(rep.ran) << rep.output;
    EXPECT_TRUE(rep.problems.empty()) << joined(rep.problems);
    EXPECT_NE(rep.output.find("VERSION AC1015 CODEPAGE ANSI_1252"), std::string::npos) << rep.output;
    // ezdxf sees the entities we wrote, list by list.
    for (const Block& b : d->blocks) {
      // Both spaces go by the fixed names the script prints, whatever the block itself is called.
      // Other blocks go by their own name, and the script skips names that begin with "*", so an
      // anonymous block added to the test drawing would find no census here.
      std::string key = b.model_space ? "*Model_Space" : b.paper_space ? "*Paper_Space" : b.name;
      // Checked before the lookup with [], which would otherwise add an empty census for a layout
      // ezdxf never reported and could match an empty block.
      ASSERT_TRUE(rep.layouts.count(key)) << key << "\n" << rep.output;
      EXPECT_EQ(rep.layouts[key], our_census(*d, b)) << key;
    }
  }
}

// ---- Operations -----------------------------------------------------------

// Blocks made one after another go in before the layout blocks, which move
// up each time: every block, the layouts included, is still found by its
// name and by its block record.
TEST(DxfWriter, BlocksMadeBeforeTheLayoutsAreFoundByNameAndRecord) {
  std::unique_ptr<Drawing> d = new_drawing();
  for (int i = 0; i < 40; ++i) {
    Handle h = 0;
    ASSERT_TRUE(make_block(*d, "B" + std::to_string(i), 0, {}, &h).ok()) << i;
    ASSERT_NE(h, 0u);
  }
  // The 40 blocks made here plus model and paper space make at least 42.
  ASSERT_GE(d->blocks.size(), 42u);
  EXPECT_TRUE(d->blocks[d->blocks.size() - 1].model_space || d->blocks[d->blocks.size() - 1].paper_space);
  for (const Block& b : d->blocks) {
    // Comparing addresses, not names, shows that the lookup leads to this very slot of the vector.
    // An index left behind when the layout blocks moved up would point at a neighbour.
    EXPECT_EQ(d->block_by_name(b.name), &b) << b.name;
    ASSERT_NE(b.record, kNone) << b.name;
    EXPECT_EQ(d->block_of_record(d->at(b.record).handle), &b) << b.name;
  }
  EXPECT_EQ(d->block_by_name("b7")->name, "B7");
  EXPECT_TRUE(d->block_by_name("*MODEL_SPACE")->model_space);
}

TEST(DxfWriter, OperationsFindReplaceAndDelete) {
  std::unique_ptr<Drawing> d = build_test_drawing();
  // Lookups by name ignore case; unknown names give 0.
  struct Find {
    TableKind table;
    const char* name;
    bool found;
  };
  const Find finds[] = {{TableKind::Layer, "markup_red", true},   {TableKind::LType, "continuous", true},
                        {TableKind::Style, "ARIAL", true},        {TableKind::BlockRecord, "*MODEL_SPACE", true},
                        {TableKind::BlockRecord, "inner", true},  {TableKind::Layer, "NOPE", false},
                        {TableKind::AppId, "vistrane", true},     {TableKind::LType, "DASHED2", false}};
  // find_table_record returns a handle, and 0 stands for not found, so the test against 0 is the
  // whole answer.
  for (const Find& f : finds) EXPECT_EQ(find_table_record(*d, f.table, f.name) != 0, f.found) << f.name;
  // The next handle is above every record's and moves on when taken.
  const Handle next = d->next_free_handle();
  for (const Record& r : d->records) EXPECT_LT(r.handle, next);
  // next_free_handle only looks, so asking does not use the handle up; take_handle does, and the
  // next one follows directly after it.
  EXPECT_EQ(d->take_handle(), next);
  EXPECT_EQ(d->next_free_handle(), next + 1);

  // Layer "0" is changed in place, not added again.
  Record layer0 = *record_by_handle(*d, find_table_record(*d, TableKind::Layer, "0"));
  set_integer(layer0, 62, 4);
  ASSERT_TRUE(replace_record(*d, std::move(layer0)).ok());
  EXPECT_EQ(d->find_by_name(TableKind::Layer, "0")->integer(62), 4);
  EXPECT_EQ(add_table_record(*d, default_record(*d, Kind::Layer, "0")).error, WriteError::NameInUse);
  // A record keeps its kind and name.
  Record renamed = *d->find_by_name(TableKind::Layer, "MARKUP_RED");
  set_text(renamed, 2, "OTHER");
  EXPECT_EQ(replace_record(*d, std::move(renamed)).error, WriteError::BadName);
  // A text style is given the handle of layer "0", so the handle does lead to a record, but one of
  // another kind. Accepting it would put a style into the layer table.
  Record wrong = default_record(*d, Kind::Style, "X");
  wrong.handle = find_table_record(*d, TableKind::Layer, "0");
  EXPECT_EQ(replace_record(*d, std::move(wrong)).error, WriteError::WrongKind);

  // Deleting a polyline deletes its vertices and end; the list stays linked.
  const Handle model = model_space_record(*d);
  // Only the polyline and the circle are collected. The vertices and the SEQEND are left out on
  // purpose, so that the count below shows they were removed along with their parent.
  std::vector<Handle> doomed;
  size_t before = entity_list(*d, model)->entities.size();
  for (uint32_t i : entity_list(*d, model)->entities)
    if (d->at(i).kind == Kind::Polyline || d->at(i).kind == Kind::Circle) doomed.push_back(d->at(i).handle);
  ASSERT_EQ(doomed.size(), 2u);
  EXPECT_EQ(delete_entities(*d, model, doomed), 7u);  // circle, polyline, 4 vertices, end
  EXPECT_EQ(entity_list(*d, model)->entities.size(), before - 7);
  EXPECT_EQ(d->find(doomed[0]), nullptr);
  // Each record stores its own place in the list, and deleting from the middle moves those behind
  // it. After the removal of 7 entities the stored places must again run 0, 1, 2 without gaps. The
  // counter k is set once, before the loop starts.
  for (size_t k = 0; const uint32_t i : entity_list(*d, model)->entities) EXPECT_EQ(d->at(i).list_position, k++);
  // A block's own BLOCK is never deleted.
  const Block* inner = d->block_by_name("INNER");
  // The BLOCK at the front belongs to the structure of the list, so the request is passed over and
  // the count of deleted entities is 0. It is not an error.
  EXPECT_EQ(delete_entities(*d, d->at(inner->record).handle, {d->at(inner->entities.front()).handle}), 0u);

  TempFolder tmp;
  std::unique_ptr<Drawing> back = save_and_load(*d, tmp.file("edited.dxf"));
  ASSERT_NE(back, nullptr);
  std::vector<Difference> diffs = compare_drawings(*d, *back);
  EXPECT_TRUE(diffs.empty()) << describe(diffs);
  // Checked on the loaded drawing as well, so a deleted polyline cannot come back through the
  // file.
  EXPECT_EQ(back->find(doomed[1]), nullptr);
  // Blocks made later still come before model and paper space.
  EXPECT_TRUE(back->blocks[back->blocks.size() - 2].model_space);
  EXPECT_TRUE(back->blocks.back().paper_space);
}

// ---- Hostile input --------------------------------------------------------

TEST(DxfWriter, HostileValuesAreRefusedOrCleaned) {
  // Limits are tested in pairs where possible, with the last value accepted and the first refused:
  // names of 255 and 256 bytes, text of 2,049 and 2,050, chunks of 127 and 128. Moving a limit in
  // the writer means moving both cases of its pair.
  TempFolder tmp;
  const std::string long_name(256, 'N');
  // One change to a drawing and the outcome expected of it. For a refusal, message_part must occur
  // in the error's message, so that a user can find the offending record or group.
  struct Case {
    const char* what;
    // Changes a fresh test drawing; the status of the operation it uses.
    std::function<WriteStatus(Drawing&)> change;
    WriteError refused;          // None: written and read back
    const char* message_part;    // the record and group named by the error
  };
  // The name is refused by add_table_record itself, so the drawing stays as it was. The helpers
  // below differ: their record goes into the drawing first. The name is captured by value because
  // the returned function outlives this call.
  auto layer_named = [](std::string name) {
    return [name](Drawing& d) { return add_table_record(d, default_record(d, Kind::Layer, name)); };
  };
  // Puts a default line, changed by f, into model space and then runs the check that comes before
  // writing. Appending may accept a value that only this check refuses; the line then stays in the
  // drawing, so a later save must refuse it too.
  auto line_with = [](std::function<void(Record&)> f) {
    return [f](Drawing& d) {
      Record r = default_record(d, Kind::Line);
      f(r);
      WriteStatus s = append_entity(d, model_space_record(d), std::move(r));
      return s.ok() ? check_for_writing(d) : s;
    };
  };
  auto text_with = [](std::string value) {
    return [value](Drawing& d) {
      Record r = default_record(d, Kind::Text);
      set_text(r, 1, value);
      WriteStatus s = append_entity(d, model_space_record(d), std::move(r));
      return s.ok() ? check_for_writing(d) : s;
    };
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<Case> cases = {
      {"empty name", layer_named(""), WriteError::BadName, "group 2"},
      {"name of 256 bytes", layer_named(long_name), WriteError::BadName, "group 2"},
      {"name of 255 bytes", layer_named(std::string(255, 'n')), WriteError::None, ""},
      {"name with a control character", layer_named("A\tB"), WriteError::BadName, "group 2"},
      {"name equal but for case", layer_named("markup_red"), WriteError::NameInUse, "group 2"},
      {"block named equal but for case", [](Drawing& d) { return make_block(d, "inner", 0, {}, nullptr); },
       WriteError::NameInUse, "group 2"},
      {"text of 2,049 bytes", text_with(std::string(2049, 'x')), WriteError::None, ""},
      {"text of 2,050 bytes", text_with(std::string(2050, 'x')), WriteError::BadValue, "TEXT"},
      {"raw line feed, return and tab", text_with("a\nb\rc\td"), WriteError::None, ""},
      {"NUL ends the text", text_with(std::string("ab\0cd", 5)), WriteError::None, ""},
      {"xdata string of 256 bytes", line_with([](Record& r) {
         add_xdata_application(r, "VISTRANE");
         r.add_text(1000, std::string(256, 's'), true);
       }), WriteError::BadValue, "group 1000"},
      {"xdata chunk of 128 bytes", line_with([](Record& r) {
         add_xdata_application(r, "VISTRANE");
         r.add_binary(1004, std::string(128, '\x01'), true);
       }), WriteError::BadValue, "group 1004"},
      {"xdata chunk of 127 bytes", line_with([](Record& r) {
         add_xdata_application(r, "VISTRANE");
         r.add_binary(1004, std::string(127, '\xFF'), true);
       }), WriteError::None, ""},
      {"application name of 32 bytes", line_with([](Record& r) { add_xdata_application(r, std::string(32, 'A')); }),
       WriteError::BadValue, "group 1001"},
      {"application without APPID", line_with([](Record& r) { add_xdata_application(r, "NOBODY"); }),
       WriteError::UnknownHandle, "group 1001"},
      {"more than 16 KB of extended data", line_with([](Record& r) {
         add_xdata_application(r, "VISTRANE");
         // 70 strings of 250 bytes make 17,500 bytes, more than the 16,384 of 16 KB. Each string
         // is short enough by itself, so it is the total that is refused.
         for (int i = 0; i < 70; ++i) r.add_text(1000, std::string(250, 'x'), true);
       }), WriteError::BadValue, "extended data"},
      {"line weight 33", line_with([](Record& r) { r.entity.lineweight = 33; }), WriteError::BadValue, "group 370"},
      {"line weight 211", line_with([](Record& r) { r.entity.lineweight = 211; }), WriteError::None, ""},
      {"line weight -3", line_with([](Record& r) { r.entity.lineweight = -3; }), WriteError::None, ""},
      {"layer line weight 7", [](Drawing& d) {
         Record l = default_record(d, Kind::Layer, "W7");
         // The layer goes through add_table_record first and the whole drawing is then checked, so
         // the refusal may come from either step; the case asks only that it names group 370.
         set_integer(l, 370, 7);
         WriteStatus s = add_table_record(d, std::move(l));
         return s.ok() ? check_for_writing(d) : s;
       }, WriteError::BadValue, "group 370"},
      {"NaN", line_with([nan](Record& r) { set_point(r, 11, nan, 0, 0); }), WriteError::BadValue, "group 11"},
      {"infinity", line_with([inf](Record& r) { set_point(r, 10, 0, -inf, 0); }), WriteError::BadValue, "group 10"},
      {"infinite scale", line_with([inf](Record& r) { r.entity.linetype_scale = inf; }), WriteError::BadValue, "group 48"},
      {"tiny, huge and negative zero", line_with([](Record& r) {
         // 4.9e-324 is the smallest positive double and 0.1 has no exact binary form. Together
         // with the large exponents they test that numbers are written with enough digits to read
         // back as the same value.
         set_point(r, 10, -0.0, 1e-300, 1e300);
         set_point(r, 11, -1e300, 4.9e-324, 0.1);
       }), WriteError::None, ""},
      {"integer beyond 16 bits", line_with([](Record& r) { r.add_integer(1070, 40000, true); }), WriteError::BadValue,
       "group 1070"},
      {"integer beyond 32 bits", line_with([](Record& r) {
         add_xdata_application(r, "VISTRANE");
         // The cast comes before the shift because shifting a 32-bit int by 32 places is
         // undefined. The value, 4,294,967,296, is the first that needs more than 32 bits.
         r.add_integer(1071, int64_t(1) << 32, true);
       }), WriteError::BadValue, "group 1071"},
      {"colour 300", line_with([](Record& r) { r.entity.colour = 300; }), WriteError::BadValue, "group 62"},
      {"reference to no record", line_with([](Record& r) { r.add_handle(340, 0xFFFFFF); }), WriteError::UnknownHandle,
       "group 340"},
      {"layer of no record", line_with([](Record& r) { r.entity.layer = 0xFFFFFE; }), WriteError::UnknownHandle,
       "group 8"},
      {"insert of no block", line_with([](Record& r) {
         // A record holds its type both as kind and as a name, so the two are changed together to
         // turn the default line into an INSERT.
         r.kind = Kind::Insert;
         r.type = "INSERT";
         r.add_text(2, "NO_SUCH_BLOCK");
       }), WriteError::UnknownHandle, "group 2"},
      {"text of no style", [](Drawing& d) {
         Record r = default_record(d, Kind::Text);
         set_text(r, 7, "NO_STYLE");
         WriteStatus s = append_entity(d, model_space_record(d), std::move(r));
         return s.ok() ? check_for_writing(d) : s;
       }, WriteError::UnknownHandle, "group 7"},
  };
  // Each of these characters gets its own case, so a failure names the character. The pointers
  // kept in the cases stay valid because they point to string literals.
  for (const char* bad : {"A<B", "A>B", "A/B", "A\\B", "A\"B", "A:B", "A;B", "A?B", "A*B", "A|B", "A=B", "A`B"})
    cases.push_back({bad, layer_named(bad), WriteError::BadName, "group 2"});

  // Each case through both forms: refused with the same error, or written
  // and read back (the DWG form as its DXF twin).
  struct Form {
    const char* extension;
    WriteStatus (*save)(const Drawing&, const std::string&);
  };
  // The order matters: the DWG form is compared with hostile.dxf, which the DXF form of the same
  // case has just written. With the forms swapped, it would be compared with the file of an
  // earlier case.
  const Form forms[] = {{".dxf", save_dxf}, {".dwg", save_dwg}};
  for (const Case& c : cases) {
    for (const Form& form : forms) {
      SCOPED_TRACE(std::string(c.what) + " " + form.extension);
      // Built anew for each form, so a record left in the drawing by one case or form cannot
      // affect the next.
      std::unique_ptr<Drawing> d = build_test_drawing();
      WriteStatus s = c.change(*d);
      const std::string written = tmp.file(std::string("hostile") + form.extension);
      // Saved only if the change was accepted. Otherwise s keeps the error of the operation, and
      // the same comparison below serves for both ways of being refused.
      if (s.ok()) s = form.save(*d, written);
      EXPECT_EQ(s.error, c.refused) << s.message;
      if (c.refused != WriteError::None) {
        EXPECT_NE(s.message.find(c.message_part), std::string::npos) << s.message;
        // The refusal comes before anything is written, and a save refuses too.
        const std::string path = tmp.file(std::string("refused") + form.extension);
        // Cases refused for their name do leave a file here, since their drawing still saves. It
        // is removed so that the check for no file speaks of this save alone.
        fs::remove(path);
        WriteStatus again = form.save(*d, path);
        // A bad or taken name is refused before the record enters the drawing, so the drawing is
        // still sound and saves. With the other errors the record is already in it, so the save
        // must fail with the same error and create no file.
        if (c.refused == WriteError::BadName || c.refused == WriteError::NameInUse) {
          EXPECT_TRUE(again.ok()) << "the refused record was not added";
        } else {
          EXPECT_EQ(again.error, c.refused);
          EXPECT_FALSE(fs::exists(path));
        }
        continue;
      }
      LoadResult back = load(written);
      ASSERT_NE(back.drawing, nullptr) << back.message;
      EXPECT_TRUE(back.drawing->warnings.empty());
      if (form.save == save_dxf) {
        std::vector<Difference> diffs = compare_drawings(*d, *back.drawing);
        EXPECT_TRUE(diffs.empty()) << describe(diffs);
      } else {
        LoadResult twin = load(tmp.file("hostile.dxf"));
        ASSERT_NE(twin.drawing, nullptr) << twin.message;
        // The DWG drawing is compared with the loaded DXF one and not with d. Both sides have then
        // been through a file, and the comparison for twins decides which differences between the
        // two forms are allowed.
        std::vector<Difference> diffs = dwg_twin_differences(*twin.drawing, *back.drawing);
        EXPECT_TRUE(diffs.empty()) << describe(diffs);
      }
    }
  }
}

TEST(DxfWriter, ControlCharactersBecomeCaretFormsAndNulEndsTheText) {
  struct Row {
    std::string given, kept;
  };
  // The caret form is the control code plus 64: line feed 10 becomes J (74), tab 9 becomes I (73)
  // and 0x1F, which is 31, becomes an underscore (95). Text already in caret form and bytes above
  // 0x7F pass unchanged. The string with a NUL is built with its length, since a bare literal
  // would end there.
  const Row rows[] = {{"a\nb", "a^Jb"},        {"\r\t", "^M^I"},   {std::string("x\0y", 3), "x"},
                      {"^J stays", "^J stays"}, {"\x1F", "^_"},     {"caf\xE9", "caf\xE9"}};
  for (const Row& row : rows) EXPECT_EQ(clean_text(row.given), row.kept);
}

// ---- Saving safely --------------------------------------------------------

TEST(DxfWriter, FailedSavesLeaveTheOldFileAndNoTemporaryFile) {
  TempFolder tmp;
  const std::string target = tmp.file("drawing.dxf");
  {
    // The inner scope closes the stream, so the old content is on disk before the first save is
    // tried.
    std::ofstream old(target);
    old << "the old file\n";
  }
  // A drawing of some megabytes, written in several pieces.
  std::unique_ptr<Drawing> d = build_test_drawing();
  // The number of lines sets the size of the file, and the checks below depend on it taking
  // exactly three writes. If the writer's piece size or the text of a LINE changes, this count may
  // need to change too.
  for (int i = 0; i < 30000; ++i) {
    Record line = default_record(*d, Kind::Line);
    set_point(line, 11, i, i * 0.5, 0);
    ASSERT_TRUE(append_entity(*d, model_space_record(*d), std::move(line)).ok());
  }
  // The n-th write fails: the first, one inside, the last.
  for (int32_t n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    // Makes the n-th write of the coming save fail; 0 switches this off again. It is reset right
    // after the save and before the checks, so the setting cannot reach another save.
    fail_file_write_at(n);
    WriteStatus s = save_dxf(*d, target);
    fail_file_write_at(0);
    EXPECT_EQ(s.error, WriteError::WriteFailed) << s.message;
    // Written as EXPECT_TRUE on a comparison because EXPECT_EQ would print both strings on
    // failure, and one of them could be megabytes long.
    EXPECT_TRUE(slurp(target) == "the old file\n");
    // The old file must be the only name in the folder: a temporary file left by a failed save
    // would show up here.
    EXPECT_EQ(tmp.names(), std::vector<std::string>{"drawing.dxf"});
  }
  // A failure is set for a fourth write that should never come. If the save fails, the drawing has
  // grown past three pieces, and the loop above no longer tests the last write.
  fail_file_write_at(4);  // the drawing takes three writes: no fourth
  WriteStatus whole = save_dxf(*d, tmp.file("whole.dxf"));
  fail_file_write_at(0);
  EXPECT_TRUE(whole.ok()) << "the drawing should take three writes";
  fs::remove(tmp.file("whole.dxf"));
  // A folder that does not exist, and one that cannot be written.
  WriteStatus s = save_dxf(*d, tmp.file("no/such/folder.dxf"));
  EXPECT_EQ(s.error, WriteError::CannotCreate);
  fs::create_directory(tmp.file("locked"));
  // The folder can be read and entered but not written, so no file can be created in it.
  fs::permissions(tmp.file("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(tmp.file("locked").c_str(), W_OK) != 0) {  // the super-user writes anyway
    s = save_dxf(*d, tmp.file("locked/x.dxf"));
    EXPECT_EQ(s.error, WriteError::CannotCreate);
  }
  // The rights go back before the check, so that anything left inside could still be removed with
  // the temporary folder. A refused save must have left nothing there.
  fs::permissions(tmp.file("locked"), fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(tmp.file("locked")));
  // A save that succeeds replaces the file and keeps its permissions.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(save_dxf(*d, target).ok());
  EXPECT_TRUE(slurp(target) != "the old file\n");
  // The mask keeps only the rights of owner, group and others. Keeping them takes care when a file
  // is replaced by a new one, which would otherwise get default rights.
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(tmp.names(), (std::vector<std::string>{"drawing.dxf", "locked"}));
}

// ---- Large records --------------------------------------------------------

TEST(DxfWriter, MillionVertexPolylineAndHundredThousandEdgeHatch) {
  // Checks that very long records survive the trip whole: one list of a million sub-entities, and
  // one record holding the data of 100,000 edges.
  std::unique_ptr<Drawing> d = new_drawing();
  const Handle model = model_space_record(*d);
  append_or_fail(*d, model, default_record(*d, Kind::Polyline));
  const int vertices = 1000000;
  // The default vertex is made once and copied in the loop, so the million vertices do not each
  // build it from the drawing again.
  const Record vertex = default_record(*d, Kind::Vertex);
  for (int i = 0; i < vertices; ++i) {
    Record v = vertex;
    set_point(v, 10, i * 0.001, std::sin(i * 0.001), 0);
    // The vertices go to the polyline appended just before them, and the SEQEND after the loop
    // closes it. The three kinds must therefore be appended in this order with nothing in between.
    ASSERT_TRUE(append_entity(*d, model, std::move(v)).ok());
  }
  append_or_fail(*d, model, default_record(*d, Kind::SeqEnd));
  Record hatch = default_record(*d, Kind::Hatch);
  HatchPathBuilder paths;
  paths.begin_path(1);
  const int edges = 100000;
  for (int i = 0; i < edges; ++i) {
    // Edge i runs from the angle 2πi/n to 2π(i+1)/n, so each edge starts where the one before it
    // ended and the last returns to the start of the circle.
    const double a = 2 * M_PI * i / edges, b = 2 * M_PI * (i + 1) / edges;
    paths.line(std::cos(a), std::sin(a), std::cos(b), std::sin(b));
  }
  paths.write(hatch);
  append_or_fail(*d, model, std::move(hatch));
  TempFolder tmp;
  std::unique_ptr<Drawing> back = save_and_load(*d, tmp.file("big.dxf"));
  ASSERT_NE(back, nullptr);
  const Block* m = back->model_space();
  ASSERT_EQ(m->entities.size(), size_t(vertices) + 5);  // BLOCK, POLYLINE, vertices, SEQEND, HATCH, ENDBLK
  // Entry 0 of the list is the BLOCK, so the polyline is entry 1.
  EXPECT_EQ(sub_entities(*back, back->at(m->entities[1])).size(), size_t(vertices));
  // The vertices start at entry 2, so the last of 1,000,000 is at 1,000,001, which is the vertex
  // count plus 1.
  const Record& last_vertex = back->at(m->entities[size_t(vertices) + 1]);
  // Compared exactly, without a tolerance: the expected value comes from the same expression as
  // the one stored, and a double must read back unchanged.
  EXPECT_EQ(read_vertex(last_vertex).y, std::sin((vertices - 1) * 0.001));
  Hatch h = read_hatch(back->at(m->entities[m->entities.size() - 2]));
  ASSERT_EQ(h.paths.size(), 1u);
  EXPECT_EQ(h.paths[0].edges.size(), size_t(edges));
  // Edge 777 ends at the angle of step 778. The product is written in the same order as in the
  // loop above, so that rounding gives the identical double.
  EXPECT_EQ(h.paths[0].edges[777].end.x, std::cos(2 * M_PI * 778 / edges));
}

// ---- The corpus -----------------------------------------------------------

// Every DXF of the corpus, read, saved and read again, gives the drawing
// read first but for the differences listed here with their reasons.
TEST(DxfWriter, CorpusDrawingsReadBackEqual) {
  // A difference is accepted when both file and category match an entry exactly, or the category
  // alone for "*". The reason is for the reader of the table and belongs with each new entry.
  struct Expected {
    const char* file;      // "*" for every file
    const char* category;  // as the comparison names it
    const char* reason;
  };
  const char* const r12_heads =
      "an R12 drawing lacks table heads (or all of them): the 2000 file gives each table a head with a handle, "
      "which then owns the table's records";
  const char* const newer = "a property of AutoCAD 2004 and later, which a 2000 file cannot hold";
  const Expected expected[] = {
      {"*", "header $ACADVER", "the file is written as AutoCAD 2000 (AC1015)"},
      {"*", "header $HANDSEED",
       "the drawing gave no seed or one not above every handle (or table heads made up took handles above it): "
       "the file's seed lies above every handle"},
      {"acadsharp__sample_AC1009_ascii.dxf", "table control", r12_heads},
      {"acadsharp__sample_AC1009_ascii.dxf", "record owner", r12_heads},
      {"acadsharp__sample_AC1009_binary.dxf", "table control", r12_heads},
      {"acadsharp__sample_AC1009_binary.dxf", "record owner", r12_heads},
      {"ezdxf__AC1003_LINE_Example.dxf", "table control", r12_heads},
      {"ezdxf__AC1003_LINE_Example.dxf", "record owner", r12_heads},
      {"ezdxf__Minimal_DXF_AC1006.dxf", "table control", r12_heads},
      {"ezdxf__Minimal_DXF_AC1006.dxf", "record owner", r12_heads},
      {"ezdxf__R12_with_trash_beyond_EOF.dxf", "table control", r12_heads},
      {"ezdxf__R12_with_trash_beyond_EOF.dxf", "record owner", r12_heads},
      {"ezdxf__bin_dxf_r12.dxf", "table control", r12_heads},
      {"ezdxf__bin_dxf_r12.dxf", "record owner", r12_heads},
      {"ezdxf__POLI-ALL210_12.DXF", "table control", r12_heads},
      {"ezdxf__POLI-ALL210_12.DXF", "record owner", r12_heads},
      {"acadsharp__sample_AC1018_ascii.dxf", "entity true colour", newer},
      {"acadsharp__sample_AC1018_ascii.dxf", "entity transparency", newer},
      {"acadsharp__sample_AC1032_ascii.dxf", "entity true colour", newer},
      {"acadsharp__sample_AC1032_ascii.dxf", "entity transparency", newer},
      {"acadsharp__sample_AC1032_ascii.dxf", "entity material", newer},
      {"acadsharp__sample_AC1032_binary.dxf", "entity true colour", newer},
      {"acadsharp__sample_AC1032_binary.dxf", "entity transparency", newer},
      {"acadsharp__sample_AC1032_binary.dxf", "entity material", newer},
      {"ezdxf__colors.dxf", "entity true colour", newer},
      {"ezdxf__hatches_2.dxf", "entity true colour", newer},
      {"ezdxf__uncommon.dxf", "entity transparency", newer},
      // Drawings the writer refuses: what they hold would not be a sound 2000 file.
      {"ezdxf__recover01.dxf", "refused", "its texts name a style \"ROMANS\" the drawing does not define"},
      {"ezdxf__bin_dxf_r2000.dxf", "refused", "a dictionary names an object (2C) the drawing lacks"},
      {"ezdxf__valid_lineweights.dxf", "refused", "it holds line weights outside the standard table (10)"},
      {"ezdxf__cc_dxflib.dxf", "refused", "a layout names a block record (1B) the drawing lacks"},
  };
  TempFolder tmp;
  for (const auto& entry : fs::directory_iterator(std::string(VT_TESTDATA) + "/corpus/dxf")) {
    const std::string ext = entry.path().extension().string();
    // Other files in the folder are passed over. The extension is looked for in the two spellings
    // the corpus uses.
    if (ext != ".dxf" && ext != ".DXF") continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    LoadResult first = load(entry.path().string());
    ASSERT_NE(first.drawing, nullptr) << first.message;
    const std::string path = tmp.file("corpus.dxf");
    WriteStatus s = save_dxf(*first.drawing, path);
    // A refusal is accepted only for a file listed under "refused", a category of this table and
    // not one the comparison gives. There is then no file to read back, so the rest of the loop is
    // skipped.
    if (!s.ok()) {
      bool listed = false;
      for (const Expected& e : expected) listed |= name == e.file && std::string(e.category) == "refused";
      EXPECT_TRUE(listed) << name << " refused: " << s.message;
      continue;
    }
    LoadResult back = load(path);
    ASSERT_NE(back.drawing, nullptr) << back.message;
    std::string warnings;
    for (const Warning& w : back.drawing->warnings) warnings += w.text + "\n";
    EXPECT_TRUE(back.drawing->warnings.empty()) << warnings;
    // Unexpected differences are gathered by category, so a fault that touches thousands of
    // records is reported as one line with its count and first example, such as "[record owner]
    // x12: ..." followed by the detail.
    std::map<std::string, std::vector<std::string>> unexpected;
    for (const Difference& d : compare_drawings(*first.drawing, *back.drawing)) {
      bool listed = false;
      for (const Expected& e : expected)
        listed |= (std::string(e.file) == "*" || name == e.file) && d.category == e.category;
      if (!listed) unexpected[d.category].push_back(d.detail);
    }
    std::string shown;
    for (const auto& [category, details] : unexpected)
      shown += "  [" + category + "] x" + std::to_string(details.size()) + ": " + details.front() + "\n";
    EXPECT_TRUE(unexpected.empty()) << name << "\n" << shown;
  }
}

}  // namespace
}  // namespace dwgkit
