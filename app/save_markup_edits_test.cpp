// The road of a mark-up save through the program: a real drawing opened,
// its mark-ups made and deleted, closed from the File menu (Close All) with
// "Save": the edit file beside it is a DWG file that our kit and ezdxf read,
// the drawing opens again without mark-ups, and the file's information
// blocks give back the QA numbering.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QWidget>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_path.h"
#include "app/document_open_environment.h"
#include "app/frame_events.h"
#include "app/menu_dispatch.h"
#include "app/testing/markup_edits_fixture.h"
#include "database/delete_restore.h"
#include "database/attributes.h"
#include "database/counters.h"
#include "database/layer_table.h"
#include "database/pen_words.h"
#include "database/store_accessors.h"
#include "database/upcalls.h"
#include "database/testing/entity_builders.h"
#include "documents/open_document.h"
#include "graphics/device.h"
#include "graphics/device_open.h"
#include "graphics/kernel.h"
#include "graphics/testing/pixel_view.h"
#include "graphics/upcalls.h"
#include "import/import_driver.h"
#include "import/upcalls.h"
#include "runtime/ini.h"
#include "text/packed_words.h"
#include "runtime/fixed_text.h"
#include "runtime/string_slots.h"
#include <cmath>
#include "documents/session_list.h"
#include "dwgkit/kit.h"
#include "dwgkit/testing/ezdxf_audit.h"
#include "dwgkit/writer.h"
#include "dwgread/viewer_data.h"
#include "markup/edits_folders.h"
#include "markup/menu_state_queries.h"
#include "markup/qa_numbering.h"
#include "text/text_entities.h"
#include "database/text_store.h"
#include "database/entity_records.h"
#include "geometry/half_words.h"
#include "markup/qa_tags.h"
#include "markup/qa_blocks.h"
#include "markup/markup_blocks.h"
#include "runtime/ini_file.h"
#include "documents/upcalls.h"
#include "resources/dialogs.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"
#include "runtime/testing/trace_capture.h"

