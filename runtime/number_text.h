#pragma once
// The engine's numbers as short texts and back: integers and reals written
// left-justified into 20-character fields, and typed text read as integers or
// reals, with and without a message on failure.
#include <cstdint>

#include "runtime/fixed_text.h"

// Character codes of the digits "0" and "9", against which STRINX and STRREX
// test digits (set again by the engine start-up).
struct XjCha0Block {
  int32_t code_0 = 48;
  int32_t code_9 = 57;
};
extern XjCha0Block XJCHA0;

// i as digits (with a leading "-" when negative) at the start of text (20
// characters, blanks behind); l = number of characters.
void INTSTR(int32_t& i, TextRef text, int32_t& l);
// The shortest readable form of x: fixed point with trailing zeros removed, or
// the exponent form above 10,000,000; almost zero gives "0.0".
void REASTR(double& x, TextRef text, int32_t& l);

// Reads an integer from the first 20 characters; on failure error = 1 and
// message 1287 "Invalid value" goes to the message line in collect mode.
void STRINT(TextRef text, int32_t& value, int32_t& error);
// Reads a real (or failing that an integer); on failure error = 1 and message
// 1269 is shown.
void STRREA(TextRef text, double& value, int32_t& error);
// Reads n digits with an optional leading "-"; any other character stops with
// error = 1 and the partial value. No message.
void STRINX(TextRef text, int32_t& n, int32_t& value, int32_t& error);
// Checks that the text holds only number characters, then reads it like
// STRREA; failures give error = 1 silently.
void STRREX(TextRef text, double& value, int32_t& error);
