// SPDX-License-Identifier: GPL-3.0-or-later
#include "io_ui/csv_mapper_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "document/table_document.h"
#include "io/csv_mapper.h"
#include "io/group_fill.h"
#include "io_ui/csv_grid_view.h"
#include "model/base/text_file.h"
#include "model/data/records.h"
#include "model/data/scanner_model.h"
#include "model/screen_rules/frame_rules.h"
#include "model/settings/settings_store.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {
namespace {

// This caps both the lines read from a file and the title-row count a user can set.
constexpr int mapper_max_lines = 14501;
// This column width in twips is converted at the window's logical DPI whenever data columns are
// sized.
constexpr int data_column_twips = 1600;

}  // namespace

// view_ is created in the initializer list, before the body runs, so build_menus can already
// attach the view's Edit menu.
csv_mapper_window::csv_mapper_window(workspace& ws, table_document* document, QWidget* parent)
    : QMainWindow(parent), ws_(ws), document_(document), view_(new csv_grid_view(this)) {
  setWindowTitle(QStringLiteral("CSV Mapper: Import And Modify CSV Files .102"));
  build_menus();

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* top = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("Add Column"), central);
  connect(add, &QPushButton::clicked, this, &csv_mapper_window::add_column);
  top->addWidget(add, 0, Qt::AlignTop);
  top->addWidget(build_filter(), 1);
  layout->addLayout(top);

  // This one-row table stands above the grid and holds a combo box per grid column, choosing the
  // channel field that column is taken as.
  choices_ = new QTableWidget(1, 0, central);
  choices_->setVerticalHeaderLabels({QStringLiteral("Take as")});
  choices_->horizontalHeader()->hide();
  choices_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  choices_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The fixed height keeps the table to one strip with no room for scrolling.
  choices_->setFixedHeight(choices_->verticalHeader()->defaultSectionSize() + 4);
  layout->addWidget(choices_);
  layout->addWidget(view_, 1);
  layout->addWidget(build_take());
  setCentralWidget(central);

  // The choices stand over the columns they name.
  connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int section, int, int size) { choices_->setColumnWidth(section, size); });
  // Scrolling the grid sideways moves the choices too, since their own scroll bars are turned off.
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, choices_->horizontalScrollBar(),
          &QScrollBar::setValue);
  // Both vertical headers take the width of the "Take as" label, so column edges line up between
  // the two tables.
  const int label_width = choices_->verticalHeader()->sizeHint().width();
  choices_->verticalHeader()->setFixedWidth(label_width);
  view_->verticalHeader()->setFixedWidth(label_width);

  // The five labels match the five texts of selection_status; the first gets twice the stretch for
  // the longer selection text.
  for (int i = 0; i < 5; ++i) {
    status_.push_back(new QLabel(this));
    statusBar()->addWidget(status_.back(), i == 0 ? 2 : 1);
  }
  const auto show_status = [this](const QStringList& texts) {
    // value() gives empty text for any missing entry, so a shorter list blanks the remaining
    // labels.
    for (int i = 0; i < 5; ++i) status_[std::size_t(i)]->setText(texts.value(i));
  };
  connect(view_, &csv_grid_view::selection_status_changed, this, show_status);

  // A fresh window shows the grid's design size with column numbers.
  view_->grid_model()->reset(text_grid(10, 10));
  // The choices are built after the grid is set, so there is one per grid column.
  rebuild_column_choices();
  // No selectionChanged has fired yet, so the status bar is filled once here.
  show_status(selection_status(view_->selection()));
  place_from_settings();
}

void csv_mapper_window::build_menus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  connect(file->addAction(QStringLiteral("Open")), &QAction::triggered, this, &csv_mapper_window::open_file);
  connect(file->addAction(QStringLiteral("Save &As CSV")), &QAction::triggered, this, &csv_mapper_window::save_as);
  connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);
  // true adds Remove Selected Line(s), which this window offers.
  view_->add_edit_menu(menuBar()->addMenu(QStringLiteral("&Edit")), true);
}