namespace {

class SaveMarkupEditsTest : public MarkupEditsTest {};

// A mark-up text in font 1 and pen 3 on the mark-up layer: its
// justification, its turn as a packed cosine and sine, its text codes.
void place_markup_text(const std::string& string, int32_t justification, int32_t cosine, int32_t sine,
                       int32_t codes, double height, double x, double y, int32_t markup) {
  build::PlacedSymbol p;
  int32_t code = 0, font = 1;
  PACK(code, justification, font);
  p.code = code;
  PACK(p.rotation, cosine, sine);
  p.layer = markup;
  p.pen = 3 * 65536 + 1;
  p.text_codes = codes;
  p.height = height;
  p.x = x;
  p.y = y;
  build::placed_symbol(string, p);
}

// A QA balloon at (100, 50) with the number text "17" owned by it.
void place_qa_balloon_with_number(int32_t markup) {
  ASSERT_TRUE(ensure_qa_block_files());
  QA.key[5] = attribute_name_key("ID_OWNER");
  build::PlacedSymbol b;
  b.code = kCodeInsert;
  b.layer = markup;
  b.height = b.width = b.scale3 = 2;
  b.x = 100;
  b.y = 50;
  const std::string balloon_file = qa_block_file("QASYM8");
  const int32_t balloon = build::placed_symbol(balloon_file.substr(0, balloon_file.size() - 4) + "|", b);
  build::PlacedSymbol n;
  n.layer = markup;
  n.height = 1;
  n.x = 100;
  n.y = 50;
  int32_t number = build::placed_symbol("17", n);
  int32_t symbols = 5, owner_key = QA.key[5], owner = balloon;
  IPUTNGA(symbols, number, owner_key, owner);
}

TEST_F(SaveMarkupEditsTest, ADrawingWhoseMarkupsWereDeletedSavesAnEditFileOnCloseThatBringsBackItsNumbering) {
  constexpr int32_t kCloseAll = 112, kSaveButton = 5094;
  for (const char* version : {"6", "4"}) {
    std::ofstream(tmp_.file("program/dxf6.ini"), std::ios::app) << "\n[MarkupEdits]\nAcadver=" << version << "\n";
    const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
    std::filesystem::remove(edits);
    ASSERT_EQ(open_document_file(drawing), 0) << version;
    // A mark-up drawn and deleted again, QA numbers given out.
    int32_t markup = 0;
    ADD_MARKUP_LAYER(markup);
    int32_t line = build::line(build::point(1, 1), build::point(5, 5), markup), remove = 2;
    GDELLN(line, remove);
    int32_t next = 57;
    set_qa_next_number(next);
    int32_t beside = -1;
    STO_IDX_MARKUPS_FOLDER(beside);
    session_list.needs_markup_save[IDX_CUR_HIST()][layout_number_index(-1)] = 1;

    when_modal_shown([](QWidget* d) { qobject_cast<QAbstractButton*>(dialog_item(d, kSaveButton))->click(); });
    run_menu_id(kCloseAll);
    EXPECT_EQ(session_list.hist_count, 0) << version;

    std::ifstream in(edits, std::ios::binary);
    std::string head(6, '\0');
    in.read(head.data(), 6);
    EXPECT_EQ(head, "AC1015") << version;
    dwgkit::LoadResult r = dwgkit::load(edits);
    ASSERT_EQ(r.error, dwgkit::LoadError::None) << r.message;
    EXPECT_TRUE(r.drawing->warnings.empty()) << r.drawing->warnings[0].text;
    EXPECT_NE(r.drawing->block_by_name("_INFO_MARKUP_EDITS"), nullptr);
    ASSERT_NO_FATAL_FAILURE(dwgkit::audit_dxf_form(*r.drawing, tmp_.file("work/edits.dxf")));

    // Opened again, the edit file found beside it: no mark-ups; the
    // numbering goes on from the file's.
    int32_t one = 1;
    set_qa_next_number(one);
    ASSERT_EQ(open_document_file(drawing), 0) << version;
    EXPECT_EQ(IHAS_MARKUP_ENTS(), 0) << version;
    int32_t n = 0;
    get_qa_next_number(n);
    EXPECT_EQ(n, 57) << version;
    int32_t all = -1;
    close_drawing(all, one);
  }
}

// Mark-up lines saved with File > Save Markup Edits come back from the edit
// file when the drawing is opened again, with their geometry, pens, thickness
// and attributes.
TEST_F(SaveMarkupEditsTest, MarkupLinesSavedFromTheMenuComeBackWithTheirAttributes) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nActive=1\nSaveLocation=1\n";
  load_edits_folders();
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  int32_t markup = 0;
  ADD_MARKUP_LAYER(markup);
  struct Line {
    double x1, y1, x2, y2;
    int32_t pen, thick, ltype;
  } const lines[] = {{1.25, 2.5, 30.125, 40.0625, 5, 9, 3}, {-3, 4, 5, -6, 4022, 1, 0}};
  for (const Line& l : lines) {
    int32_t n = build::line(build::point(l.x1, l.y1), build::point(l.x2, l.y2), markup);
    XJLLAY.pen_word = l.pen * 65536 + l.thick;
    XJLLAY.layer_word = l.ltype * (1 << 20) + markup;
    PNSTLI(n);
    if (l.pen == 5) {
      int32_t kind = 2, key = attribute_name_key("COLOUR"), length = 3, count = attribute_name_key("COUNT"), twelve = 12;
      FixedText<256> red("red");
      PUTNGA(kind, n, key, red, length);
      IPUTNGA(kind, n, count, twelve);
    }
  }
  ASSERT_NO_FATAL_FAILURE(save_edits_and_close(edits));

