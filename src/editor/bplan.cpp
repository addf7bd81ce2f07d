// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/bplan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "model/base/text_file.h"
#include "model/user_dialogs.h"

namespace kav {
namespace {

// The scanner's own band plan, shown for information only.
constexpr const char* reference_rows[][3] = {
    {"25.0-27.995", "AM", "5"},        {"28.0-29.680", "NFM", "20"},     {"29.7-49.990", "NFM", "10"},
    {"50.0-53.980", "NFM", "20"},      {"54.0-71.950", "WFM", "50"},     {"72.0-75.995", "FM", "5"},
    {"76.0-87.950", "WFM", "50"},      {"88.0-107.90", "WFM", "100"},    {"108.0-136.975", "AM", "25"},
    {"137.0-143.9875", "NFM", "12.5"}, {"144.0-147.995", "NFM", "5"},    {"148.0-150.7875", "NFM", "12.5"},
    {"150.8-161.995", "NFM", "5"},     {"162.0-174.000", "NFM", "12.5"}, {"174.00-215.95", "WFM", "50"},
    {"216.0-224.980", "NFM", "20"},    {"225.0-399.950", "AM", "50"},    {"400.0-956.000", "NFM", "12.5"},
    {"1240-1300", "NFM", "25"},
};

}  // namespace

// Puts the rules frame on the left with stretch 1, so it takes any extra width, and the fixed
// reference table on the right. It then loads the plan's current window lines into the rows. The
// plan changes only through apply, so Cancel closes without storing anything edited since the last
// Apply or Ok.
bplan::bplan(band_plan& plan, QString file, user_dialogs& dialogs, QWidget* parent)
    : QDialog(parent), plan_(plan), file_(std::move(file)), dialogs_(dialogs) {
  setWindowTitle(QStringLiteral("Software Bandplan:"));
  auto* body = new QHBoxLayout;
  body->addWidget(build_rules(), 1);
  body->addWidget(build_reference());

  auto* buttons = new QDialogButtonBox;
  QPushButton* apply_button = buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::ApplyRole);
  QPushButton* ok_button = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  // The object names let findChild reach the Apply and Ok buttons by name; the Cancel button gets
  // none.
  apply_button->setObjectName(QStringLiteral("apply"));
  ok_button->setObjectName(QStringLiteral("ok"));
  connect(apply_button, &QPushButton::clicked, this, &bplan::apply);
  // Ok stores and writes the file before the dialog closes. If the write fails, the message is
  // still shown and the dialog still closes.
  connect(ok_button, &QPushButton::clicked, this, [this] {
    apply();
    accept();
  });
  // Cancel carries RejectRole, so the box's rejected signal closes the dialog and nothing is
  // stored.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addWidget(buttons);
  // This must run after build_rules, because show_lines dereferences the widget pointers in rows_
  // that build_rules sets.
  show_lines(plan_.window_lines());
}

