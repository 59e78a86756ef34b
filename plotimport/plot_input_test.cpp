// Where plot data starts in a file, the byte and number readers, the
// command table and the encoded numbers of the plot reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "plotimport/hpgl_interpreter.h"
#include "runtime/testing/temp_dir.h"

namespace {

class PlotInputTest : public ::testing::Test {
 protected:
  void TearDown() override { plot_file_close(); }
  // The bytes as the plot file being read, the interpreter at its start.
  void feed(const std::string& bytes) {
    hpgl_state = HpglState{};
    last_foreign_lang = -1;
    ASSERT_EQ(plot_file_open_path(tmp_.write("input.plt", bytes)), 0);
  }
  std::vector<double> params(int32_t n) {
    read_params(n);
    return std::vector<double>(hpgl_state.par_real, hpgl_state.par_real + hpgl_state.par_count);
  }
  TempDir tmp_;
};

// Enough bytes after the part under test that the look-ahead covers it.
std::string padded(const std::string& head) { return head + std::string(400, '\n'); }

TEST_F(PlotInputTest, DetectionFindsWhereThePlotDataStarts) {
  const std::string esc = "\x1b";
  struct Case {
    const char* what;
    std::string bytes;
    int32_t result;
    std::string rest;  // what the look-ahead holds from there on
    int32_t lang_mode;
  } cases[] = {
      {"NUL bytes first", padded(std::string(5, '\0') + "IN;PD;"), 1, "IN;PD;", 1},
      {"PJL universal exit first", padded(esc + "%-12345X@PJL ENTER LANGUAGE=HPGL2\nIN;"), 1,
       esc + "%-12345X@PJL", 3},
      {"PJL job entering PCL after other bytes",
       padded("job\r\n" + esc + "%-12345X@PJL\n@PJL ENTER LANGUAGE = PCL\n" + esc + "E" + esc + "%1BIN;PD;"), 1,
       "%1BIN;PD;", 1},
      {"PJL job entering PostScript", padded("x" + esc + "%-12345X@PJL ENTER LANGUAGE=POSTSCRIPT\n%!PS\nshowpage"),
       0, "", 1},
      {"PJL job entering PCL without a return to HP-GL/2",
       padded("x" + esc + "%-12345X@PJL ENTER LANGUAGE = PCL\n" + esc + "E raster"), 0, "", 1},
      {"CGM clear-text header", padded("BEGMF 'plot'; MFVERSION 1; ENDMFIN;PD;"), 1, "IN;PD;", 1},
      {"A, digit and blank before ESC.(", padded("A1 x" + esc + ".(IN;PD;"), 1, "IN;PD;", 1},
      {"device-control sequences", padded(esc + ".I81;;17:" + esc + ".N;19:IN;PD;"), 1, "IN;PD;", 1},
      {"ESC z runs", padded(esc + "z1;" + esc + "zA;IN;PD;"), 1, "IN;PD;", 1},
      {"the text \\e-1B", padded("\\e-1BIN;PD;"), 1, "IN;PD;", 1},
      {"a leading escape", padded(esc + "IN;PD;"), 1, "IN;PD;", 1},
      {"plain HP-GL/2", padded("IN;SP1;PD;"), 1, "IN;SP1;PD;", 1},
      {"CalComp after 40 bytes is not CalComp", padded(std::string(41, 'x') + "CALCOMP DEVICE CONTROL"), 1,
       std::string(41, 'x'), 1},
  };
  for (const Case& c : cases) {
    feed(c.bytes);
    EXPECT_EQ(plot_sniff(), c.result) << c.what;
    if (c.result == 1) {
      EXPECT_EQ(plot_sniff_rest().substr(0, c.rest.size()), c.rest) << c.what;
    }
    EXPECT_EQ(hpgl_state.lang_mode, c.lang_mode) << c.what;
    plot_file_close();
  }
}

TEST_F(PlotInputTest, ForeignFilesAreNamedByTheirSignature) {
  struct Case {
    std::string bytes;
    int32_t result;
  } cases[] = {
      {padded("%!PS-Adobe-3.0\n"), -4},
      {padded(" ;: EC5 ..."), -2},
      {padded("header CALCOMP DEVICE CONTROL 907"), -1},
      {padded(std::string(3, '\0') + "%!PS-Adobe-2.0"), -4},
  };
  for (const Case& c : cases) {
    feed(c.bytes);
    EXPECT_EQ(plot_sniff(), c.result) << c.bytes.substr(0, 20);
    plot_file_close();
  }
}

TEST_F(PlotInputTest, EmptyAndNulOnlyFilesHoldNoBytes) {
  for (const std::string& bytes : {std::string(), std::string(3000, '\0'), std::string("I")}) {
    feed(bytes);
    EXPECT_EQ(plot_sniff(), 1);
    EXPECT_EQ(plot_sniff_rest().size(), 0u) << bytes.size();
    EXPECT_EQ(next_command_char(), bytes == "I" ? 'I' : -1) << bytes.size();
    plot_file_close();
  }
}

TEST_F(PlotInputTest, BlanksAfterDigitsSeparateNumbers) {
  feed("10 20;");
  EXPECT_EQ(params(2), (std::vector<double>{10, 20}));
  feed("-.5 7 +8.25 1;");
  EXPECT_EQ(params(4), (std::vector<double>{-0.5, 7, 8.25, 1})) << "the digit before the blank counts, not the sign";
  feed("-5 7");
  std::string read;
  for (int32_t c = next_char(); c != -1; c = next_char()) read += char(c);
  EXPECT_EQ(read, "-5,7");
  EXPECT_EQ(hpgl_state.end_of_input, 1);
  feed("pa 1");
  EXPECT_EQ(next_command_char(), 'P');
  EXPECT_EQ(next_command_char(), 'A') << "a blank after a letter is passed over";
  EXPECT_EQ(next_command_char(), '1');
}

TEST_F(PlotInputTest, ParametersAreReadUpToTwentyOneAndTruncatedTowardZero) {
  std::string many;
  for (int32_t i = 1; i <= 25; ++i) many += std::to_string(i) + ",";
  feed(many + ";");
  const std::vector<double> read = params(21);
  ASSERT_EQ(read.size(), 21u);
  EXPECT_EQ(read[20], 21);
  EXPECT_EQ(params(21).size(), 4u) << "the rest stay for the next read";

  feed("2.7,-2.7,.5,-0,+3;");
  EXPECT_EQ(params(5), (std::vector<double>{2.7, -2.7, 0.5, 0, 3}));
  EXPECT_EQ(hpgl_state.par_int[0], 2);
  EXPECT_EQ(hpgl_state.par_int[1], -2);
  EXPECT_EQ(hpgl_state.par_int[4], 3);

  feed(";PD");
  EXPECT_EQ(params(2).size(), 0u) << "a ; ends the list";
  feed("3,4PD");
  EXPECT_EQ(params(5).size(), 2u) << "a letter ends the list";
  EXPECT_EQ(hpgl_state.cur_char, 'P');
}

TEST_F(PlotInputTest, NumbersAreLimitedToTheParameterRange) {
  feed("99999999999999999999999999,-1e400;");
  EXPECT_EQ(params(3), (std::vector<double>{1073741823.0, -1.0})) << "the E is a letter: it ends the list";
  feed(std::string(600, '9') + ";");
  EXPECT_EQ(params(1), (std::vector<double>{1073741823.0}));
  EXPECT_EQ(hpgl_state.par_int[0], 1073741823);
}

// Every number text reads as C's own conversion reads it, limited to the
// parameter range: short ones (up to 15 digits) and long ones, points at
// either end, a second point, signs alone, values too small for a double.
TEST_F(PlotInputTest, NumbersReadAsCReadsThem) {
  const std::string tiny_exact = "0." + std::string(320, '0') + "5";  // below the normal doubles
  const std::string tiny_zero = "-0." + std::string(400, '0') + "7";   // below every double
  const std::vector<std::string> texts = {
      "0", "7", "-0", "+0", "123456789", "-1073741823", "1073741824",
      "0.1", "-0.3", "2.675", "1.005", "0.123456789012345", "0.1234567890123456",
      "12345.6789012345", "12345.67890123456", "999999999.999999", "999999999.9999999",
      "3.14159265358979323846264338327950288", "000000000000000000000012.5",
      "0.000000000000000000000000001", "5.", ".5", "-.5", "+.25", "1.2.3", "-", "+", ".", "-.",
      tiny_exact, tiny_zero};
  for (const std::string& text : texts) {
    feed(text + ";");
    const std::vector<double> read = params(1);
    const double expected = std::clamp(std::strtod(text.c_str(), nullptr), -1073741823.0, 1073741823.0);
    ASSERT_EQ(read.size(), 1u) << text;
    EXPECT_EQ(read[0], expected) << text;
    EXPECT_EQ(std::signbit(read[0]), std::signbit(expected)) << text;
  }
}

// A command's next pair begins with a character the command fetch has read
// and given back (the repeated parameters of PD 1,2,3,4): the number it
// begins reads as a number read whole, and the state after it is the same,
// whether the number is taken from the buffer at once or byte by byte (a
// blank or line end inside it or after it, the buffer's end).
TEST_F(PlotInputTest, ANumberBegunByAGivenBackCharacterReadsWhole) {
  struct Case {
    std::string text, rest;
    std::vector<double> numbers;
    int32_t next;  // the character read after the numbers
  };
  const std::string long_digits(40, '7');
  const std::vector<Case> cases = {
      {"5", ",6;", {5, 6}, ';'},
      {"12345", "PA", {12345}, 'P'},
      {"-42", ",7;", {-42, 7}, ';'},
      {"+8", ";", {8}, ';'},
      {".25", ";", {0.25}, ';'},
      {"-.5", "pu", {-0.5}, 'P'},
      {"3.75", ",-1;", {3.75, -1}, ';'},
      {"123456789", ";", {123456789}, ';'},
      {"123456789012345", ";", {1073741823.0}, ';'},
      {"1.2.3", ";", {1.2}, ';'},
      {long_digits, ";", {1073741823.0}, ';'},
      {"12", " 34;", {12, 34}, ';'},
      {"1", "\n2;", {12}, ';'},
      {"-", ",5;", {0, 5}, ';'},
  };
  for (const Case& c : cases) {
    const std::string& rest = c.rest;
    feed(padded("," + c.text + rest));
    // The fetch reads the comma and the number's first character and gives
    // the character back.
    ASSERT_EQ(next_command_char(), ',');
    ASSERT_EQ(next_command_char(), c.text[0]);
    hpgl_state.char_pushed_back = 1;
    EXPECT_EQ(params(int32_t(c.numbers.size())), c.numbers) << c.text << rest;
    EXPECT_EQ(next_command_char(), c.next) << c.text << rest;
  }
}

// The readers take the file through a buffer of 64 KB after a look-ahead of
// 2 KB: a number across either edge reads whole, with the blank that follows
// it a separator and the line ends inside it passed over as before.
TEST_F(PlotInputTest, NumbersAcrossTheInputBuffersReadWhole) {
  const std::string numbers = "123456.75 -98765.5,4\n2;";
  for (int32_t edge : {2048, 65536}) {
    for (int32_t before = 1; before <= 12; before += 3) {
      std::string bytes(size_t(edge - before), '\n');
      bytes += numbers + std::string(3000, '\n');
      feed(bytes);
      ASSERT_EQ(plot_sniff(), 1);
      EXPECT_EQ(params(4), (std::vector<double>{123456.75, -98765.5, 42}))
          << before << " bytes before the edge at " << edge;
      plot_file_close();
    }
  }
}

// A look-ahead goes back to where it started, within the buffered bytes and
// from beyond them; the position is the count of bytes taken from the file.
TEST_F(PlotInputTest, InputPositionsComeBackAcrossTheBuffer) {
  std::string bytes(200000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char('a' + (i * 7) % 26);
  feed(bytes);
  const auto read_run = [](size_t n) {
    std::string run;
    for (size_t i = 0; i < n; ++i) run += char(read_byte());
    return run;
  };
  EXPECT_EQ(read_run(100), bytes.substr(0, 100));
  const PlotInputPosition near_start = save_input_position();
  EXPECT_EQ(near_start.stream_pos, 100);
  EXPECT_EQ(read_run(1000), bytes.substr(100, 1000)) << "within the buffer";
  restore_input_position(near_start);
  EXPECT_EQ(read_run(150000), bytes.substr(100, 150000)) << "across two edges";
  EXPECT_EQ(plot_stream_tell(), 150100);
  const PlotInputPosition far = save_input_position();
  restore_input_position(near_start);
  EXPECT_EQ(plot_stream_tell(), 100);
  EXPECT_EQ(read_run(10), bytes.substr(100, 10)) << "back to a part no longer buffered";
  restore_input_position(far);
  EXPECT_EQ(read_run(49900), bytes.substr(150100)) << "forward again";
  EXPECT_EQ(read_byte(), -1);
  EXPECT_EQ(plot_stream_tell(), 200000);
  EXPECT_EQ(plot_bytes_left(), 0);
  restore_input_position(far);
  EXPECT_EQ(plot_bytes_left(), 49900);
  EXPECT_EQ(read_byte(), bytes[150100]) << "the end of the file no longer sticks after a return";
}

TEST_F(PlotInputTest, EveryMnemonicHasItsCode) {
  const char* table[96] = {
      "",   "PA", "PD", "PR", "PU", "CI", "SP", "XT", "YT", "SC", "AA", "AR", "PE", "PM", "PW", "BP",
      "IN", "RO", "DT", "LB", "",   "AD", "SA", "SD", "SS", "WD", "IP", "AT", "RT", "TL", "PC", "MC",
      "TR", "NP", "CR", "AC", "SV", "LA", "FP", "EA", "ER", "EW", "RA", "RR", "WG", "FT", "LT", "CF",
      "CP", "CT", "DC", "DF", "DI", "DL", "DP", "DR", "DV", "EC", "EP", "ES", "FI", "FN", "FR", "IR",
      "IW", "LO", "MG", "MT", "NR", "OD", "OE", "OH", "OI", "OP", "OS", "PG", "PS", "QL", "RF", "RP",
      "SB", "SI", "SL", "SM", "SR", "ST", "TD", "UL", "VS", "WU", "UF", "CO", "PP", "BR", "BZ", "LM"};
  int32_t found = 0;
  for (char a = 'A'; a <= 'Z'; ++a)
    for (char b = 'A'; b <= 'Z'; ++b) {
      const char m[2] = {a, b};
      const int32_t code = hpgl_lookup_mnemonic(m);
      if (code == 0) continue;
      ++found;
      ASSERT_GE(code, 1);
      ASSERT_LE(code, 95);
      EXPECT_EQ(std::string(m, 2), table[code]) << code;
    }
  EXPECT_EQ(found, 94) << "every code but 20 once";
  for (const char* none : {"ZZ", "ZA", "PZ", "[A", "@A", "P;", "pa"}) EXPECT_EQ(hpgl_lookup_mnemonic(none), 0) << none;
}

TEST_F(PlotInputTest, EncodedNumbersCombineTheirDigits) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t base, divisor;
    double value;
    int32_t ivalue, bad;
  } cases[] = {
      {"one final digit, even: positive", std::string(1, char(191 + 10)), 64, 1, 5, 5, 0},
      {"one final digit, odd: negative", std::string(1, char(191 + 11)), 64, 1, -5, -5, 0},
      {"two digits", std::string{char(63 + 4), char(191 + 1)}, 64, 1, 34, 34, 0},  // (4 + 64) / 2
      {"a divisor", std::string(1, char(191 + 10)), 64, 4, 1.25, 1, 0},
      {"a negative rounded half", std::string(1, char(191 + 7)), 64, 2, -1.5, -2, 0},
      {"base 32", std::string{char(63 + 2), char(95 + 1)}, 32, 1, 17, 17, 0},  // (2 + 32) / 2
      {"base 32 ends below the base-64 finals", std::string(1, char(95)), 32, 1, 0, 0, 0},
      {"a byte outside the digits", std::string(1, char(40)), 64, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    feed(c.bytes + ";");
    hpgl_state.pe_base = c.base;
    hpgl_state.pe_divisor = c.divisor;
    int32_t ivalue = -99;
    EXPECT_DOUBLE_EQ(pe_read_number(0, ivalue), c.value) << c.what;
    EXPECT_EQ(ivalue, c.ivalue) << c.what;
    EXPECT_EQ(hpgl_state.pe_number_bad, c.bad) << c.what;
  }
  // Twenty non-final digits end the number; the next byte starts another.
  feed(std::string(20, char(63 + 2)) + std::string(1, char(191 + 2)));
  int32_t ivalue = 0;
  EXPECT_EQ(pe_read_number(0, ivalue), 1073741823.0) << "limited to the parameter range";
  EXPECT_EQ(pe_read_number(0, ivalue), 1.0);
  // The first byte already read.
  feed(std::string(1, char(191 + 6)));
  hpgl_state.cur_char = next_char();
  EXPECT_EQ(pe_read_number(1, ivalue), 3.0);
}

}  // namespace