  int32_t layer = 0;
  ASSERT_NO_FATAL_FAILURE(reopen(drawing, layer));
  int32_t found = 0;
  for (int32_t n = 1; n <= XJCONT.highest[1]; ++n) {
    int32_t line = n, p1 = 0, p2 = 0;
    GETLNP(line, p1, p2);
    if (p1 <= 0 || p2 <= 0) continue;
    NSTLIN(line);
    if (IGETLAY(XJLLAY.layer_word) != layer) continue;
    double a[3], b[3];
    GETXYZ(p1, a);
    GETXYZ(p2, b);
    for (const Line& l : lines) {
      if (std::fabs(a[0] - l.x1) > 1e-9 || std::fabs(a[1] - l.y1) > 1e-9) continue;
      ++found;
      EXPECT_NEAR(b[0], l.x2, 1e-9);
      EXPECT_NEAR(b[1], l.y2, 1e-9);
      int32_t pen = 0, thick = 0, word = XJLLAY.pen_word;
      PENTH_UPK(word, pen, thick);
      EXPECT_EQ(pen, l.pen);
      EXPECT_EQ(thick, l.thick);
      EXPECT_EQ(IGET_LTYPE(XJLLAY.layer_word), l.ltype) << "the line type it was saved with";
      if (l.pen == 5) {
        int32_t kind = 2, key = attribute_name_index("COLOUR"), length = 0;
        FixedText<256> value;
        GETNGA(kind, line, key, value, length);
        EXPECT_EQ(std::string(value.ref().prefix(length)), "red");
        key = attribute_name_index("COUNT");
        EXPECT_EQ(IGETNGA0(kind, line, key), 12);
      }
    }
  }
  EXPECT_EQ(found, 2);
}

// The edit file records the view shown at the save: opened on its own (its
// drawing gone, TRANS.INI naming a translator that hands it to the DWG
// reader: it is a DWG file) it opens on that view.
TEST_F(SaveMarkupEditsTest, AnEditFileOpenedOnItsOwnOpensOnTheSavedView) {
  // A view of 400 x 300 pixels shows the drawing; the device closes again
  // however the test ends.
  struct OpenView {
    OpenView() {
      openg();
      set_view_client_size(400, 300);
      reset_viewports();
      XJMCDP.PIXMM = 1.0;
      set_pixel_view(400, 300);
      CLIDEF();
    }
    ~OpenView() { closeg(); }
  } view;
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  int32_t markup = 0;
  ADD_MARKUP_LAYER(markup);
  build::line(build::point(12, 14), build::point(18, 17), markup);
  double x1 = 10, y1 = 12, x2 = 20, y2 = 17;
  int32_t zoom = 1, read = 0;
  OPWIN(x1, y1, x2, y2, zoom);
  double saved[4] = {};
  OPWIN(saved[0], saved[1], saved[2], saved[3], read);
  ASSERT_NO_FATAL_FAILURE(save_edits_and_close(edits));
  std::filesystem::remove(drawing);
  // Drawings open on the view they were saved with, not on their extents.
  ini_set_file(tmp_.file("vtuser.ini").c_str());
  ini_set_section("Prefs");
  ini_write_int("ZoomCad", 0);
  std::ofstream(tmp_.file("program/TRANS.INI"))
      << "[Extension]\nvtm=dwg\n[Translator]\nvtm=/bin/cp\n[Parameters]\nvtm=%1.vtm %2.dwg\n";
  load_translated_extensions();
  // The translator is known only to this test.
  struct ForgetTranslator {
    std::string file;
    ~ForgetTranslator() {
      std::filesystem::remove(file);
      load_translated_extensions();
    }
  } forget{tmp_.file("program/TRANS.INI")};
  // Another view in between: the one the file gives must replace it.
  double far1 = 500, far2 = 900;
  OPWIN(far1, far1, far2, far2, zoom);

  ASSERT_EQ(open_document_file(edits), 0);
  ASSERT_EQ(session_list.hist_count, 1) << "the edit file is open";
  double shown[4] = {};
  OPWIN(shown[0], shown[1], shown[2], shown[3], read);
  const double height = saved[3] - saved[1];
  EXPECT_GT(height, 4.9) << "the window asked for is shown whole";
  // The zoom to a window keeps a margin of under a percent, and the corners
  // fall on whole pixels.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(shown[k], saved[k], 0.01 * height) << k;
  close_drawing(-1, 1);
}

