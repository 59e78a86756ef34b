// Every drawing of the corpus opens through the reader and gives its header
// values and tables (or, for a version the kit does not read yet, a clear
// message), with nothing left behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "dwgread/converter_status.h"
#include "dwgread/drawing_objects.h"
#include "dwgread/dxf_version.h"
#include "dwgread/reader_tables.h"
#include "dwgread/testing/reader_fixture.h"
#include "testing/test_paths.h"
#include "text/line_types.h"

namespace {

using ReaderCorpus = ReaderTest;

// Each drawing goes through the whole cycle of init, open, header, tables and close, so a failure
// to clean up after one file can show in the next. SCOPED_TRACE names the file at fault.
TEST_F(ReaderCorpus, EveryDrawingOpensAndGivesItsHeaderAndTables) {
  int32_t ierr = 0;
  INIT_LTYPES(ierr);
  int drawings = 0, opened = 0;
  for (const char* kind : {"dxf", "dwg"}) {
    for (const auto& entry : std::filesystem::directory_iterator(corpus_file(kind))) {
      const std::string path = entry.path().string();
      const std::string ext = entry.path().extension().string();
      // Just these three spellings count as drawings; a file ending in .DWG would be passed over
      // and not counted.
      if (ext != ".dxf" && ext != ".DXF" && ext != ".dwg") continue;
      SCOPED_TRACE(path);
      ASSERT_EQ(init(), 0);
      const int32_t status = open(path);
      // Taken for each file, so the text printed on a failure belongs to this open alone.
      const std::string trace = trace_.take();
      ++drawings;
      // The kit reads every version of the corpus, DWG as DXF.
      EXPECT_EQ(status, 0) << trace;
      if (status != 0) continue;
      ++opened;
      double extmin[3], extmax[3], limits[4], plimits[4], ltscale, angle, ydir[3], dimlfac;
      // version and st start at values the checks below reject, so a call that leaves them unset
      // fails.
      int32_t attmode, lv, pv, version = -1, ps, lu, lp, fill, st = 9;
      read_header_vars(extmin, extmax, limits, plimits, ltscale, angle, ydir, attmode, lv, pv, version, ps, lu,
                       lp, fill, dimlfac, st);
      EXPECT_EQ(st, 0);
      EXPECT_GE(version, 0);
      EXPECT_LE(version, 12);
      // For a DWG the version is found twice, by the header read and by get_dwg_version from the
      // path, and the two must agree. A DXF has just the range check above.
      if (ext == ".dwg") {
        EXPECT_EQ(version, get_dwg_version(path));
      }
      int32_t a = 0, tables = 9;
      read_tables(a, tables);
      EXPECT_EQ(tables, 0);
      EXPECT_FALSE(reader_layers().empty());
      EXPECT_EQ(reader_layers()[0].name, "0");
      // Done at the end of each round, after the last look at reader_layers(), so that the next
      // init starts without this drawing's tables and state.
      rwdg_close();
      free_reader_tables();
      reset_reader_state();
    }
  }
  // A lower bound, so drawings can be added freely, while an empty or half-copied corpus folder
  // cannot pass with nothing tested.
  EXPECT_GE(drawings, 46);
  EXPECT_EQ(opened, drawings);
}

TEST_F(ReaderCorpus, RefusedFilesAreToldWithTheirNameAndError) {
  const std::string empty = tmp_.write("empty.dxf", "");
  EXPECT_EQ(open(empty), -2);
  std::string trace = trace_.take();
  // Searched as one string, so the path, the line break, the code and its text must stand together
  // in this order.
  EXPECT_NE(trace.find("Pathname(1) : " + empty + "\nError code is 2: The file is empty"), std::string::npos)
      << trace;
  EXPECT_NE(trace.find("Try:  File -> Recover"), std::string::npos);
  EXPECT_EQ(reader_drawing(), nullptr);
  // This name was never written. The status is -2 as for the empty file, and only the error code
  // in the message, 1 instead of 2, tells the two apart.
  EXPECT_EQ(open(tmp_.file("missing.dwg")), -2);
  EXPECT_NE(trace_.take().find("Error code is 1: Cannot open the file"), std::string::npos);
  // The load progress runs from 0 to 11 %.
  reader_fakes.log.clear();
  ASSERT_EQ(open(corpus_file("dxf/ezdxf__colors.dxf")), 0);
  ASSERT_FALSE(reader_fakes.log.empty());
  // The first two numbers are the share of the whole bar, the last two the step within it: 0 of
  // 100 at the start, 100 of 100 at the end.
  EXPECT_EQ(reader_fakes.log.front(), "set_progress 0 11 0 100");
  EXPECT_EQ(reader_fakes.log.back(), "set_progress 0 11 100 100");
}

TEST_F(ReaderCorpus, APartialReadIsToldOnceWithWhatWasSkipped) {
  const std::string path = corpus_file("dxf/ezdxf__recover01.dxf");
  // Damage that can be skipped still gives status 0; only the message tells the user that
  // something was lost.
  ASSERT_EQ(open(path), 0);
  const std::string trace = trace_.take();
  const size_t told = trace.find("Parts of " + path + " were damaged and have been left out:");
  ASSERT_NE(told, std::string::npos) << trace;
  // The search starts at the heading, so the reason has to come after it.
  EXPECT_NE(trace.find("Groups outside any section skipped", told), std::string::npos);
  EXPECT_NE(trace.find("Drawing read in part"), std::string::npos);
  EXPECT_EQ(trace.find("Parts of ", told + 1), std::string::npos) << trace;  // one message
}

TEST_F(ReaderCorpus, NothingIsConvertedAnyMore) {
  const std::string dxf = corpus_file("dxf/ezdxf__small_r14.dxf");
  // String slot 1 carries the path in and the result out. Finding the same path there afterwards
  // shows that no converted copy took its place.
  put_cstring(1, dxf.c_str());
  int32_t audit = 1, status = 9;
  convert_to_acad2000(audit, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(get_cstring(1), dxf);
  // A DWG of an unknown version is refused with the kit's text and its name.
  const std::string old = tmp_.write("old.dwg", std::string("AC1.40") + std::string(200, '\0'));
  put_cstring(1, old.c_str());
  convert_to_acad2000(audit, status);
  EXPECT_EQ(status, -2);
  EXPECT_NE(trace_.take().find("This file's version (AC1.40) is not supported: " + old), std::string::npos);
  // Every converter call refuses with the same message.
  using Call = int32_t (*)(const std::string&);
  // The Call(...) casts turn the captureless lambdas into one function pointer type, which the
  // braced list needs to have a single element type.
  for (const Call call : {Call([](const std::string& f) { return convert_with_brannix(f, "x.dwg", 2000); }),
                          Call([](const std::string& f) { return recover_with_brannix(f, "x.dwg", 2000); }),
                          Call([](const std::string& f) { return run_brannix_command(f, "x.dwg", "-audit"); })}) {
    EXPECT_EQ(call(old), -2);
    // Taking the trace empties it, so each call must write the message itself and cannot pass on
    // the one before.
    EXPECT_NE(trace_.take().find("This file's version (AC1.40) is not supported: " + old), std::string::npos);
  }
  std::string target;
  convert_if_newer(dxf, target);
  EXPECT_EQ(target, dxf);
  EXPECT_EQ(converter_exit_status(), 0);
}

TEST_F(ReaderCorpus, InsertionBaseOfAnotherDrawing) {
  const std::string path = tmp_.write(
      "xref.dxf", dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "9", "$INSBASE", "10",
                            "1.5", "20", "-2", "30", "3", "0", "ENDSEC", "0", "EOF"}));
  // Starts at 9 so that values left untouched cannot pass for values read.
  double point[3] = {9, 9, 9};
  EXPECT_EQ(read_xref_insbase(path, point), 0);
  EXPECT_EQ(point[0], 1.5);
  EXPECT_EQ(point[1], -2);
  EXPECT_EQ(point[2], 3);
  // The other drawing is held in the session's second place only during the call; it must be
  // released before returning.
  EXPECT_EQ(kit_session.second, nullptr);
  EXPECT_EQ(read_xref_insbase(tmp_.file("none.dwg"), point), -2);
  // A failed read resets the point: the 1.5 of the call before is gone, so a caller does not go on
  // with an old base.
  EXPECT_EQ(point[0], 0);
  // The reader drawing's messages say Pathname(1); the 2 here marks the other drawing.
  EXPECT_NE(trace_.take().find("Pathname(2)"), std::string::npos);
}

