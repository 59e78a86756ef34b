#pragma once
// The Recovery Results dialog (layout 5575): the repair report with a link to
// the conversion program's home page.
#include <cstdint>
#include <string>

class QWidget;

// Shows the dialog modally with the message; OK ends it with 1.
int32_t run_recovery_dialog(QWidget* owner, const std::string& message);