// Mark-up texts and a QA symbol saved with File > Save Markup Edits come
// back, when the edits are read into the drawing opened again, with each
// line's string, height, angle, justification and place, and the QA number
// owned by its symbol as the drawing had it.
TEST_F(SaveMarkupEditsTest, MarkupTextsAndQaSymbolsSavedFromTheMenuComeBack) {
  std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
  const std::string drawing = env_.drawing("Site.dwg"), edits = tmp_.file("drawings/Site_dwg.vtm");
  ASSERT_EQ(open_document_file(drawing), 0);
  int32_t markup = 0;
  ADD_MARKUP_LAYER(markup);
  struct Text {
    std::string string;
    int32_t justification, cosine, sine;
    double height, x, y;
  } const texts[] = {
      {"Plain note", 0, 10000, 0, 2.5, 10.25, 20.5},
      {"Centred", 2, 10000, 0, 1.5, 40, 20},
      {"Turned", 5, 0, 10000, 2, 60, 10},
      {"Middle right", 4, 7071, 7071, 1, 80, 30},
  };
  for (const Text& t : texts)
    place_markup_text(t.string, t.justification, t.cosine, t.sine, 0, t.height, t.x, t.y, markup);
  // A QA balloon with its number text owned by it.
  ASSERT_NO_FATAL_FAILURE(place_qa_balloon_with_number(markup));

  ASSERT_NO_FATAL_FAILURE(save_edits_and_close(edits));

  // Opening the drawing again merges its edit file by itself.
  int32_t layer = 0;
  ASSERT_NO_FATAL_FAILURE(reopen(drawing, layer));
  // The QA update after the read turns the links as written (the number's
  // owner is the symbol's number at the save) into this read's numbers.
  int32_t found = 0, symbol_now = 0, number_owner = 0;
  int32_t id_owner = attribute_name_index("ID_OWNER"), symbols = 5;
  for (int32_t s = 1; s <= XJCONT.highest[4]; ++s) {
    int32_t sym = s;
    GSTSTR(sym);
    const SymbolRecord& r = XJTEXT.rec;
    int32_t layer_word = r.word(symbol_word::kLayer);
    if (r.word(symbol_word::kCode) <= 0 || IGETLAY(layer_word) != layer) continue;
    int32_t length = 0;
    UNPACK_SYMSTR(length);
    const std::string string(XJTMPC.stx.view().substr(0, size_t(std::max(length, 0))));
    if (IS_TEXT() != 1) {
      if (string.find("QASYM8") != std::string::npos) symbol_now = s;
      continue;
    }
    if (string == "17") {
      number_owner = IGET_NGAVAL(symbols, sym, id_owner);
      continue;
    }
    for (const Text& t : texts) {
      if (string != t.string) continue;
      ++found;
      EXPECT_NEAR(r.dbl(symbol_word::kSize1), t.height, 1e-9) << t.string;
      EXPECT_NEAR(r.dbl(symbol_word::kInsertion), t.x, 1e-9) << t.string;
      EXPECT_NEAR(r.dbl(symbol_word::kInsertion + 2), t.y, 1e-9) << t.string;
      EXPECT_EQ(r.word(symbol_word::kCode) & 0xF, t.justification) << t.string;
      double cosine = 0, sine = 0;
      int32_t word = r.word(symbol_word::kRotation);
      GCOSSI(word, cosine, sine);
      EXPECT_NEAR(cosine, t.cosine / 10000.0, 1e-4) << t.string;
      EXPECT_NEAR(sine, t.sine / 10000.0, 1e-4) << t.string;
    }
  }
  EXPECT_EQ(found, int32_t(std::size(texts)));
  ASSERT_GT(symbol_now, 0) << "the balloon comes back";
  EXPECT_EQ(number_owner, symbol_now) << "the number is owned by its symbol";
}

