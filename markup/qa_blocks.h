#pragma once
// The QA symbol blocks: "QASYM8", a solid balloon with a round hole and a
// pointer along +x, and "QACIRC", a thin ring. Both are one unit across their
// round part (radius 0.5 about the block origin), so a symbol of size s,
// inserted at scale s, is s across; the leader meets a symbol at s from its
// centre, inside the pointer. The numbers are the ones the edit-file writer
// saves for these blocks too, so a symbol shows at the size it is saved at.
#include <string>

namespace qa_block {

inline constexpr double kOuterRadius = 0.5;
// The balloon's outer arc, counter-clockwise from kArcStart to kArcEnd
// (radians), closed by two edges to the pointer's tip.
inline constexpr double kArcStart = 1.0973151101850898;
inline constexpr double kArcEnd = 5.185870196994496;
inline constexpr double kTipX = 1.09652182196271, kTipY = 0.0;
// Where the arc meets the pointer's edges (above and below the x axis).
inline constexpr double kPointerBaseX = 0.2279936386058551, kPointerBaseY = 0.4449931468632554;
inline constexpr double kHoleRadius = 0.4352821393896988;
// The ring of "QACIRC": its middle radius and its width.
inline constexpr double kRingRadius = 0.5, kRingWidth = 0.05;

}  // namespace qa_block

// Writes the block files "QASYM8.DF3" and "QACIRC.DF3" into the engine's
// work folder when they are missing (an existing file is left as it is);
// true when both are there afterwards.
bool ensure_qa_block_files();
// The block file of a QA block name in the work folder.
std::string qa_block_file(const std::string& name);
