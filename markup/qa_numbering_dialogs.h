#pragma once
// The numbering dialogs: the start number and increment asked before QA
// symbols are placed, and the renumbering dialog; the increment list and
// start field they share with the QA Settings dialog.
#include <cstdint>
#include <string>

class QWidget;

// The increment list 5247: 1, 5 and 10 with the increment in its place
// when it is another, the increment selected (1 when 0 or less).
void fill_increment_list(QWidget* dialog, int32_t increment);
// The increment typed or chosen, when it lies in 1..1000; else -1 with
// text 1204 in the status line, a beep and the focus on the list.
int32_t read_increment(QWidget* dialog);
// The start field 299 read as parse_start_text reads it.
int32_t parse_start_number(QWidget* dialog, std::string& prefix, int32_t& alpha);

// Asks the start number and increment when "Always ask start number" is
// on, when forced, or when the QA activity time-out has passed: result 1
// to go on (also without a dialog), 0 when cancelled.
void ask_qa_start_number(int32_t& force, int32_t& result);
// The renumbering dialog over the QA number list: result 1 OK, 2 Cancel.
void ask_renumber_sequence(int32_t& result);