// Markup > Export of mark-up texts (several lines, turned, justified, one
// underlined across its line break), a QA balloon with its number, a
// mark-up block and a line in a line type that [Linetypes] renames, and
// Markup > Import of the file into another drawing: each comes back there as
// it was made.
TEST_F(SaveMarkupEditsTest, MarkupsExportedAndImportedIntoAnotherDrawingComeBack) {
  constexpr int32_t kMarkupImport = 185, kMarkupExport = 186;
  std::ofstream(tmp_.file("program/dxf6.ini"), std::ios::app)
      << "\n[Linetypes]\n3=LONG_DASH,long dashes,2,12,8,-4\n";
  std::filesystem::create_directories(tmp_.file("exports"));
  ASSERT_TRUE(profile_write(tmp_.file("vtuser.ini"), "SaveEditsFolders", "ImportExportFolder",
                            tmp_.file("exports").c_str()));
  const std::string site = env_.drawing("Site.dwg"), other = env_.drawing("Other.dwg"),
                    exported = tmp_.file("exports/site markups.vtmx");
  ASSERT_EQ(open_document_file(site), 0);
  int32_t markup = 0;
  ADD_MARKUP_LAYER(markup);
  struct Text {
    std::string string;
    int32_t justification, cosine, sine, codes;
    double height, x, y;
    std::vector<std::string> lines;  // as they come back, one text each
  } const texts[] = {
      {"First line\x7fsecond line", 0, 10000, 0, 0, 2.5, 10.25, 20.5, {"First line", "second line"}},
      {"Turned", 5, 0, 10000, 0, 2, 60, 10, {"Turned"}},
      {"%%uUnder\x7flined%%u", 2, 10000, 0, 1, 1.5, 40, 20, {"%%uUnder", "%%ulined%%u"}},
  };
  for (const Text& t : texts)
    place_markup_text(t.string, t.justification, t.cosine, t.sine, t.codes, t.height, t.x, t.y, markup);
  // A QA balloon with its number text owned by it.
  ASSERT_NO_FATAL_FAILURE(place_qa_balloon_with_number(markup));
  // A mark-up block of two lines, placed at (70, 80) twice as large.
  open_block_file_at(tmp_.file("work/SKETCH7.DF3"));
  build::line(build::point(0, 0), build::point(4, 0), 1);
  build::line(build::point(4, 0), build::point(4, 3), 1);
  ASSERT_EQ(close_markup_block(), 0);
  build::PlacedSymbol k;
  k.code = kCodeInsert;
  k.layer = markup;
  k.height = k.width = k.scale3 = 2;
  k.x = 70;
  k.y = 80;
  build::placed_symbol(tmp_.file("work/SKETCH7|"), k);
  // A line in line type 3, which the settings name LONG_DASH.
  const int32_t dashed = build::line(build::point(1, 2), build::point(30, 40), markup);
  XJLLAY.pen_word = 5 * 65536 + 1;
  XJLLAY.layer_word = 3 * (1 << 20) + markup;
  int32_t line_number = dashed;
  PNSTLI(line_number);

  when_modal_shown([exported](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    d->selectFile(QString::fromStdString(exported));
    static_cast<QDialog*>(d)->accept();
  });
  run_menu_id(kMarkupExport);
  ASSERT_TRUE(std::filesystem::exists(exported));
  int32_t all = -1, one = 1;
  close_drawing(all, one);

  ASSERT_EQ(open_document_file(other), 0);
  EXPECT_EQ(IHAS_MARKUP_ENTS(), 0);
  when_modal_shown([exported](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr);
    d->selectFile(QString::fromStdString(exported));
    static_cast<QDialog*>(d)->accept();
  });
  run_menu_id(kMarkupImport);
  // The import runs when its timer fires.
  load_imported_markups();
  const int32_t layer = IDX_MU_LAYER();
  ASSERT_GT(layer, 0);

  std::vector<std::string> lines_found;
  int32_t balloon_now = 0, number_owner = 0, blocks = 0;
  int32_t id_owner = attribute_name_index("ID_OWNER"), symbols = 5;
  for (int32_t s = 1; s <= XJCONT.highest[4]; ++s) {
    int32_t sym = s;
    GSTSTR(sym);
    const SymbolRecord& r = XJTEXT.rec;
    int32_t layer_word = r.word(symbol_word::kLayer);
    if (r.word(symbol_word::kCode) <= 0 || IGETLAY(layer_word) != layer) continue;
    int32_t length = 0;
    UNPACK_SYMSTR(length);
    const std::string string(XJTMPC.stx.view().substr(0, size_t(std::max(length, 0))));
    if (IS_TEXT() != 1) {
      if (string.find("QASYM8") != std::string::npos) balloon_now = s;
      if (string.find("SKETCH7") != std::string::npos) {
        ++blocks;
        EXPECT_NEAR(r.dbl(symbol_word::kInsertion), 70, 1e-9);
        EXPECT_NEAR(r.dbl(symbol_word::kInsertion + 2), 80, 1e-9);
        EXPECT_NEAR(r.dbl(symbol_word::kSize1), 2, 1e-9);
        EXPECT_NEAR(r.dbl(symbol_word::kSize2), 2, 1e-9);
      }
      continue;
    }
    if (string == "17") {
      number_owner = IGET_NGAVAL(symbols, sym, id_owner);
      continue;
    }
    lines_found.push_back(string);
    for (const Text& t : texts) {
      if (string != t.lines[0]) continue;
      EXPECT_NEAR(r.dbl(symbol_word::kSize1), t.height, 1e-9) << string;
      EXPECT_NEAR(r.dbl(symbol_word::kInsertion), t.x, 1e-9) << string;
      EXPECT_NEAR(r.dbl(symbol_word::kInsertion + 2), t.y, 1e-9) << string;
      EXPECT_EQ(r.word(symbol_word::kCode) & 0xF, t.justification) << string;
      EXPECT_EQ(r.word(symbol_word::kTextCodes) & 1, t.codes) << string;
      double cosine = 0, sine = 0;
      int32_t word = r.word(symbol_word::kRotation);
      GCOSSI(word, cosine, sine);
      EXPECT_NEAR(cosine, t.cosine / 10000.0, 1e-4) << string;
      EXPECT_NEAR(sine, t.sine / 10000.0, 1e-4) << string;
    }
  }
  std::vector<std::string> expected;
  for (const Text& t : texts) expected.insert(expected.end(), t.lines.begin(), t.lines.end());
  std::sort(expected.begin(), expected.end());
  std::sort(lines_found.begin(), lines_found.end());
  EXPECT_EQ(lines_found, expected);
  ASSERT_GT(balloon_now, 0) << "the balloon comes back";
  EXPECT_EQ(number_owner, balloon_now) << "the number is owned by its symbol";
  EXPECT_EQ(blocks, 1) << "the mark-up block comes back";

  int32_t found = 0;
  for (int32_t l = 1; l <= XJCONT.highest[1]; ++l) {
    int32_t line = l, p1 = 0, p2 = 0;
    GETLNP(line, p1, p2);
    if (p1 <= 0 || p2 <= 0) continue;
    NSTLIN(line);
    if (IGETLAY(XJLLAY.layer_word) != layer) continue;
    double a[3];
    GETXYZ(p1, a);
    if (std::fabs(a[0] - 1) > 1e-9 || std::fabs(a[1] - 2) > 1e-9) continue;
    ++found;
    EXPECT_EQ(IGET_LTYPE(XJLLAY.layer_word), 3) << "the renamed line type is line type 3 again";
  }
  EXPECT_EQ(found, 1);
}