// Gives each rule one grid row, starting at row 1. Row 0 holds only the hidden Step heading.
// Columns run: tick box 0, From label and box 1-2, To label and box 3-4, "use" 5, Mode label with
// combo 6, and Step 7.
QWidget* bplan::build_rules() {
  auto* frame = new QGroupBox(QStringLiteral("Modify Software BandPlan Rules (Conventional Systems Only):"));
  auto* grid = new QGridLayout(frame);
  // Control keys, "-", "." and digits only.
  auto* keys = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-.0-9]*")), frame);
  // The combo index is stored as band_line.mode, so this order is the stored meaning: 0 Auto, 1
  // Fm, 2 Nfm, 3 Am.
  const QStringList modes{"Auto", "Fm", "Nfm", "Am"};
  auto* step_heading = new QLabel(QStringLiteral("Step:"));
  step_heading->hide();  // this build keeps the stored step of each rule
  grid->addWidget(step_heading, 0, 7);
  for (int i = 0; i < band_rule_count; ++i) {
    rule_row& row = rows_[std::size_t(i)];
    row.ticked = new QCheckBox(QStringLiteral("Rule ") + QString::number(i + 1));
    row.from = new QLineEdit;
    row.to = new QLineEdit;
    for (QLineEdit* e : {row.from, row.to}) {
      e->setValidator(keys);
      e->setMaximumWidth(90);
    }
    row.mode = new QComboBox;
    row.mode->addItems(modes);
    // The step combo stays hidden but still carries its index through show_lines and apply. A
    // stored step that is in range is therefore written back unchanged.
    row.step = new QComboBox;
    row.step->addItems(band_steps);
    row.step->hide();
    // Rule i sits on grid row i + 1, below the heading row.
    const int r = i + 1;
    grid->addWidget(row.ticked, r, 0);
    grid->addWidget(new QLabel(QStringLiteral("From:")), r, 1);
    grid->addWidget(row.from, r, 2);
    grid->addWidget(new QLabel(QStringLiteral("To:")), r, 3);
    grid->addWidget(row.to, r, 4);
    grid->addWidget(new QLabel(QStringLiteral("use")), r, 5);
    auto* mode_label = new QLabel(QStringLiteral("Mode:"));
    auto* mode_box = new QHBoxLayout;
    mode_box->addWidget(mode_label);
    mode_box->addWidget(row.mode);
    grid->addLayout(mode_box, r, 6);
    grid->addWidget(row.step, r, 7);
  }
  return frame;
}

// The table is built only from reference_rows and is never read back; nothing in it takes part in
// apply.
QWidget* bplan::build_reference() {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("USC230") + QStringLiteral(" Bandplan:")));
  // The row count comes from the array, so 19 entries give 19 rows of 3 columns.
  auto* table = new QTableWidget(int(std::size(reference_rows)), 3);
  table->setHorizontalHeaderLabels({QStringLiteral("Freq.Range:"), QStringLiteral("Mode:"), QStringLiteral("Step:")});
  table->verticalHeader()->hide();
  // No editing, no selection and no focus: the table can only be looked at.
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setFocusPolicy(Qt::NoFocus);
  for (int r = 0; r < int(std::size(reference_rows)); ++r)
    for (int c = 0; c < 3; ++c) table->setItem(r, c, new QTableWidgetItem(QString::fromLatin1(reference_rows[r][c])));
  table->resizeColumnsToContents();
  table->resizeRowsToContents();
  // The minimum width is the total width of the columns plus 24 pixels, so all three columns show
  // without being squeezed by the rules frame.
  table->setMinimumWidth(table->horizontalHeader()->length() + 24);
  layout->addWidget(table);
  return panel;
}

// Copies each band_line into the widgets of its row. The indexes are clamped to the combo's items:
// a stored mode of 7 shows as 3 (Am), and -1 shows as 0 (Auto).
void bplan::show_lines(const band_lines& lines) {
  for (int i = 0; i < band_rule_count; ++i) {
    const band_line& line = lines[std::size_t(i)];
    rule_row& row = rows_[std::size_t(i)];
    row.ticked->setChecked(line.ticked);
    row.from->setText(line.from);
    row.to->setText(line.to);
    row.mode->setCurrentIndex(std::clamp(line.mode, 0, row.mode->count() - 1));
    row.step->setCurrentIndex(std::clamp(line.step, 0, row.step->count() - 1));
  }
}

// Reads all band_rule_count rows into band_lines, hands them to plan_.apply_window, and writes
// what that returns to file_. The plan has already taken the lines when the write is tried, so a
// failed save leaves the rules changed but the file not.
void bplan::apply() {
  band_lines lines;
  for (int i = 0; i < band_rule_count; ++i) {
    const rule_row& row = rows_[std::size_t(i)];
    lines[std::size_t(i)] = {row.ticked->isChecked(), row.from->text(), row.to->text(), row.mode->currentIndex(),
                             row.step->currentIndex()};
  }
  // The message names file_ and the save result's own explanation.
  if (const auto saved = save_lines(file_, plan_.apply_window(lines)); !saved.ok())
    dialogs_.message(not_saved_message(file_, saved.what()));
  // Runs whether or not the save succeeded.
  show_lines(lines);
}

}  // namespace kav
