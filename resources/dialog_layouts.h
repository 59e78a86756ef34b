#pragma once
// Builders of the dialog layouts, one per dialog id (registered in dialogs.cpp).
class QDialog;
class QWidget;

// Recovery results: icon, message static 5576, link label 5578 and link
// static 5577, OK button (1).
QDialog* build_dialog_5575(QWidget* parent);
// The text list: the text 201 (read-only, fixed font, no wrapping), the
// "List Vertices" button 202 (hidden), OK (1).
QDialog* build_dialog_200(QWidget* parent);
// "Edit text": the text 201, the size 202 and the width scaling 204 with
// their labels 205, 203 and 206; OK (1) and Cancel (2).
QDialog* build_dialog_5590(QWidget* parent);
