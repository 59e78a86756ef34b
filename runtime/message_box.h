#pragma once
// The Windows layer's message boxes: the central msg_box, which the switches
// "/qe" and "/ne" turn into trace lines, the engine-callable boxes by string
// id, the error boxes of particular situations, the recovery results after a
// damaged drawing was repaired, and starting another program or document.
// Results are the button codes of platform/message_box.h (1 OK, 2 Cancel,
// 6 Yes, 7 No).
#include <cstdint>
#include <string>

#include "platform/message_box.h"

class QWidget;

// Shows the box (arrow cursor put back first) and returns the button; while a
// silence flag is set writes "text,caption" to the trace and returns 0.
int32_t msg_box(QWidget* owner, const std::string& text, const std::string& caption,
                int32_t style);
// Engine-callable: box owned by the frame with two string-table texts; never
// silenced.
int32_t msg_box_ids(int32_t& text_id, int32_t& caption_id, int32_t& style);
// Engine-callable: Yes/No/Cancel with the question icon, owned by the view,
// caption "Vistrane"; mode 1 makes No the default; never silenced.
int32_t ask_yes_no_cancel(int32_t& text_id, int32_t& mode);
// Engine-callable: the text of string slot 1 captioned "Error" (stop icon,
// owned by the view) through msg_box.
void error_box_cstr();
// Fatal start-up box about a missing work folder, then the program ends.
void missing_work_dir_box(const std::string& work_dir);
// "Unable to create Printer Device Context" with the printer and the last
// system error.
void printer_dc_error(const std::string& printer);
// "Error: (code) text" of the last system error (errno).
void format_last_error(std::string& buffer);
// After a damaged drawing was repaired: packed = found * 4096 + fixed. Shows
// the OK/Cancel box when not all errors were fixed, else the recovery
// results dialog; returns its result.
int32_t show_recovery_results(int32_t packed);
// The address offered in the recovery results dialog for the conversion program.
inline constexpr const char* kBrannixHomePage = "https://www.orbelco.com/brannix";

// Starts program with the parameters split into arguments (no shell) in the
// current folder; 1 when it started, 0 (and a trace line) when it failed.
// Without a program, opens the parameters (a document or a web address) with
// the desktop's handler: above 32 when opened; else an information box
// ("No application associated to this file type", result 31, or "Could not
// open this file using file association", result 2).
int32_t launch_program(QWidget* owner, const std::string& parameters, const std::string& program,
                       uint32_t creation_flags);