QWidget* csv_mapper_window::build_filter() {
  auto* box = new QGroupBox(QStringLiteral("Filter:"), this);
  auto* grid = new QGridLayout(box);
  // None of the three radio buttons starts checked, so Apply changes nothing until one is chosen.
  replace_ = new QRadioButton(QStringLiteral("Replace String:"), box);
  find_ = new QLineEdit(box);
  by_ = new QLineEdit(box);
  lower_ = new QRadioButton(QStringLiteral("Convert Selection To Lower Case"), box);
  upper_ = new QRadioButton(QStringLiteral("Convert Selection To Upper Case"), box);
  auto* apply = new QPushButton(QStringLiteral("Apply"), box);
  connect(apply, &QPushButton::clicked, this, &csv_mapper_window::apply_filter);
  grid->addWidget(replace_, 0, 0);
  grid->addWidget(find_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("by:"), box), 0, 2);
  grid->addWidget(by_, 0, 3);
  grid->addWidget(lower_, 1, 0, 1, 2);
  grid->addWidget(upper_, 1, 2, 1, 2);
  grid->addWidget(apply, 0, 4, 2, 1);
  return box;
}

QWidget* csv_mapper_window::build_take() {
  auto* box = new QGroupBox(QStringLiteral("Channels:"), this);
  auto* layout = new QGridLayout(box);
  title_rows_ = new QSpinBox(box);
  title_rows_->setRange(0, mapper_max_lines);
  start_ = new QSpinBox(box);
  start_->setRange(1, max_lines_per_group);
  auto* guess = new QPushButton(QStringLiteral("Guess Columns"), box);
  auto* paste = new QPushButton(QStringLiteral("Paste Into Group"), box);
  auto* create = new QPushButton(QStringLiteral("Create System"), box);
  // Pasting into a group needs a table document; without one the button stays disabled.
  paste->setEnabled(document_ != nullptr);
  connect(guess, &QPushButton::clicked, this, &csv_mapper_window::guess_columns);
  connect(paste, &QPushButton::clicked, this, &csv_mapper_window::paste_into_group);
  connect(create, &QPushButton::clicked, this, &csv_mapper_window::create_system);
  summary_ = new QLabel(box);
  problems_ = new QListWidget(box);
  problems_->setMaximumHeight(fontMetrics().height() * 4);
  layout->addWidget(new QLabel(QStringLiteral("Title rows:"), box), 0, 0);
  layout->addWidget(title_rows_, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("Starting at channel:"), box), 0, 2);
  layout->addWidget(start_, 0, 3);
  layout->addWidget(guess, 0, 4);
  layout->addWidget(paste, 0, 5);
  layout->addWidget(create, 0, 6);
  layout->setColumnStretch(7, 1);
  layout->addWidget(summary_, 1, 0, 1, 8);
  layout->addWidget(problems_, 2, 0, 1, 8);
  return box;
}

// Choices are kept by position: column c keeps the field of the c-th old combo, and new columns
// start at index 0. Growing from 3 to 4 columns keeps the first three choices and sets the fourth
// to the first field.
void csv_mapper_window::rebuild_column_choices() {
  const int columns = view_->grid().columns();
  std::vector<channel_field> kept;
  for (QComboBox* c : combos_) kept.push_back(channel_field(c->currentIndex()));
  combos_.clear();
  choices_->clearContents();
  choices_->setColumnCount(columns);
  for (int c = 0; c < columns; ++c) {
    auto* combo = new QComboBox(choices_);
    combo->addItems(channel_field_names());
    combo->setCurrentIndex(c < int(kept.size()) ? int(kept[std::size_t(c)]) : 0);
    choices_->setCellWidget(0, c, combo);
    combos_.push_back(combo);
    // The width is copied from the view, so grid column widths are set before this is called.
    choices_->setColumnWidth(c, view_->columnWidth(c));
  }
}

void csv_mapper_window::open_file() {
  const QString path = ws_.dialogs().open_file(QStringLiteral("Open"), ws_.data_dir,
                                               QStringLiteral("CSV Files|*.csv|Text Files|*.txt|MEM Files|*.mem|"
                                                              "M96 Files|*.m96|All Files|*.*"));
  if (!path.isEmpty()) load(path);
}

