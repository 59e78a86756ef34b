// The QA exports: the attribute file (header, one line per QA symbol on the
// mark-up layer, CSV fields that Python's csv module reads back as written),
// the coordinates file of the customer editions, the Save As dialog, the
// saved message and a file that cannot be written.
#include "markup/qa_exports.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "database/attributes.h"
#include "database/layer_table.h"
#include "database/testing/entity_builders.h"
#include "database/text_store.h"
#include "documents/fakes/edition_fakes.h"
#include "documents/upcalls.h"
#include "dwgkit/testing/process.h"
#include "markup/qa_command.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"
#include "markup/testing/markup_fixture.h"
#include "platform/desktop.h"
#include "runtime/testing/qt_app.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

std::vector<std::string> opened_with_desktop;
OpenResult record_desktop_open(const std::string& target) {
  opened_with_desktop.push_back(target);
  return OpenResult::opened;
}

// Answers the export's Save As dialog once it is open: the path chosen, or
// Cancel for an empty path.
void answer_save_as(const std::string& path) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, path] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog->objectName() != QStringLiteral("vt_export_dialog")) return;
    poll->stop();
    poll->deleteLater();
    if (path.empty()) {
      dialog->reject();
    } else {
      dialog->selectFile(QString::fromStdString(path));
      static_cast<QDialog*>(dialog)->accept();
    }
  });
  poll->start();
}

// The rows that Python's csv module reads from the file with the delimiter.
Rows python_csv_rows(const std::string& path, char delimiter) {
  const std::string script =
      "import csv, sys\n"
      "rows = list(csv.reader(open(sys.argv[1], newline=''), delimiter=sys.argv[2]))\n"
      "sys.stdout.write('\\x1e'.join('\\x1f'.join(r) for r in rows))\n";
  const dwgkit::ProcessResult r = dwgkit::run_process({"/usr/bin/python3", "-c", script, path, std::string(1, delimiter)}, 30);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  Rows rows;
  if (r.output.empty()) return rows;
  size_t start = 0;
  for (;;) {
    const size_t end = r.output.find('\x1e', start);
    const std::string row = r.output.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::vector<std::string> fields;
    size_t f = 0;
    for (;;) {
      const size_t g = row.find('\x1f', f);
      fields.push_back(row.substr(f, g == std::string::npos ? std::string::npos : g - f));
      if (g == std::string::npos) break;
      f = g + 1;
    }
    rows.push_back(fields);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return rows;
}

class QaExportsTest : public MarkupTest {
 protected:
  void SetUp() override {
    MarkupTest::SetUp();
    ensure_qt_app();
    QA = QaBlock{};
    qa_settings = QaSettings{};
    edition_fakes = EditionFakes{};
    opened_with_desktop.clear();
    old_hook_ = set_desktop_open_hook(&record_desktop_open);
    ADD_MARKUP_LAYER(markup_);
    // The reserved positions the placing gives keys: the point and the owner.
    QA.key[0] = attribute_name_key("QA_PT1");
    QA.key[5] = attribute_name_key("ID_OWNER");
  }
  void TearDown() override {
    set_desktop_open_hook(old_hook_);
    QA = QaBlock{};
    qa_settings = QaSettings{};
    edition_fakes = EditionFakes{};
    MarkupTest::TearDown();
  }
  // User tags named as given, at positions 7.. with keys.
  static void user_tags(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) {
      QA.tag[6 + i].ref().assign(names[i]);
      QA.key[6 + i] = attribute_name_key(names[i].c_str());
    }
    QA.user_tag_count = int32_t(names.size());
  }
  static void put_value(int32_t symbol, int32_t key, const std::string& value) {
    int32_t kind = 5, n = symbol, k = key, len = int32_t(value.size());
    FixedText<256> buffer(value);
    PUTNGA(kind, n, k, buffer.ref(), len);
  }
  // A QA symbol of the block on a layer with its number text (none when
  // empty) and attribute values by tag name.
  int32_t qa_symbol(const std::string& number, const std::map<std::string, std::string>& values = {},
                    const char* block = "QASYM8|", int32_t layer = 0) {
    const int32_t symbol = build::symbol(kCodeInsert, block, layer == 0 ? markup_ : layer);
    if (!number.empty()) {
      int32_t text = build::symbol(kCodeText, number, markup_);
      int32_t kind = 5, key = QA.key[5], owner = symbol;
      IPUTNGA(kind, text, key, owner);
    }
    for (const auto& [tag, value] : values) put_value(symbol, attribute_name_key(tag.c_str()), value);
    return symbol;
  }
  std::string export_attribs(const std::string& name) {
    const std::string path = tmp_.file(name);
    std::filesystem::remove(path);
    answer_save_as(path);
    export_qa_attribs();
    return path;
  }

  int32_t markup_ = 0;
  DesktopOpenHook old_hook_ = nullptr;
};

