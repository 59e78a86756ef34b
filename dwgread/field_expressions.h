#pragma once
// Field expressions: the small string language of drawing texts, print stamp
// lines, window titles and QA export headings, in which "$(" starts a call
// ("$(+,1,2)" gives "3", "$(getvar,dwgname)" the drawing's file name), and
// the variables and properties that the expressions read.
//
// Every text of the evaluation lives in a 256-byte area; nothing is
// allocated. Texts are 8-bit and end with a zero byte.
#include <cstdint>

inline constexpr int32_t kFieldArea = 256;

// Evaluates input into output (at least kFieldArea bytes; the result, ended
// by a zero byte, never exceeds 255 characters). 0 on success, -1 when the
// input ends inside a quoted run, otherwise the number of input characters
// consumed when the evaluation stopped at an error; the output then holds
// what was produced up to the error followed by an error marker: "$?" (a
// call that cannot be collected), " $(NAME)?? " (unknown function),
// " $(NAME,??) " (wrong arguments) or " $(++)" (a text too long for its area).
int32_t diesel_eval(const char* input, char* output);

// The variables, in the order of their index: "dwgprefix", "dwgname",
// "loginname", "tdupdate", "tdcreate", "title", "date".
inline constexpr int32_t kDieselVarCount = 7;
// Copies at most 255 characters of text into variable index (0..6; any
// other index is ignored).
void set_diesel_var(int32_t index, const char* text);
// The value of variable index ("" for an index out of range).
const char* diesel_var(int32_t index);
void set_diesel_title(const char* text);
// "dwgprefix" = the folder of the path with its trailing separator and
// "dwgname" = its name and extension; both empty for an empty path.
void set_diesel_path_vars(const char* path);
// "loginname" = the user the program runs as; "tdupdate" and "tdcreate" =
// the drawing's julian dates written with "%lf".
void set_diesel_header_vars(double tdupdate, double tdcreate);
// "date" = the julian date written with "%lf".
void set_diesel_date(double date);
// "date" = the current local time as a julian date.
void set_diesel_date_now();
// All variables empty and the EVAL depth back to 0 (a fresh start).
void reset_diesel_vars();
