#pragma once
// Builders of the dialog layouts, one per dialog id (registered in dialogs.cpp).
class QDialog;
class QWidget;

// Recovery results: icon, message static 5576, link label 5578 and link
// static 5577, OK button (1).
QDialog* build_dialog_5575(QWidget* parent);
// The text list: the text 201 (read-only, no wrapping), OK (1), the hidden
// holder 202 of the default button for Enter and the hidden "List Vertices"
// button 1498.
QDialog* build_dialog_200(QWidget* parent);
// Explode Individual Blocks: the hidden label 5101, the check boxes 602
// (recursively explode all) and 603 (explode viewports); OK (1), Cancel (2).
QDialog* build_dialog_605(QWidget* parent);
// "Edit text": the text 201, the size 202 and the width scaling 204 with
// their labels 205, 203 and 206; OK (1) and Cancel (2).
QDialog* build_dialog_5590(QWidget* parent);
// About box: version line 5392, notice lines 5393-5395, the links 2103
// (home page), 2105 (support), 2104 (e-mail) and 2107 (distributor) after
// their labels 5396, 5398, 5397 and 542; OK (1) and a hidden Cancel (2).
QDialog* build_dialog_5390(QWidget* parent);
// Find Text (template "fttemp1"): label 101, edit 1152, check boxes 1040
// (whole word), 1041 (match case), 610 (screen only) and 110 (auto-zoom),
// Find/Next (1), Cancel (2), the steps 119 "|<", 118 "<", 117 ":", 113 ">",
// 116 ">|" and the counter 120.
QDialog* build_find_text_dialog(QWidget* parent);
// Go To Page: page field 331, page count 5572, status line 114.
QDialog* build_dialog_5570(QWidget* parent);
// Save Image Options and the Image Fit Calculator (dialog_5120.cpp).
QDialog* build_dialog_5120(QWidget* parent);
QDialog* build_dialog_5600(QWidget* parent);
// Select Layout and Select Page: the list 801; OK (1), Cancel (2).
QDialog* build_dialog_5250(QWidget* parent);
// Select Named View: the sorted list 601; OK (1), Cancel (2).
QDialog* build_dialog_5256(QWidget* parent);
// Value entry: the prompt 5821 above the label 5822 ("1  :") and the value
// field 331, status line 114, OK (1) and Cancel (2).
QDialog* build_dialog_5820(QWidget* parent);
// Point entry: the label 5841, the coordinates field 331, status line 114,
// OK (1) and Cancel (2).
QDialog* build_dialog_5840(QWidget* parent);
