#include <gtest/gtest.h>

#include "dwgread/multiline_text.h"
#include "dwgread/testing/reader_fixture.h"
#include "graphics/upcalls.h"
#include "runtime/ini.h"
#include "runtime/upcalls.h"

#include <algorithm>

namespace {

using ReaderSettings = ReaderTest;

TEST_F(ReaderSettings, IniFilesAreFoundInTheWorkFolderBeforeTheProgramFolder) {
  tmp_.write("program/styles.ini", "[UserFonts]\n");
  std::string name = "STYLES.INI";
  EXPECT_EQ(find_ini_path(name, 0), 0);
  EXPECT_EQ(found_ini_path(), tmp_.file("program/styles.ini"));
  EXPECT_EQ(name, "STYLES.INI");  // mode 0 keeps the name
  tmp_.write("work/Styles.ini", "[UserFonts]\n");
  EXPECT_EQ(find_ini_path(name, -99), 0);
  EXPECT_EQ(name, tmp_.file("work/Styles.ini"));
  // An absolute name is found only where it says.
  std::string absolute = tmp_.file("elsewhere/dxf6.ini");
  EXPECT_EQ(find_ini_path(absolute, -99), 1);
  EXPECT_EQ(found_ini_path(), "");
  tmp_.write("elsewhere/dxf6.ini", "");
  EXPECT_EQ(find_ini_path(absolute, -99), 0);
  std::string missing = "nothing.ini";
  EXPECT_EQ(find_ini_path(missing, -99), 1);
  EXPECT_EQ(missing, "nothing.ini");
}

TEST_F(ReaderSettings, MissingDxfIniIsToldOnceWithABellAndDefaultsHold) {
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(reader_fakes.log, std::vector<std::string>{"CBELLZ_DXF 1217"});
  EXPECT_EQ(dxfin_settings.create_text_from_attribs, 2);
  EXPECT_EQ(dxfin_settings.bulge_min_val, 0.01);
  EXPECT_EQ(pen_map[12].pen, 12);
  EXPECT_EQ(pen_map[12].width, 25);
  EXPECT_EQ(reader_fakes.frozen_status, 0);  // DontTransFrozenEnts 1
}

TEST_F(ReaderSettings, OnceKeysAtTheFirstImportAndEveryReadKeysAtEach) {
  tmp_.write("program/dxf6.ini",
             "[DefaultsIn]\nCreateTextFromAttribs=3\nDeletePoints=0\nUseOffset=1\nStore1SubdEachVport=1\n"
             "DontTransFrozenEnts=0\nBulgeMinVal=0.25\nUseWeights2000=0\nCreateNGAsFromAttribs=0\n");
  double tolerance = 0.005;
  int32_t check = 0, ngas = 9, options = 0, mode = 0, bytes = 0, quiet = 0, status = 9, explode = 0;
  init_reader(tolerance, check, ngas, options, mode, bytes, quiet, status, explode);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tolerance, 0.000001);
  EXPECT_EQ(ngas, 0);
  EXPECT_EQ(check, 1);
  // CreateTextFromAttribs 3 sets bits 0 and 1; ZoomCad (bit 3); UseOffset
  // (bit 5); paper and model space (6, 7); no bit 8 with Store1SubdEachVport.
  EXPECT_EQ(options, 3 | 8 | 32 | 64 | 128);
  EXPECT_EQ(reader_fakes.frozen_status, 1);
  EXPECT_EQ(dxfin_settings.bulge_min_val, 0.25);
  EXPECT_EQ(dxfin_settings.use_weights_2000, 0);
  // Edited afterwards: only the keys read at every read change.
  tmp_.write("program/dxf6.ini",
             "[DefaultsIn]\nCreateTextFromAttribs=0\nDeletePoints=1\nUseWeights2000=1\nCreateNGAsFromAttribs=1\n");
  tolerance = 0.0005;
  init_reader(tolerance, check, ngas, options, mode, bytes, quiet, status, explode);
  EXPECT_EQ(tolerance, 0.0005);
  EXPECT_EQ(ngas, 1);
  EXPECT_EQ(options & 7, 3);
  EXPECT_EQ(dxfin_settings.use_weights_2000, 1);
  // A missing every-read key keeps what it held; tiny tolerances are raised.
  tmp_.write("program/dxf6.ini", "[DefaultsIn]\n");
  tolerance = 1e-9;
  init_reader(tolerance, check, ngas, options, mode, bytes, quiet, status, explode);
  EXPECT_EQ(dxfin_settings.use_weights_2000, 1);
  EXPECT_EQ(tolerance, 0.000001);
}

