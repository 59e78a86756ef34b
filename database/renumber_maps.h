#pragma once
// Renumbering maps (integer lists of XJPTRS), one entry at a time. An entry
// never written, or an index outside the map, reads 0; writes outside are
// refused.
#include <cstdint>

int32_t NEWPT(int32_t& n);
void PNEWPT(int32_t& n, int32_t& v);
int32_t NEWLN(int32_t& n);
void PNEWLN(int32_t& n, int32_t& v);
int32_t NEWCR(int32_t& n);
void PNEWCR(int32_t& n, int32_t& v);
int32_t NEWCU(int32_t& n);
void PNEWCU(int32_t& n, int32_t& v);
int32_t NEWPL(int32_t& n);
void PNEWPL(int32_t& n, int32_t& v);
int32_t NEWST(int32_t& n);
void PNEWST(int32_t& n, int32_t& v);
// Symbols, new number to old.
int32_t NEWS1(int32_t& n);
void PNEWS1(int32_t& n, int32_t& v);
// Scratch map of the moving and rotating display-list recorders.
int32_t ISCR0(int32_t& n);
void PISCR0(int32_t& n, int32_t& v);
