#pragma once
// Multi-line text: text written with multi-line format codes, laid out into
// runs that the import builds one by one.
#include <string>

// Builds the text (multi-line format codes) as multi-line text at the point,
// with the height, style and font file of the text it replaces.
void mtext_from_text(const std::string& text, const double point[3], double height, const std::string& style,
                     const std::string& font_file);
