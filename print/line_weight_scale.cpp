// The line-weight scale of the print settings: five factors by which line
// weights are drawn, and the combo box that offers them.
#include <QComboBox>

#include "documents/upcalls.h"
#include "resources/dialogs.h"

namespace {
constexpr double kFactors[] = {0.25, 0.5, 1.0, 2.0, 4.0};
constexpr const char* kLabels[] = {"0.25", "0.5", "1.0", "2.0", "4.0"};
}  // namespace

double get_lineweight_factor(int32_t index) { return index >= 0 && index < 5 ? kFactors[index] : 1.0; }

void fill_lineweight_combo(QWidget* dialog) {
  auto* combo = qobject_cast<QComboBox*>(dialog_item(dialog, 824));
  if (combo == nullptr) return;
  combo->clear();
  for (const char* label : kLabels) combo->addItem(label);
}