TEST_F(ReaderCorpus, DamagedFilesAreReadOrRefusedWithoutHarm) {
  int32_t ierr = 0;
  INIT_LTYPES(ierr);
  // The kit's fuzz fixtures and hand-damaged tables: counts that promise
  // more than follows, records without names, layer-state groups in odd order.
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VT_TESTDATA) + "/fuzz"))
    if (entry.path().extension() != ".md") paths.push_back(entry.path().string());
  // Must stay the last path added, since the checks below know it by paths.back(). Among its
  // faults are a linetype that promises 1000 elements and gives two, a negative $LTSCALE, and a
  // layer and a UCS without names.
  paths.push_back(tmp_.write(
      "odd.dxf",
      dxf_text({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "9", "$LTSCALE", "40", "-3", "9",
                "$TEXTSIZE", "40", "0", "0", "ENDSEC", "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LTYPE",
                "70", "9", "0", "LTYPE", "2", "BIG", "70", "0", "73", "1000", "40", "2", "49", "1e308", "49",
                "-1e308", "74", "2", "340", "FFFF", "9", "TEXT", "0", "LTYPE", "70", "0", "49", "1", "0",
                "ENDTAB", "0", "TABLE", "2", "LAYER", "70", "1", "0", "LAYER", "70", "0", "62", "-32768", "0", "LAYER", "2", "MIN", "62", "-9223372036854775808", "0",
                "ENDTAB", "0", "TABLE", "2", "VIEW", "70", "1", "0", "VIEW", "2", "V", "0", "ENDTAB", "0",
                "TABLE", "2", "UCS", "70", "1", "0", "UCS", "0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2",
                "OBJECTS", "0", "DICTIONARY", "5", "C", "100", "AcDbDictionary", "3", "ACAD_LAYERSTATES", "350",
                "21", "0", "DICTIONARY", "5", "21", "100", "AcDbDictionary", "3", "S", "350", "30", "0",
                "XRECORD", "5", "30", "100", "AcDbXrecord", "280", "1", "90", "7", "330", "FFFF", "330", "FFFF",
                "90", "-1", "0", "IMAGEDEF", "5", "40", "100", "AcDbRasterImageDef", "0", "ENDSEC", "0",
                "EOF"})));
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ASSERT_EQ(init(), 0);
    const int32_t status = open(path);
    if (path == paths.back()) {  // the hand-damaged tables are read
      EXPECT_EQ(status, 0) << trace_.take();
    }
    // A damaged file has two permitted outcomes: read with status 0, or refused with -2 and a
    // message.
    if (status != 0) {
      EXPECT_EQ(status, -2);
      EXPECT_NE(trace_.take().find("Error. Could not load DXF/DWG file."), std::string::npos);
      continue;
    }
    double extmin[3], extmax[3], limits[4], plimits[4], ltscale, angle, ydir[3], dimlfac;
    int32_t attmode, lv, pv, version = -1, ps, lu, lp, fill, st = 9;
    read_header_vars(extmin, extmax, limits, plimits, ltscale, angle, ydir, attmode, lv, pv, version, ps, lu, lp,
                     fill, dimlfac, st);
    EXPECT_EQ(st, 0);
    // Holds for the hand-damaged file too, whose $LTSCALE is -3: a scale that is not positive must
    // not reach the caller.
    EXPECT_GT(ltscale, 0);
    int32_t a = 0, tables = 9;
    read_tables(a, tables);
    EXPECT_EQ(tables, 0);
    if (path == paths.back()) {
      EXPECT_EQ(linetype_index_by_name("BIG"), -1);  // no pattern from lengths that do not add up
      // The file has two LAYER records, yet three layers are listed. The last has state 0 and
      // colour 8, though both colour numbers in the file, -32768 and the lowest 64-bit integer,
      // lie far outside the colour range.
      ASSERT_EQ(reader_layers().size(), 3u);
      EXPECT_EQ(reader_layers()[2].state, 0);
      EXPECT_EQ(reader_layers()[2].colour, 8);
    }
    char name[257];
    int32_t len = 0, more = 0;
    double origin[3], x[3], y[3];
    // A negative more ends the list; the limit of five calls keeps a damaged table from looping
    // forever. The values are not checked, only that the calls return.
    for (int i = 0; i < 5 && more >= 0; ++i) get_ucs_record(name, len, origin, x, y, more);
    rwdg_close();
    free_reader_tables();
    reset_reader_state();
  }
}

}  // namespace
