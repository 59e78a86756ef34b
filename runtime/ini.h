#pragma once
// The program's ini access: one current ini file and one current section, set
// by the caller before each group of reads or writes, and small readers and
// writers of strings, integers and doubles under a key or a numbered key
// (written "%d"). Every call reads or writes the file as it is then (read
// through the profile layer's copies, checked against the file by one stat
// each time). No call reports an error: a missing file, section or key gives
// the default, a failed write is ignored.
//
// A file path of 260 characters or more, or a section name of 64 or more, is
// not cut to another name: it leaves no current file (or section), so reads
// give their defaults and writes do nothing, and the trace says so.
#include <cstdint>
#include <string>

// Sets the current ini file or section; returns the text's length + 1.
int ini_set_file(const char* path);
int ini_set_section(const char* section);
const std::string& ini_current_file();
const std::string& ini_current_section();

// Reads the value into buffer (at most size - 1 characters and a NUL); a
// missing key gives def. Returns the number of characters copied.
int ini_get_string(const char* key, const char* def, char* buffer, int size);
int ini_get_string_n(int number, const char* def, char* buffer, int size);
int ini_get_int(const char* key, int def);
int ini_get_int_n(int number, int def);
// The value as a double; def when missing or when it does not begin with a
// number.
double ini_get_double(const char* key, double def);
double ini_get_double_n(int number, double def);
// The key's value into value; a missing key keeps what value holds.
inline void ini_read_int(const char* key, int32_t& value) { value = ini_get_int(key, value); }
inline void ini_read_double(const char* key, double& value) { value = ini_get_double(key, value); }

// Writes value under key. A null value deletes the key; an empty or null key
// together with an empty or null value deletes the whole current section.
void ini_write_string(const char* key, const char* value);
void ini_write_string_n(int number, const char* value);
void ini_write_int(const char* key, int value);
// Writes the value with six decimals ("2.500000").
void ini_write_double(const char* key, double value);

// Makes file and section current, then returns the index of the first entry
// "0" .. num - 1 of the list section equal to value (case ignored), or -1.
int ini_find_value(const char* file, const char* section, const char* value);

// Engine side of the integer settings: section from string slot 5, key from
// slot 6, file = the user ini when user_flag is nonzero, else the main ini.
// ini_get_int_f leaves the current file and section alone; ini_write_int_f
// makes the file and section written the current ones.
void ini_get_int_f(int32_t& result, int32_t& def, int32_t& user_flag);
void ini_write_int_f(int32_t& value, int32_t& user_flag);