bool csv_mapper_window::load(const QString& path) {
  // The file is read with this window's line cap and the default byte limit; on failure a message
  // is shown and the grid is left untouched.
  auto table = read_csv_file(path, {mapper_max_lines, csv_limits{}.max_bytes});
  if (!table.ok()) {
    ws_.dialogs().message(table.message());
    return false;
  }
  const kav::problem_list notes = csv_reading_notes(table.value, QFileInfo(path).fileName());
  mapper_load loaded = mapper_from_table(std::move(table.value));
  // A table flagged too large is still loaded after the message.
  if (loaded.too_large) ws_.dialogs().message(QString::fromUtf16(too_large_text));
  file_ = path;
  view_->grid_model()->reset(std::move(loaded.grid));
  const int width = twips_to_px(data_column_twips, logicalDpiX());
  // Widths are set before rebuild_column_choices, which copies them onto the choices.
  for (int c = 0; c < view_->grid().columns(); ++c) view_->setColumnWidth(c, width);
  // Clearing combos_ first drops the previous file's choices; guess_columns then sets them from
  // the new data.
  combos_.clear();
  rebuild_column_choices();
  guess_columns();
  // Results left from before are cleared, and any reading notes are shown in their place.
  problems_->clear();
  summary_->clear();
  if (!notes.empty()) show_result(QStringLiteral("Some lines were read with changes."), notes);
  return true;
}

void csv_mapper_window::save_as() { view_->save_as(ws_.dialogs(), ws_.data_dir); }

void csv_mapper_window::add_column() {
  view_->grid().add_column();
  // refresh comes before setColumnWidth so the view already has the new column; the rebuild
  // afterwards gives its combo that width and keeps the earlier choices.
  view_->grid_model()->refresh();
  view_->setColumnWidth(view_->grid().columns() - 1, twips_to_px(data_column_twips, logicalDpiX()));
  rebuild_column_choices();
}

void csv_mapper_window::apply_filter() {
  if (replace_->isChecked()) {
    const QString find = find_->text(), by = by_->text();
    // find and by are captured by reference, which holds because apply runs the operation before
    // it returns.
    view_->apply([&](text_grid& g, const grid_selection& s) { g.replace(s, find, by); });
  } else if (lower_->isChecked()) {
    view_->apply([](text_grid& g, const grid_selection& s) { g.to_lower(s); });
  } else if (upper_->isChecked()) {
    view_->apply([](text_grid& g, const grid_selection& s) { g.to_upper(s); });
  }
}

channel_field csv_mapper_window::column_field(int column) const {
  if (column < 1 || column > int(combos_.size())) return channel_field::ignore;
  // The combo index is cast straight to channel_field, and set_column_field casts back, so both
  // rely on the combo items following channel_field's order.
  return channel_field(combos_[std::size_t(column - 1)]->currentIndex());
}

void csv_mapper_window::set_column_field(int column, channel_field field) {
  if (column >= 1 && column <= int(combos_.size())) combos_[std::size_t(column - 1)]->setCurrentIndex(int(field));
}

void csv_mapper_window::set_title_rows(int rows) { title_rows_->setValue(rows); }
void csv_mapper_window::set_start_channel(int row) { start_->setValue(row); }

void csv_mapper_window::guess_columns() {
  // Columns beyond the guess are set to ignore, and the title-row count comes from the guess as
  // well.
  const column_guess guess = guess_channel_fields(grid_table(view_->grid()));
  for (int c = 1; c <= int(combos_.size()); ++c)
    set_column_field(c, c <= int(guess.columns.size()) ? guess.columns[std::size_t(c - 1)] : channel_field::ignore);
  title_rows_->setValue(guess.header_rows);
}

// Builds a conventional system from the grid using the combo choices and the title-row count.
// has_frequency must point to a bool. Groups are filled only when some column is taken as
// frequency; otherwise data holds no groups.
import_system csv_mapper_window::channels(const QString& name, bool* has_frequency) {
  import_system data;
  data.found = true;
  data.type_code = QStringLiteral("0");
  data.sys_class = sys_class::conventional;
  data.name = name;
  column_guess columns;
  for (int c = 1; c <= int(combos_.size()); ++c) columns.columns.push_back(column_field(c));
  columns.header_rows = title_rows_->value();
  *has_frequency =
      std::find(columns.columns.begin(), columns.columns.end(), channel_field::frequency) != columns.columns.end();
  if (*has_frequency) add_csv_groups(data, grid_table(view_->grid()), columns, name, QString());
  return data;
}

