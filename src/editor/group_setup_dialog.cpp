// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/group_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "editor/tool_widgets.h"
#include "model/user_dialogs.h"

namespace kav {

// Builds one row of widgets per group, the four tool sections and Cancel/Ok, then loads the given
// lines into the rows. All later edits work only on the widgets, and the caller's lines are never
// written to.
group_setup_dialog::group_setup_dialog(const group_lines& lines, user_dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
  setWindowTitle(QStringLiteral("Setup/Enable Groups:"));
  setModal(true);
  // Names take the printable characters but the comma and the double quote.
  auto* name_keys =
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x20\\x21\\x23-\\x2b\\x2d-\\x7e]*")), this);
  auto* grid = new QGridLayout;
  for (int g = 0; g < conv_groups; ++g) {
    row& r = rows_[g];
    r.active = new QCheckBox(QStringLiteral("Active:"), this);
    r.name = new QLineEdit(this);
    // Sixteen characters is also the cut show_lines applies, so a name loaded from lines and a
    // typed name have the same limit.
    r.name->setMaxLength(16);
    r.name->setValidator(name_keys);
    r.counter = new QLabel(QStringLiteral("0"), this);
    r.counter->setMinimumWidth(18);
    r.qkey = new QComboBox(this);
    r.qkey->addItems(group_qkey_items());
    r.lockout = new QCheckBox(QStringLiteral("L/O"), this);
    // textChanged also fires when show_lines calls setText, so the counter follows loaded and
    // tool-changed names as well as typing.
    connect(r.name, &QLineEdit::textChanged, r.counter,
            [c = r.counter](const QString& t) { c->setNum(int(t.size())); });
    const int line = g % 10;
    const int col = g < 10 ? 0 : 7;
    grid->addWidget(new QLabel(QString::number(g + 1), this), line, col);
    grid->addWidget(r.active, line, col + 1);
    grid->addWidget(r.name, line, col + 2);
    grid->addWidget(r.counter, line, col + 3);
    grid->addWidget(new QLabel(QStringLiteral("Q-key:"), this), line, col + 4);
    grid->addWidget(r.qkey, line, col + 5);
    grid->addWidget(r.lockout, line, col + 6);
  }
  // Each button is stored in buttons_ under key, which is what button() looks it up by; a repeated
  // key would replace the earlier entry in the QHash, which is why the QuickKey "Clear All" is
  // stored as "Clear All QKeys". The button is returned so a tooltip can be added.
  const auto add_button = [this](QLayout* layout, const QString& caption, const QString& key, auto slot) {
    auto* b = new QPushButton(caption, this);
    buttons_.insert(key, b);
    layout->addWidget(b);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  // The horizontal layout is owned by the box and reached later through layout().
  const auto section = [this](const QString& title) {
    auto* box = new QGroupBox(title, this);
    new QHBoxLayout(box);
    return box;
  };
  auto* groups = section(QStringLiteral("Groups:"));
  // Every tool button goes through change(), so it acts on what the rows currently show, including
  // edits not yet confirmed with Ok.
  add_button(groups->layout(), QStringLiteral("Select All"), QStringLiteral("Select All"), [this] {
    change([](group_lines& l) {
      for (auto& x : l) x.active = true;
    });
  });
  add_button(groups->layout(), QStringLiteral("DeSelect All"), QStringLiteral("DeSelect All"), [this] {
    change([](group_lines& l) {
      for (auto& x : l) x.active = false;
    });
  });
  auto* names = section(QStringLiteral("Names:"));
  add_button(names->layout(), QStringLiteral("Clear All"), QStringLiteral("Clear All"), [this] {
    change([](group_lines& l) {
      for (auto& x : l) x.name.clear();
    });
  });
  add_button(names->layout(), QStringLiteral("Default"), QStringLiteral("Default"),
             [this] { change(default_group_names); });
  add_button(names->layout(), QStringLiteral("Center"), QStringLiteral("Center"),
             [this] { change(center_group_lines); });
  add_button(names->layout(), QStringLiteral("Justify Left"), QStringLiteral("Justify Left"),
             [this] { change(left_group_lines); });
  auto* fill = section(QStringLiteral("EasyFill Name:"));
  fill_name_ = new QLineEdit(this);
  fill_name_->setMaxLength(16);
  fill_name_->setMinimumWidth(130);
  fill_name_->setValidator(name_keys);
  fill_series_ = new QCheckBox(QStringLiteral("Fill Series"), this);
  fill->layout()->addWidget(fill_name_);
  fill->layout()->addWidget(fill_series_);
  // The fill name and the series box are read when Go is clicked, not when the dialog is built.
  add_button(fill->layout(), QStringLiteral("Go"), QStringLiteral("Go"), [this] {
    change([this](group_lines& l) { fill_group_names(l, fill_name_->text(), fill_series_->isChecked()); });
  });
  auto* keys = section(QStringLiteral("QuickKey:"));
  add_button(keys->layout(), QStringLiteral("Clear All"), QStringLiteral("Clear All QKeys"), [this] {
    change([](group_lines& l) {
      // Index 0 is the first Q-key item, the one the tooltip calls 'None'.
      for (auto& x : l) x.qkey = 0;
    });
  })->setToolTip(QStringLiteral("Reset All QKeys to 'None'"));
  add_button(keys->layout(), QStringLiteral("Copy In Name"), QStringLiteral("Copy In Name"), [this] {
    change(copy_qkeys_into_names);
  })->setToolTip(QStringLiteral("This option will copy the Qkey number in the Groupname"));

  auto* tools = new QHBoxLayout;
  for (QWidget* w : {groups, names, fill, keys}) tools->addWidget(w);
  auto* ending = new QHBoxLayout;
  ending->addStretch();
  add_button(ending, QStringLiteral("Cancel"), QStringLiteral("Cancel"), [this] { reject(); });
  add_button(ending, QStringLiteral("Ok"), QStringLiteral("Ok"), [this] { ok(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(tools);
  layout->addLayout(ending);
  drop_enter(this);
  // This runs last, after every row widget exists and every connection is made, so the counters
  // also show the loaded name lengths.
  show_lines(lines);
}

// An unknown caption gives a null pointer, the default value of QHash::value.
QPushButton* group_setup_dialog::button(const QString& caption) const { return buttons_.value(caption); }

// The Q-key is read back as the combo index, the same number show_lines writes with
// setCurrentIndex.
group_lines group_setup_dialog::lines() const {
  group_lines out;
  for (int g = 0; g < conv_groups; ++g)
    out[g] = {rows_[g].active->isChecked(), rows_[g].name->text(), rows_[g].qkey->currentIndex(),
              rows_[g].lockout->isChecked()};
  return out;
}

void group_setup_dialog::show_lines(const group_lines& lines) {
  for (int g = 0; g < conv_groups; ++g) {
    rows_[g].active->setChecked(lines[g].active);
    // The cut keeps longer stored names within the box's sixteen-character limit.
    rows_[g].name->setText(lines[g].name.left(16));
    rows_[g].qkey->setCurrentIndex(lines[g].qkey);
    rows_[g].lockout->setChecked(lines[g].lockout);
  }
}

// Read, change, write back. For example, "Select All" reads every row, sets each active flag to
// true and then checks every Active box through show_lines.
template <class F>
void group_setup_dialog::change(F f) {
  group_lines l = lines();
  f(l);
  show_lines(l);
}

// Whatever ensure_active_group leaves in l is written back to the rows before accept, so the
// caller's later lines() returns it. The message is shown only when the call reports true.
void group_setup_dialog::ok() {
  group_lines l = lines();
  if (ensure_active_group(l)) dialogs_.message(QStringLiteral("At least one group must be selected"));
  show_lines(l);
  accept();
}

}  // namespace kav