TEST_F(ReaderSettings, PenMapFromMapPensIn) {
  tmp_.write("work/dxf6.ini", "[MapPensIn]\n12=3,300\n13=4,50\n58=2,30\n0=9\n");
  init();
  EXPECT_EQ(pen_map[12].pen, 3);
  EXPECT_EQ(pen_map[12].width, 25);  // a width beyond 211 is ignored
  EXPECT_EQ(pen_map[13].pen, 4);
  EXPECT_EQ(pen_map[13].width, 50);
  EXPECT_EQ(pen_map[58].pen, 2);
  EXPECT_EQ(pen_map[0].pen, 9);
  EXPECT_EQ(pen_map[299].pen, 299);
  // Quiet: the light greys (last digit 8 or 9 above 10) take pen 7 whatever
  // the ini says; a normal read builds the map again.
  init(0, 1);
  EXPECT_EQ(pen_map[58].pen, 7);
  EXPECT_EQ(pen_map[19].pen, 7);
  EXPECT_EQ(pen_map[9].pen, 9);
  EXPECT_EQ(pen_map[13].pen, 4);
  init();
  EXPECT_EQ(pen_map[58].pen, 2);
  EXPECT_EQ(pen_map[19].pen, 19);
}

// Each colour takes the entry its number names as a key lookup finds it: the
// first of two, a key of its own spelling only, the value unquoted.
TEST_F(ReaderSettings, PenMapKeysAsALookupFindsThem) {
  tmp_.write("work/dxf6.ini",
             "[Other]\n20=1\n[MapPensIn]\n21=5\n21=6\n022=5\n+23=5\n 24 = 8,40 \n25=\"9,60\"\n"
             "26=x\n299=3\n300=3\n[Later]\n27=4\n");
  init();
  struct Case {
    int32_t colour, pen, width;
  };
  const Case cases[] = {{20, 20, 25}, {21, 5, 25}, {22, 22, 25}, {23, 23, 25}, {24, 8, 40},
                        {25, 9, 60},  {26, 26, 25}, {27, 27, 25}, {299, 3, 25}};
  for (const Case& c : cases) {
    EXPECT_EQ(pen_map[c.colour].pen, c.pen) << c.colour;
    EXPECT_EQ(pen_map[c.colour].width, c.width) << c.colour;
  }
}

TEST_F(ReaderSettings, LayerListsOfLayersIni) {
  tmp_.write("work/LAYERS.INI", "[NoDisplay]\nnum=2\n1=Hidden\n2=Dim\n[NoPrint]\nnum=1\n1=Notes\n");
  init();
  EXPECT_EQ(no_display_layers(), (std::vector<std::string>{"Hidden", "Dim"}));
  EXPECT_EQ(no_print_layers(), std::vector<std::string>{"Notes"});
}

TEST_F(ReaderSettings, TemporaryFoldersAreCleanedInsideTheWorkFolderOnly) {
  tmp_.write("work/0/a.dta");
  tmp_.write("work/7/1/b.df3");
  tmp_.write("work/7/2/c.df3");
  tmp_.write("work/keep.dta");
  tmp_.write("work/note.xja");
  tmp_.write("work/~w/x.tmp");
  tmp_.write("work/~t/y.dxf");
  tmp_.write("outside/0/z.df3");
  std::filesystem::create_symlink(tmp_.file("outside/0"), tmp_.file("work/12"));
  int32_t count = 240;
  clean_temp_folders(count);
  EXPECT_FALSE(tmp_.exists("work/0"));
  EXPECT_FALSE(tmp_.exists("work/7"));
  EXPECT_TRUE(tmp_.exists("work/keep.dta"));  // drawing files stay while the trace is on
  EXPECT_FALSE(tmp_.exists("work/note.xja"));
  EXPECT_FALSE(tmp_.exists("work/~w/x.tmp"));
  EXPECT_FALSE(tmp_.exists("work/~t/y.dxf"));
  EXPECT_TRUE(tmp_.exists("outside/0/z.df3"));  // a link is never followed
  EXPECT_NE(std::find(reader_fakes.log.begin(), reader_fakes.log.end(), "make_unzip_folder"), reader_fakes.log.end());
}

// A multi-line text's work buffers, run list and run fonts do not outlive a
// read: the frees after a read drop them, and a read that ended early (no
// free after it) leaves none to the next one's set-up.
TEST_F(ReaderSettings, MultilineTextStateDoesNotOutliveARead) {
  struct Case {
    const char* step;
    void (*run)();
    bool run_fonts_dropped;
  } cases[] = {
      {"free_reader_tables", [] { free_reader_tables(); }, true},
      {"init_reader", [] {
         double tolerance = 0.000001;
         int32_t check = 0, ngas = 0, options = 0, mode = 0, bytes = 0, quiet = 0, status = 0, explode = 0;
         init_reader(tolerance, check, ngas, options, mode, bytes, quiet, status, explode);
       }, true},
      {"reset_reader_state", [] { reset_reader_state(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    ASSERT_EQ(alloc_mtext_buffers(), 0);
    mtext.text = "{\\H2;x}";
    ASSERT_NE(mtext.runs, nullptr);
    mtext.runs->lines.resize(3);
    mtext.fonts.resize(2);
    c.run();
    EXPECT_FALSE(mtext.allocated);
    EXPECT_EQ(mtext.runs, nullptr);
    EXPECT_EQ(mtext.text.capacity() < kMtextBufferSize, true) << "the text buffer is given back";
    if (c.run_fonts_dropped) {
      EXPECT_TRUE(mtext.fonts.empty());
    }
    free_mtext_font_lists();
  }
}

}  // namespace
