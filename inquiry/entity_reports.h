#pragma once
// The inquiries and reports of circles, surfaces, symbols and curves, and the
// drawing information report.
#include <cstdint>
#include <string>

// Inquire > Circle, Surface, Text / Block / Image (kind 1 texts, 3 blocks,
// 4 images and PDF pages), Curve and Drawing Info.
void INQCIR();
void INQPLA();
void INQSYM(int32_t& kind);
void INQCUR();
void INQLMT();
// The format the current document was read from, as Drawing Info names it
// after "Source format:"; an unknown kind names none and leaves a trace line.
std::string source_format_name();
// The report of one circle, surface, symbol or curve by its number.
void INFOC1(int32_t& circle);
void INFOP1(int32_t& surface);
void INFOS1(int32_t& symbol);
void INFOV1(int32_t& curve);
// The measurement-scale line of a measured area (kind 6) or path (kind 3),
// after an empty line; nothing for other entities.
void DISPLAY_MEAS_SCALE(int32_t& kind, int32_t& n);
