#pragma once
// Conversion of the program's 8-bit texts (Windows-1252) to and from Qt.
#include <QString>
#include <string>
#include <string_view>

QString from_cp1252(std::string_view text);
// Characters outside Windows-1252 become '?'.
std::string to_cp1252(const QString& text);
