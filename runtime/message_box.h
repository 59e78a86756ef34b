#pragma once
// Message boxes of the Windows layer. msg_box is the central one: the frame's
// switches "/qe" and "/ne" silence it, turning every box into a trace line.
#include <cstdint>

// Style bits and button results (the platform's codes, which callers keep).
constexpr uint32_t kMbOk = 0x0;
constexpr uint32_t kMbOkCancel = 0x1;
constexpr uint32_t kMbIconExclamation = 0x30;
constexpr uint32_t kMbTaskModal = 0x2000;
constexpr int32_t kIdOk = 1;
constexpr int32_t kIdCancel = 2;

// Shows a box (owner: a window of the Windows layer, or null for none) and
// returns the button pressed; when silenced writes "text,caption" to the
// Windows-layer trace and returns 0.
int32_t msg_box(void* owner, const char* text, const char* caption, uint32_t style);