// Header on, separator 0, tags Description and Size: the header line, then
// one line per QA symbol on the mark-up layer in symbol order, missing
// numbers and values as empty fields; fields holding the separator, a quote
// or a line break come back from Python's csv module as they were.
TEST_F(QaExportsTest, TheAttributeFileHasTheHeaderAndOneLinePerQaSymbol) {
  user_tags({"Description", "Size"});
  qa_symbol("12", {{"Description", "a,b"}, {"Size", "3\" x 4"}});
  qa_symbol("", {{"Size", "M8"}});
  qa_symbol("7", {{"Description", "two\nlines"}}, "QASYM8|", 0);
  qa_symbol("99", {{"Description", "other layer"}}, "QASYM8|", markup_ + 1);
  build::symbol(kCodeInsert, "DOOR|", markup_);
  qa_symbol("5", {{"Description", "ring; plain"}}, "C:\\blocks\\QACIRC|");
  for (const int32_t separator : {0, 1}) {
    qa_settings.separator = separator;
    const char delimiter = separator == 0 ? ',' : ';';
    const std::string path = export_attribs("attribs.txt");
    const std::string text = tmp_.read("attribs.txt");
    EXPECT_EQ(text.substr(0, text.find('\n')), separator == 0 ? "QA_NUM,Description,Size" : "QA_NUM;Description;Size");
    EXPECT_NE(text.find(separator == 0 ? "12,\"a,b\",\"3\"\" x 4\"\n" : "12;a,b;\"3\"\" x 4\"\n"), std::string::npos)
        << text;
    const Rows expected = {{"QA_NUM", "Description", "Size"}, {"12", "a,b", "3\" x 4"}, {"", "", "M8"},
                           {"7", "two\nlines", ""},            {"5", "ring; plain", ""}};
    EXPECT_EQ(python_csv_rows(path, delimiter), expected) << text;
    ASSERT_EQ(boxes_.requests().size(), 1u);
    EXPECT_EQ(boxes_.requests()[0].caption, "Vistrane");
    EXPECT_EQ(boxes_.requests()[0].text, "OK, saved!\n\nFile location :\n\n" + path +
                                             "\n\nWould you like to view the saved file?\n\n");
    boxes_.requests().clear();
  }
  EXPECT_TRUE(opened_with_desktop.empty()) << "not asked to view it";
}

// Header off and no user tags: each line is the number alone; without QA
// symbols the file holds the header only, or nothing.
TEST_F(QaExportsTest, WithoutTagsOrSymbolsTheLinesAreShort) {
  struct Case {
    int32_t header, symbols;
    const char* expected;
  };
  const Case cases[] = {{0, 0, ""}, {1, 0, "QA_NUM\n"}, {0, 1, "3\n\n4\n"}, {1, 1, "QA_NUM\n3\n\n4\n"}};
  for (const Case& c : cases) {
    if (c.symbols && INQ_HAS_QA_SYMS() == 0) {
      qa_symbol("3", {{"Description", "not a column"}});
      qa_symbol("");
      qa_symbol("4");
    }
    qa_settings.header = c.header;
    export_attribs("short.txt");
    EXPECT_EQ(tmp_.read("short.txt"), c.expected) << c.header << " " << c.symbols;
    boxes_.requests().clear();
  }
}