bool csv_mapper_window::paste_into_group() {
  if (!document_ || !document_->record()) {
    show_result(QStringLiteral("No system is open in the channel table editor; nothing was pasted."), {});
    return false;
  }
  if (document_->mode() == table_mode::trunk) {
    show_result(QStringLiteral("The current system is a trunk system; CSV channels go into conventional groups only."),
                {});
    return false;
  }
  bool has_frequency = false;
  const import_system data = channels(QStringLiteral("CSV"), &has_frequency);
  if (!has_frequency) {
    show_result(QStringLiteral("No column is taken as \"freq\"; nothing was pasted."), {});
    return false;
  }
  kav::problem_list problems = data.problems;
  int taken = 0;
  // The current group index is 0-based here, which is why the summary shows group + 1.
  const int group = document_->current_group();
  const int start = start_->value();
  // The fill runs inside document_->edit under the name "Paste CSV Rows", and the lambda passes
  // its problems and row count back through the captured locals.
  document_->edit(QStringLiteral("Paste CSV Rows"), [&](const system_tables& t) {
    const group_fill_result filled =
        fill_group(t.grid.groups[std::size_t(group)], values_for_kind(t.grid.kind), data, start);
    problems.insert(problems.end(), filled.problems.begin(), filled.problems.end());
    taken = filled.rows;
  });
  show_result(QStringLiteral("%1 rows pasted into group %2 from channel %3.").arg(taken).arg(group + 1).arg(start),
              problems);
  // Success means at least one row went in, even if problems were listed.
  return taken > 0;
}

bool csv_mapper_window::create_system() {
  bool has_frequency = false;
  // The system is named after the file without its last suffix, or "CSV Import" when nothing was
  // loaded.
  const QString name = file_.isEmpty() ? QStringLiteral("CSV Import") : QFileInfo(file_).completeBaseName();
  const import_system data = channels(name, &has_frequency);
  if (!has_frequency) {
    show_result(QStringLiteral("No column is taken as \"freq\"; no system was made."), {});
    return false;
  }
  scanner_model& model = ws_.model();
  const int slot = model.find_free_slot();
  // A slot of 0 is taken as meaning no free slot.
  if (slot == 0) {
    show_result(QStringLiteral("Every system slot is in use; no system was made."), data.problems);
    return false;
  }
  const import_result result = import_into_slot(model, slot, data);
  // A failed store and a system that was not added share one message; store_error may be empty
  // when only added is false.
  if (result.store_failed || !result.added) {
    show_result(QStringLiteral("The channels could not be stored: %1").arg(result.store_error), result.problems);
    return false;
  }
  // The group count in the message is capped at conv_groups.
  const auto groups = std::min<std::size_t>(data.groups.size(), conv_groups);
  show_result(QStringLiteral("System \"%1\" made: %2 %3, %4 channels.")
                  .arg(result.name)
                  .arg(groups)
                  .arg(groups == 1 ? QStringLiteral("group") : QStringLiteral("groups"))
                  .arg(result.channels),
              result.problems);
  // The signal fires only after a successful import, carrying the slot that was used.
  emit system_created(slot);
  return true;
}

void csv_mapper_window::show_result(const QString& summary, const kav::problem_list& problems) {
  // Each call replaces the list, and the summary gains a problem count only when there are
  // problems.
  problems_->clear();
  for (const auto& p : problems) problems_->addItem(p.text());
  summary_->setText(problems.empty() ? summary
                                     : summary + QStringLiteral(" %1 problems, listed below.").arg(problems.size()));
}

QStringList csv_mapper_window::status_texts() const {
  QStringList texts;
  // Reads back the five status labels in their order.
  for (const QLabel* l : status_) texts << l->text();
  return texts;
}

void csv_mapper_window::place_from_settings() {
  const double dpi = logicalDpiX();
  // Without a screen, a 1024 by 768 area is assumed. The saved "csv" geometry and the screen size
  // go to place_csv_mapper in twips, and the result is converted back to pixels at the same DPI.
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  const window_geometry g = place_csv_mapper(read_geometry(ws_.settings(), u"csv"), px_to_twips(screen.width(), dpi),
                                             px_to_twips(screen.height(), dpi));
  resize(twips_to_px(g.width, dpi), twips_to_px(g.height, dpi));
  move(twips_to_px(g.left, dpi), twips_to_px(g.top, dpi));
}

void csv_mapper_window::closeEvent(QCloseEvent* event) {
  // normalGeometry stores a maximised window's restored size. It is written in twips under the
  // same "csv" key that place_from_settings reads, before the base class handles the close.
  const QRect r = normalGeometry();
  const double dpi = logicalDpiX();
  write_geometry(
      ws_.settings(), u"csv",
      {px_to_twips(r.x(), dpi), px_to_twips(r.y(), dpi), px_to_twips(r.width(), dpi), px_to_twips(r.height(), dpi)});
  QMainWindow::closeEvent(event);
}

}  // namespace kav
