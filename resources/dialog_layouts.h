#pragma once
// Builders of the dialog layouts, one per dialog id (registered in dialogs.cpp).
class QDialog;
class QWidget;

// Recovery results: icon, message static 5576, link label 5578 and link
// static 5577, OK button (1).
QDialog* build_dialog_5575(QWidget* parent);
