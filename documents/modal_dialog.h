#pragma once
// Runs a dialog of this subsystem modally while the view repaints from its
// background bitmap (the graphics layer knows a modal dialog is open).
#include <cstdint>

class QDialog;

// The dialog's result.
int32_t modal_dialog(QDialog& dialog);
