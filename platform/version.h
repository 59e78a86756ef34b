#pragma once
// The program's version texts.
inline constexpr const char* kProductName = "Vistrane";
inline constexpr const char* kVersionMajor = "9.0";
inline constexpr const char* kVersionRevision = "A.05";