// A small file system of its own mounted on a folder for one test: a tmpfs
// of a given size, or the folder bound onto itself read-only. Tests run as
// root, where file modes do not stop a write: a full or read-only place has
// to be a mount. Where mounting is not allowed, why() says so.
class ScopedMount {
 public:
  static ScopedMount tmpfs(const std::string& folder, const std::string& size) {
    ScopedMount m(folder);
    const std::string options = "size=" + size + ",mode=0755";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) m.why_ = std::strerror(errno);
    return m;
  }
  static ScopedMount bound(const std::string& folder) {
    ScopedMount m(folder);
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) m.why_ = std::strerror(errno);
    return m;
  }
  ScopedMount(ScopedMount&& o) noexcept : folder_(std::move(o.folder_)), why_(std::move(o.why_)) { o.folder_.clear(); }
  ~ScopedMount() {
    if (!folder_.empty() && why_.empty()) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  // Empty when mounted, else why not.
  const std::string& why() const { return why_; }
  // The bound folder made read-only, or writable again.
  bool read_only(bool on) {
    const unsigned long flags = MS_REMOUNT | MS_BIND | (on ? MS_RDONLY : 0);
    return ::mount(nullptr, folder_.c_str(), nullptr, flags, nullptr) == 0;
  }

 private:
  explicit ScopedMount(std::string folder) : folder_(std::move(folder)) { std::filesystem::create_directories(folder_); }
  std::string folder_, why_;
};

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fills the file system of folder to its last byte with a file of its own.
void fill_up(const std::string& folder) {
  std::ofstream filler(folder + "/filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (filler.write(block.data(), std::streamsize(block.size()))) filler.flush();
  filler.clear();
  // The last partial block, byte by byte.
  for (int i = 0; i < 4096 && filler.put('x'); ++i) filler.flush();
}

void add_markup_line(double x) {
  int32_t markup = 0;
  ADD_MARKUP_LAYER(markup);
  const int32_t n = build::line(build::point(x, 1), build::point(x + 10, 20), markup);
  XJLLAY.pen_word = 5 * 65536 + 1;
  XJLLAY.layer_word = markup;
  int32_t line = n;
  PNSTLI(line);
  FLAG_MARKUPS_NEED_SAVE();
}

// A save into a place that is full, or read-only, fails with a message that
// names the edit file, and leaves the edit file saved before as it was, with
// no temporary file beside it; once the place takes files again the same
// save succeeds.
TEST_F(SaveMarkupEditsTest, ASaveThatCannotBeWrittenSaysSoAndKeepsTheEditsSavedBefore) {
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "a full file system" : "a read-only folder");
    const std::string place = tmp_.file(full ? "full" : "read-only");
    ScopedMount mount = full ? ScopedMount::tmpfs(place, "1m") : ScopedMount::bound(place);
    if (!mount.why().empty()) GTEST_SKIP() << "mounting is not allowed here (" << mount.why() << ")";
    std::ofstream(tmp_.file("vtuser.ini"), std::ios::app) << "\n[SaveEditsFolders]\nSaveLocation=1\n";
    const std::string drawing = place + "/Site.dwg", edits = place + "/Site_dwg.vtm";
    std::filesystem::copy_file(env_.drawing("Site.dwg"), drawing);
    ASSERT_EQ(open_document_file(drawing), 0);
    add_markup_line(0);
    run_menu_id(kSaveMarkupEditsMenuId);
    ASSERT_TRUE(std::filesystem::exists(edits));
    EXPECT_TRUE(boxes_.requests().empty()) << boxes_.requests().front().text;
    const std::string saved = file_bytes(edits);
    ASSERT_FALSE(saved.empty());

    for (int i = 1; i <= 40; ++i) add_markup_line(20.0 * i);
    if (full)
      fill_up(place);
    else
      ASSERT_TRUE(mount.read_only(true));
    run_menu_id(kSaveMarkupEditsMenuId);
    ASSERT_FALSE(boxes_.requests().empty()) << "the failed save says so";
    EXPECT_NE(boxes_.requests().back().text.find(edits), std::string::npos) << boxes_.requests().back().text;
    EXPECT_EQ(file_bytes(edits), saved) << "the edits saved before are kept";
    std::vector<std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(place)) files.push_back(f.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (full ? std::vector<std::string>{"Site.dwg", "Site_dwg.vtm", "filler"}
                           : std::vector<std::string>{"Site.dwg", "Site_dwg.vtm"}))
        << "no temporary file is left";
    int32_t current = session_list.hist_current;
    EXPECT_NE(IHAS_UNSAVED_MU_EDITS(current), 0) << "the mark-ups still count as unsaved";

    boxes_.requests().clear();
    if (full)
      std::filesystem::remove(place + "/filler");
    else
      ASSERT_TRUE(mount.read_only(false));
    ASSERT_NO_FATAL_FAILURE(save_edits_and_close(edits));
    EXPECT_TRUE(boxes_.requests().empty()) << boxes_.requests().front().text;
    EXPECT_GT(file_bytes(edits).size(), saved.size());
  }
}

}  // namespace
