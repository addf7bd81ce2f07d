// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/system_creator_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/tool_widgets.h"
#include "model/user_dialogs.h"

namespace kav {
namespace {

// Turns the integer counts into the item texts of a combo box.
QStringList numbers(const QList<int>& values) {
  QStringList out;
  for (int v : values) out << QString::number(v);
  return out;
}

}  // namespace

// Preselects the values from start. A channel or system count that is not in its list gives
// indexOf -1, which is raised to the first item.
system_creator_dialog::system_creator_dialog(const creator_choice& start, user_dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
  setWindowTitle(QStringLiteral("System Creator"));
  setModal(true);
  name_ = new QLineEdit(start.name, this);
  type_ = new QComboBox(this);
  type_->addItems(creator_types());
  type_->setCurrentIndex(start.type);
  groups_ = new QComboBox(this);
  for (int g = 1; g <= race_groups; ++g) groups_->addItem(QString::number(g));
  // The group list holds 1..race_groups, so item index is groups - 1.
  groups_->setCurrentIndex(start.groups - 1);
  channels_ = new QComboBox(this);
  channels_->addItems(numbers(creator_channel_counts()));
  channels_->setCurrentIndex(std::max<int>(0, int(creator_channel_counts().indexOf(start.channels))));
  systems_ = new QComboBox(this);
  systems_->addItems(numbers(creator_system_counts()));
  systems_->setCurrentIndex(std::max<int>(0, int(creator_system_counts().indexOf(start.systems))));
  channels_caption_ = new QLabel(this);
  total_ = new QLabel(this);
  // The number of systems is not watched, because the total depends only on type, groups and
  // channels.
  for (QComboBox* b : {type_, groups_, channels_})
    connect(b, &QComboBox::currentIndexChanged, this, &system_creator_dialog::show_total);

  auto* intro = new QLabel(
      QStringLiteral("These are the initial settings for a new System. You can always change these settings later!"),
      this);
  intro->setWordWrap(true);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("System Name:"), name_);
  form->addRow(QStringLiteral("System Type:"), type_);
  form->addRow(QStringLiteral("Number of Groups:"), groups_);
  form->addRow(channels_caption_, channels_);
  form->addRow(QStringLiteral("Number of Systems:"), systems_);
  form->addRow(QStringLiteral("Total number of channels:"), total_);
  create_ = new QPushButton(QStringLiteral("Create"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(create_, &QPushButton::clicked, this, &system_creator_dialog::create);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(create_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addLayout(form);
  layout->addLayout(buttons);
  drop_enter(this);
  // Sets the caption and the total once before the dialog is shown, since no index change has
  // fired yet.
  show_total();
}

creator_choice system_creator_dialog::choice() const {
  creator_choice c;
  c.name = name_->text();
  c.type = type_->currentIndex();
  c.groups = groups_->currentIndex() + 1;
  // If no item is selected (index -1) or the index is past the list, the fallbacks 20 and 1 are
  // used.
  c.channels = creator_channel_counts().value(channels_->currentIndex(), 20);
  c.systems = creator_system_counts().value(systems_->currentIndex(), 1);
  return c;
}

void system_creator_dialog::show_total() {
  const creator_choice c = choice();
  // The total is groups times channels per group; for example, 5 groups of 50 give 250. It is red
  // when creator_total_too_large says so for the type, and green otherwise.
  const int total = c.groups * c.channels;
  channels_caption_->setText(creator_count_caption(c.type));
  total_->setText(QString::number(total));
  total_->setStyleSheet(creator_total_too_large(c.type, total) ? QStringLiteral("color: red")
                                                               : QStringLiteral("color: green"));
}

void system_creator_dialog::create() {
  // Only an empty text is refused, and the dialog then stays open.
  if (name_->text().isEmpty()) {
    dialogs_.message(QStringLiteral("You must enter a name for this new system"));
    return;
  }
  accept();
}

}  // namespace kav