// Save As suggests the drawing's name with ".txt" in the edition's
// "SaveFolder"; Cancel writes nothing; an existing file is replaced only
// after Yes; Yes in the saved message opens the file with the desktop.
TEST_F(QaExportsTest, TheSaveAsDialogAndTheSavedMessage) {
  qa_symbol("8");
  edition_fakes.ini_path = tmp_.write("edition.ini", "[Settings]\nSaveFolder=" + tmp_.file("exports") + "\n");
  std::filesystem::create_directories(tmp_.file("exports"));
  std::string folder, suggested;
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [&, poll] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    poll->stop();
    poll->deleteLater();
    folder = dialog->directory().absolutePath().toStdString();
    suggested = dialog->selectedFiles().value(0).toStdString();
    dialog->reject();
  });
  poll->start();
  export_qa_attribs();
  EXPECT_EQ(folder, tmp_.file("exports"));
  EXPECT_EQ(std::filesystem::path(suggested).extension(), ".txt") << suggested;
  EXPECT_TRUE(std::filesystem::is_empty(tmp_.file("exports"))) << "cancelled: nothing written";
  EXPECT_TRUE(boxes_.requests().empty());

  const std::string old = tmp_.write("exports/old.txt", "kept");
  ScopedBoxRecorder::answer() = kIdNo;
  answer_save_as(old);
  export_qa_attribs();
  EXPECT_EQ(tmp_.read("exports/old.txt"), "kept");
  ASSERT_EQ(boxes_.requests().size(), 1u) << "only the question";
  boxes_.requests().clear();

  ScopedBoxRecorder::answer() = kIdYes;
  answer_save_as(old);
  export_qa_attribs();
  EXPECT_EQ(tmp_.read("exports/old.txt"), "QA_NUM\n8\n");
  EXPECT_EQ(boxes_.requests().size(), 2u) << "the question and the saved message";
  EXPECT_EQ(opened_with_desktop, std::vector<std::string>{old});
  boxes_.requests().clear();
}

// A file that cannot be written is told with its path; the file there
// before stays, and no temporary file is left.
TEST_F(QaExportsTest, AFileThatCannotBeWrittenIsToldAndTheOldOneStays) {
  tmp_.write("blocker", "a file where a folder should be");
  begin_qa_export_text();
  write_newline();
  EXPECT_FALSE(write_export_file(tmp_.file("blocker/out.txt")));
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_NE(boxes_.requests()[0].text.find(tmp_.file("blocker/out.txt")), std::string::npos);
  EXPECT_EQ(boxes_.requests()[0].caption, "Error");
  EXPECT_EQ(tmp_.read("blocker"), "a file where a folder should be");
  boxes_.requests().clear();
}

TEST_F(QaExportsTest, CsvFieldsAreQuotedAsRfc4180Says) {
  struct Case {
    const char* value;
    char separator;
    const char* written;
  } const cases[] = {
      {"plain", ',', "plain"},        {"a,b", ',', "\"a,b\""},       {"a,b", ';', "a,b"},
      {"a;b", ';', "\"a;b\""},        {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
      {"one\ntwo", ';', "\"one\ntwo\""}, {"cr\r", ',', "\"cr\r\""}, {"", ',', ""},
  };
  for (const Case& c : cases) EXPECT_EQ(csv_field(c.value, c.separator), c.written) << c.value;
}

// The coordinates export: refused with text 3226 without QA symbols; the
// heading after DIESEL evaluation; "n,x,y" in any case puts the number and
// the separator before each point; symbols without a point are left out.
TEST_F(QaExportsTest, TheCoordinatesFileListsTheQaSymbolsPoints) {
  export_qa_coords();
  ASSERT_EQ(boxes_.requests().size(), 1u);
  EXPECT_EQ(boxes_.requests()[0].text, "There are no Coordinates to save");
  boxes_.requests().clear();

  const int32_t first = qa_symbol("12");
  put_value(first, QA.key[0], "100.0000,200.0000");
  qa_symbol("13");
  const int32_t third = qa_symbol("");
  put_value(third, QA.key[0], "1.5000,2.5000,0");
  qa_settings.separator = 1;
  struct Case {
    const char* format;
    const char* expected;
  } const cases[] = {
      {"N,X,Y", "Points 3\n12;100.0000,200.0000\n1.5000,2.5000,0\n"},
      {"xy", "Points 3\n100.0000,200.0000\n1.5000,2.5000,0\n"},
  };
  for (const Case& c : cases) {
    edition_fakes.ini_path =
        tmp_.write("edition.ini", std::string("[Settings]\nheading1=Points $(+,1,2)\nOutputFormat=") + c.format + "\n");
    std::filesystem::remove(tmp_.file("coords.txt"));
    answer_save_as(tmp_.file("coords.txt"));
    export_qa_coords();
    EXPECT_EQ(tmp_.read("coords.txt"), c.expected) << c.format;
    EXPECT_EQ(boxes_.requests().size(), 1u) << "the saved message";
    boxes_.requests().clear();
  }
}

}  // namespace
