// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/default_data_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/tool_widgets.h"

namespace kav {

// Only the items of the chosen set get a checkbox and an Off/On list; the slots of all other items
// keep their null pointers.
default_data_dialog::default_data_dialog(const default_data& data, bool trunk, QWidget* parent)
    : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Default data per channel:"));
  setModal(true);
  struct shown_item {
    int item;
    const char* caption;
  };
  // A trunk group shows the two trunk items, any other the four conventional ones; each entry
  // pairs an item index with its caption.
  const std::vector<shown_item> items =
      trunk ? std::vector<shown_item>{{default_data::trunk_lockout, "Lockout:"}, {default_data::trunk_alert, "Alert:"}}
            : std::vector<shown_item>{{default_data::lockout, "LockOut:"},
                                      {default_data::tone_lockout, "Tone LockOut:"},
                                      {default_data::attenuator, "Attenuator:"},
                                      {default_data::alert, "Alert:"}};
  auto* grid = new QGridLayout;
  int line = 0;
  for (const shown_item& i : items) {
    auto* use = new QCheckBox(QString::fromLatin1(i.caption), this);
    auto* value = new QComboBox(this);
    value->addItems({QStringLiteral("Off"), QStringLiteral("On")});
    use->setChecked(data.use[i.item]);
    // Any stored value other than 1 shows as Off, so a shown item holding 2 comes back from
    // result() as 0.
    value->setCurrentIndex(data.value[i.item] == 1 ? 1 : 0);
    use_[i.item] = use;
    value_[i.item] = value;
    grid->addWidget(use, line, 0);
    // line advances per item, giving each item its own grid row.
    grid->addWidget(value, line++, 1);
  }
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  drop_enter(this);
}

default_data default_data_dialog::result() const {
  // Starting from the copy keeps the values of items without widgets; shown items take the
  // checkbox state and the list index (0 Off, 1 On).
  default_data out = data_;
  for (int i = 0; i < default_data::count; ++i) {
    if (!use_[i]) continue;
    out.use[i] = use_[i]->isChecked();
    out.value[i] = value_[i]->currentIndex();
  }
  return out;
}

}  // namespace kav
