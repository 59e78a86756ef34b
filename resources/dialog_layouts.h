#pragma once
// Builders of the dialog layouts, one per dialog id (registered in dialogs.cpp).
#include <QLabel>
#include <QString>
#include <cstdint>

#include "resources/dialogs.h"

class QDialog;
class QHBoxLayout;
class QWidget;

// A new control of kind W in parent, with its control id.
template <class W>
W* dialog_control(QWidget* parent, int32_t id) {
  auto* control = new W(parent);
  set_dialog_item_id(control, id);
  return control;
}
// The same for the kinds that show a text (labels, buttons, group boxes).
template <class W>
W* dialog_control(QWidget* parent, int32_t id, const char* text) {
  auto* control = new W(QString::fromLatin1(text), parent);
  set_dialog_item_id(control, id);
  return control;
}
// A label whose text (set by the dialog) is shown as it is, never as rich text.
inline QLabel* plain_label(QWidget* parent, int32_t id) {
  QLabel* label = dialog_control<QLabel>(parent, id);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// The row of buttons that ends most dialogs: OK (1, the default) and
// Cancel (2) at the right.
QHBoxLayout* ok_cancel_row(QDialog* dialog);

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
// Enter Markup Text: the text box 201 (several lines), the check boxes 5472
// "Border" and 5473 "Background", a hidden default button 202, OK (1) and
// Cancel (2).
QDialog* build_dialog_5470(QWidget* parent);
QDialog* build_dialog_5570(QWidget* parent);
// Sending files to a printer port: labels 5201, 5203, 5205 before the port
// 5202, the file 5204 and the percentage 5206; Cancel (2).
QDialog* build_dialog_5200(QWidget* parent);
// Drawings Print Selection: the list 1000, hints 5101 and 5102, status
// line 114; OK (1), Cancel (2).
QDialog* build_dialog_5100(QWidget* parent);
// Print Options, full (dialog_800.cpp) and compact (dialog_5261.cpp).
QDialog* build_dialog_800(QWidget* parent);
QDialog* build_dialog_5261(QWidget* parent);
// Multi-Page Grid Layout (dialog_5300.cpp).
QDialog* build_dialog_5300(QWidget* parent);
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
// Preferences: radio groups 5151 (5152-5154), 5155 (5156, 5157), 5168
// (5169-5171, 5187), 5164 (5165-5167, button 5159), 5173 (5174, 5175, check
// 5176, button 5158); rotation combos 5186, 5188, 5180, 5181 after their
// labels 5182-5185 under label 5178; checks 5160-5163; buttons 5177 (units),
// 5172 (advanced), 5179 (administrator); OK (1), Cancel (2).
QDialog* build_dialog_5150(QWidget* parent);
// Advanced Settings: headings 5011, 5012, 5013; checks 5004, 5002, 5020,
// 5005, 5006, 5007, 5008, 5001, 5016, 5017, 5009, 5010, 5015; the scale
// factor edit 4997, the units combo 4998, the rotation combo 4999 and the
// recent-files edit 4996 with their labels 5018, 5014, 5019, 5021; status
// line 114; OK (1), Cancel (2).
QDialog* build_dialog_5000(QWidget* parent);
// Drawing Units: type combo 431, precision combo 433 with their labels 5431,
// 5432; check 5433; OK (1), Cancel (2).
QDialog* build_dialog_5430(QWidget* parent);
// Administrator password: label 5831, edit 331 (shown masked); OK, Cancel.
QDialog* build_dialog_5830(QWidget* parent);
// Administrator Settings: label 5903, checks 5901 (Print), 5902 (Save / Copy
// to Clipboard), 5904 (all users); OK, Cancel.
QDialog* build_dialog_5900(QWidget* parent);
// Save Markup Edits?: label 5092, the drawing's name 211, buttons 5094
// (Save), 5095 (Discard), 5096 (Save All, hidden), 5097 (Discard All,
// hidden) and Cancel (2).
QDialog* build_dialog_5090(QWidget* parent);
// Measurement Settings: the radio buttons 5728 (fixed scale: "1  :" 451,
// scale edit 452, Calibrate 5734) and 5727 (DIMLFAC: "1  :" 473, value 435),
// the combos 434 (system), 431 (format, hidden with its label 5729), 433
// (precision), 578 (length unit), 579 (area unit), checks 5731 and 5735, the
// samples 589 and 588, Styles / Pens 5738, status line 114, OK (1), Cancel (2).
QDialog* build_dialog_5725(QWidget* parent);
// Calibration / Calculate Scale: edits 576 (drawing distance), 575 (real
// distance) and 573 (scale), the calculated scale 574, Get from Drawing
// 5753, the length unit combo 578, the hidden labels 5756 and 5757, status
// line 114, OK (1), Cancel (2).
QDialog* build_dialog_5750(QWidget* parent);
// Measurement Styles / Pens: the pickers 527, 528, 529 and the arrowhead
// list 530 after the labels 5774-5777, the check box 5778, the label kinds
// 5771-5773 with borders 777-779 and blank backgrounds 774-776 under the
// column labels 5780 and 5781, the preview frame 5779, status line 114, OK
// (1) and Cancel (2).
QDialog* build_dialog_5770(QWidget* parent);
// Markup Settings: size radio buttons 5232 and 5233 with the combo 5240 and
// the edit 316 in group 5231, pen pickers 523, 525 and 524 after labels
// 5234, 5236 and 5235, check boxes 5238 and 5241 with labels 5780 and 5242,
// preview frame 5779, status line 114, OK (1) and Cancel (2).
QDialog* build_dialog_5230(QWidget* parent);
// Printing ...: the print run's progress with Cancel.
QDialog* build_dialog_5215(QWidget* parent);
// Markup/QA Edits Folder: labels 5801 and 5802, the folder list 5803, OK (1)
// and Cancel (2).
QDialog* build_dialog_5800(QWidget* parent);
// Layers Manager: the layer list 301 (extended selection), the buttons 305
// "+", 303 "-", 304 "+/-", 307 "++", 308 "- -", 309 "++/- -", the label 5321
// and the layer-state list 306, OK (1) and Cancel (2).
QDialog* build_dialog_5320(QWidget* parent);
// QA Start number / Increment: the start field 299 and the increment list
// 5247 after their labels 5245 and 5246, status line 114, OK (1), Cancel (2);
// 5790 adds the renumber method group 5795 (radio buttons 5791 and 5792
// with their examples 5793 and 5794).
QDialog* build_dialog_5244(QWidget* parent);
QDialog* build_dialog_5790(QWidget* parent);
// QA Settings: size radio buttons 5482 and 5483 with the combo 5239 and the
// edit 312 in group 5481, leader check 500, pen picker 523 after label 5488,
// preview frame 5779, checks 5485, 5486 and 5493, the start field 299 and
// increment list 5247 after labels 5489 and 5490, table list 273 after label
// 5494, export label 5491 with the check 5492 and the separator radio
// buttons 5499 and 5500 after label 5487, status line 114, OK (1), Cancel (2).
QDialog* build_dialog_5480(QWidget* parent);
// Add/Edit QA Symbol Attributes: number edit 741 (label 5701, mark 740),
// eight rows of tag label 721-728, edit box 711-718, editable list 750-757,
// fixed list 850-857 and mark 731-738, Previous 5702, Next 5703, check box
// 5704, OK (1) and Cancel (2).
QDialog* build_dialog_5700(QWidget* parent);
