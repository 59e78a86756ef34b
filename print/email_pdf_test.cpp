// E-mail PDF's file in the work folder, the fields of the user ini and the
// hand-over to xdg-email, run here as a recording script first on PATH.
#include "print/email_pdf.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/folders.h"
#include "runtime/testing/box_recorder.h"
#include "runtime/testing/ini_write.h"
#include "runtime/testing/qt_app.h"
#include "runtime/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class EmailPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_qt_app();
    set_work_dir(tmp_.file("work"));
    fs::create_directories(tmp_.file("work"));
    set_user_ini_path(tmp_.file("vtuser.ini"));
    kept_path_ = qgetenv("PATH");
  }
  void TearDown() override {
    qputenv("PATH", kept_path_);
    set_user_ini_path(kept_user_);
    set_work_dir(kept_work_);
  }
  void field(const char* key, const char* value) { write_ini(tmp_.file("vtuser.ini"), "EmailPDF", key, value); }
  // A folder holding a recording xdg-email first on PATH: it writes each
  // argument on a line of record.txt.
  void recording_xdg_email() {
    fs::create_directories(tmp_.file("bin"));
    const std::string script = tmp_.file("bin/xdg-email");
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                          << tmp_.file("record.part") << "'\nmv '" << tmp_.file("record.part") << "' '"
                          << tmp_.file("record.txt") << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    qputenv("PATH", QByteArray::fromStdString(tmp_.file("bin")) + ":" + kept_path_);
  }
  // The recorded arguments, waited for up to 20 seconds; empty when none came.
  std::vector<std::string> recorded() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(tmp_.file("record.txt")) && std::chrono::steady_clock::now() < end) QThread::msleep(20);
    std::ifstream in(tmp_.file("record.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  TempDir tmp_;
  QByteArray kept_path_;
  const std::string kept_user_ = user_ini_path();
  const std::string kept_work_ = get_workfile_dir();
};

TEST(EmailPdfNames, TheTitleBecomesASafeFileName) {
  const std::pair<std::string, std::string> titles[] = {
      {"plan", "plan"},
      {"Site plan - Layout1", "Site plan - Layout1"},
      {"../../etc/passwd", "_._.__etc_passwd"},
      {"a/b\\c:d*e?f", "a_b_c_d_e_f"},
      {".hidden", "_hidden"},
      {"two..dots", "two._dots"},
      {"Pl\xe4n", "Pl_n"},
      {"", "drawing"},
      {"trailing. ", "trailing"},
      {std::string(100, 'x'), std::string(64, 'x')},
  };
  for (const auto& [title, safe] : titles) {
    const std::string name = email_pdf_file_title(title);
    EXPECT_EQ(name, safe) << title;
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.find(".."), std::string::npos);
  }
}

// The arguments in their order, empty fields left out; with only To and
// Subject: the subject, the attachment and the address.
TEST(EmailPdfArguments, FieldsInTheirOrderEmptyOnesLeftOut) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(email_pdf_arguments({"to@example.org", "", "Plan", ""}, "/w/plan.pdf"),
            (Args{"--subject", "Plan", "--attach", "/w/plan.pdf", "to@example.org"}));
  EXPECT_EQ(email_pdf_arguments({"to@example.org", "cc@example.org", "Plan", "Here it is"}, "/w/p.pdf"),
            (Args{"--subject", "Plan", "--cc", "cc@example.org", "--body", "Here it is", "--attach", "/w/p.pdf",
                  "to@example.org"}));
  EXPECT_EQ(email_pdf_arguments({}, "/w/p.pdf"), (Args{"--attach", "/w/p.pdf"}));
  // A value that looks like an option stays one argument after its option.
  EXPECT_EQ(email_pdf_arguments({"", "", "--utf8; rm -rf ~", ""}, "/w/p.pdf"),
            (Args{"--subject", "--utf8; rm -rf ~", "--attach", "/w/p.pdf"}));
}

TEST_F(EmailPdf, TheFieldsComeFromTheUserIni) {
  field("To", "to@example.org");
  field("Cc", "cc@example.org");
  field("Subject", "Plan");
  field("From", "me@example.org");
  field("Content", std::string(40000, 'c').c_str());
  const EmailFields f = read_email_fields();
  EXPECT_EQ(f.to, "to@example.org");
  EXPECT_EQ(f.cc, "cc@example.org");
  EXPECT_EQ(f.subject, "Plan");
  EXPECT_EQ(f.content, std::string(32748, 'c')) << "the content is cut at 32748 bytes";
}

// The PDF goes into the work folder's e-mail folder, which the next start
// empties of its files without following a link out of it.
TEST_F(EmailPdf, ThePdfLivesInAFolderTheNextStartEmpties) {
  const std::string pdf = email_pdf_path("../plan");
  EXPECT_EQ(pdf, tmp_.file("work") + "/~email/_._plan.pdf");
  ASSERT_TRUE(fs::is_directory(tmp_.file("work/~email")));
  std::ofstream(pdf) << "x";
  fs::create_directories(tmp_.file("outside"));
  std::ofstream(tmp_.file("outside/keep.txt")) << "x";
  fs::create_directory_symlink(tmp_.file("outside"), tmp_.file("work/~email/link"));
  empty_email_pdf_folder();
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_FALSE(fs::exists(tmp_.file("work/~email/link")));
  EXPECT_TRUE(fs::exists(tmp_.file("outside/keep.txt")));
  EXPECT_TRUE(fs::is_directory(tmp_.file("work/~email")));
}

TEST_F(EmailPdf, XdgEmailStartsWithTheArguments) {
  recording_xdg_email();
  field("To", "to@example.org");
  field("Subject", "Plan $(getvar,dwgname) \"quoted\"");
  ScopedBoxRecorder boxes;
  EXPECT_EQ(send_pdf_by_email("/w/my plan.pdf"), 1);
  EXPECT_EQ(recorded(), (std::vector<std::string>{"--subject", "Plan $(getvar,dwgname) \"quoted\"", "--attach",
                                                  "/w/my plan.pdf", "to@example.org"}));
  EXPECT_TRUE(boxes.requests().empty());
}

// Without xdg-email a box names the PDF so that it can be attached by hand.
TEST_F(EmailPdf, WithoutXdgEmailABoxNamesThePdf) {
  fs::create_directories(tmp_.file("empty"));
  qputenv("PATH", QByteArray::fromStdString(tmp_.file("empty")));
  ScopedBoxRecorder boxes;
  EXPECT_EQ(send_pdf_by_email("/w/plan.pdf"), 0);
  ASSERT_EQ(boxes.requests().size(), 1u);
  EXPECT_NE(boxes.requests()[0].text.find("/w/plan.pdf"), std::string::npos) << boxes.requests()[0].text;
}

}  // namespace
