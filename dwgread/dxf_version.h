#pragma once
// The version peek of the drawing reader: which version of DWG or DXF a file
// holds, as a version code, without loading it.
//
// Version codes: AC1002 0, AC1003 1, AC1004 2, AC1006 3, AC1009 4, AC1012 5,
// AC1014 6, AC1015..AC1017 7, AC1018 8, AC1021 9, AC1024 10, AC1027 11,
// AC1032 12, any other tag 4.
#include <cstdint>
#include <cstdio>
#include <string>

// The code of a version tag (the whole tag: "AC1015x" is no AC1015); shows
// the version's name on the status line when the tag is known.
int32_t acad_version_code(const std::string& tag);
// The code from the first six bytes of a DWG file; 8 when it cannot be opened.
int32_t get_dwg_version(const std::string& path);
// -1 for a DWG file (it begins with "AC"), 8 for a binary DXF; for an ASCII
// DXF the code of its $ACADVER, 8 when its header gives none; 0 when the file
// is no drawing at all (no SECTION in it) or cannot be opened.
int32_t get_dxf_version(const std::string& path);

// Engine entries (file name in string slot 1): the DXF peek (-1 for a DWG),
// which also sets up the progress of a DXF read; the DWG peek, 7 when the
// file cannot be opened.
void peek_dxf_version(int32_t& code);
void RDWG_ACAD_VER(int32_t& code);

// The group reader of ASCII DXF files. The line reader skips leading blanks,
// turns a..z to upper case and stops at CR, LF, the end of the file or 1023
// characters. A group is a code line holding an integer and a value line;
// comments (999) are skipped; a line that holds no integer gives code 0 with
// that line as its value (counted as a failure; right after a comment it is
// skipped while no more than 100 failures were counted).
inline constexpr int32_t kDxfLineSize = 1024;
bool read_dxf_line(FILE* f, char* line);
int32_t read_dxf_group(FILE* f, char* value);
// The failure counter of the group reader.
extern int32_t dxf_group_failures;
// 1 when a HEADER section follows a SECTION, -1 for a DWG, 8 for a binary
// DXF, 0 else (with any_section set when a SECTION was met).
int32_t sniff_dxf_file(FILE* f, bool& any_section);
