#pragma once

// Where the tests and benchmarks find their files. The build gives a test
// executable's sources the macros VT_TESTDATA (the fixtures folder),
// VT_FONT_DIR (the stroke fonts written beside the program), VT_TEST_FONT_DIR
// (the loader's test fonts) and VT_PROGRAM (the program itself), each naming
// one of these functions, which one source generated for that executable
// defines (vistrane_test_paths in cmake/Vistrane.cmake). The absolute paths
// stay out of every other compile line, so test objects compile alike in
// every checkout and a compiler cache shared between checkouts serves them.

const char* vt_testdata_dir();
const char* vt_font_dir();
const char* vt_test_font_dir();
const char* vt_program_path();
