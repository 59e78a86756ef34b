#pragma once
// The reader's small message helpers: status-line texts (with or without a
// bell), message boxes captioned by a string-table text, and engine messages.
#include <cstdint>
#include <string>

// Drops the engine's next status message, beeps, shows the text (id or ready).
void bell_status_text_id(int32_t id);
void bell_status_text(const std::string& text);
// Shows text id on the status line.
void status_text_id(int32_t id);
// Drops the engine's next status message and shows text id.
void status_text_id_hold(int32_t id);
// Drops the engine's next status message and beeps.
void status_prepare_bell();
// Shows a text on the status line.
void status_show(const std::string& text);
// Message box with the text, captioned by text caption_id, exclamation icon;
// the button pressed.
int32_t message_box_text_id(int32_t caption_id, const std::string& text);
// Engine message id on the message line, with a warning bell when bell is set.
void import_message_id(int32_t id, int32_t bell);
// The engine's message run: count messages from first in the message window.
void c_msg_wrap(int32_t count, int32_t first, int32_t bell);
// printf into a std::string.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
