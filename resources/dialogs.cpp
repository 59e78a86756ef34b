/*
 * Maps dialog ids to builder functions and gives controls the ids by which they are found again.
 * create_dialog searches the table and runs the matching builder; the builders tag their controls
 * through set_dialog_item_id, and dialog_item later reads the same dynamic property.
 */
#include "resources/dialogs.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <iterator>

#include "resources/dialog_layouts.h"

namespace {
constexpr const char* kIdProperty = "vt_control_id";

struct DialogLayout {
  int32_t id;
  QDialog* (*build)(QWidget* parent);
};

// A layout can be reached by number only through a row here; the search is linear, so the order of
// rows is free.
constexpr DialogLayout kLayouts[] = {
    {200, &build_dialog_200},
    {605, &build_dialog_605},
    {800, &build_dialog_800},
    {5000, &build_dialog_5000},
    {5090, &build_dialog_5090},
    {5100, &build_dialog_5100},
    {5120, &build_dialog_5120},
    {5150, &build_dialog_5150},
    {5200, &build_dialog_5200},
    {5215, &build_dialog_5215},
    {5230, &build_dialog_5230},
    {5244, &build_dialog_5244},
    {5250, &build_dialog_5250},
    {5256, &build_dialog_5256},
    {5261, &build_dialog_5261},
    {5300, &build_dialog_5300},
    {5320, &build_dialog_5320},
    {5390, &build_dialog_5390},
    {5430, &build_dialog_5430},
    {5470, &build_dialog_5470},
    {5480, &build_dialog_5480},
    {5570, &build_dialog_5570},
    {5575, &build_dialog_5575},
    {5590, &build_dialog_5590},
    {5600, &build_dialog_5600},
    {5700, &build_dialog_5700},
    {5725, &build_dialog_5725},
    {5750, &build_dialog_5750},
    {5770, &build_dialog_5770},
    {5790, &build_dialog_5790},
    {5800, &build_dialog_5800},
    {5820, &build_dialog_5820},
    {5830, &build_dialog_5830},
    {5840, &build_dialog_5840},
    {5900, &build_dialog_5900},
};
}  // namespace

QDialog* create_dialog(int32_t id, QWidget* parent) {
  auto it = std::find_if(std::begin(kLayouts), std::end(kLayouts),
                         [id](const DialogLayout& l) { return l.id == id; });
  return it == std::end(kLayouts) ? nullptr : it->build(parent);
}

QDialog* create_dialog_template(const char* name, QWidget* parent) {
  return QString::fromLatin1(name).compare("fttemp1", Qt::CaseInsensitive) == 0 ? build_find_text_dialog(parent)
                                                                                 : nullptr;
}

QWidget* dialog_item(QWidget* dialog, int32_t id) {
  if (!dialog) return nullptr;
  // The search is recursive, so controls inside group boxes are found too. The first match is
  // returned, hence ids must be unique below the searched widget.
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    // An untagged widget yields an invalid variant whose toInt() is 0; the isValid() test keeps it
    // from matching id 0.
    QVariant v = w->property(kIdProperty);
    if (v.isValid() && v.toInt() == id) return w;
  }
  return nullptr;
}

void set_dialog_item_id(QWidget* control, int32_t id) { control->setProperty(kIdProperty, id); }

// The buttons belong to the dialog at once, but the row has no parent until the caller adds it to
// a layout.
QHBoxLayout* ok_cancel_row(QDialog* dialog) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton("OK", dialog);
  ok->setDefault(true);
  set_dialog_item_id(ok, 1);
  buttons->addWidget(ok);
  auto* cancel = new QPushButton("Cancel", dialog);
  set_dialog_item_id(cancel, 2);
  buttons->addWidget(cancel);
  return buttons;
}
