// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The CSV mapper: loads any comma-separated file into a spreadsheet, guesses
// what the columns hold, lets the user clean the data and save it, and takes
// the rows as channels into the editor's current group or into a new system.
// Every problem of a take is shown in one list in the window.
#include <QMainWindow>
#include <vector>

#include "io/csv_channels.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace kav {

class csv_grid_view;
class table_document;
class workspace;

class csv_mapper_window : public QMainWindow {
  Q_OBJECT
 public:
  // `editor` receives "Paste Into Group"; without it only new systems are made.
  csv_mapper_window(workspace& ws, table_document* document, QWidget* parent = nullptr);

  // "Open": asks for a file and loads it.
  void open_file();
  // Loads a file; false when it cannot be read.
  bool load(const QString& path);
  void save_as();
  void add_column();
  // The "Filter:" frame's "Apply".
  void apply_filter();

  // What each grid column (1-based) is taken as, and the title rows above the channels.
  channel_field column_field(int column) const;
  void set_column_field(int column, channel_field field);
  void set_title_rows(int rows);
  void set_start_channel(int row);
  // Guesses the columns from the grid's current data.
  void guess_columns();

  // "Paste Into Group" / "Create System"; false when nothing was taken.
  bool paste_into_group();
  bool create_system();

  csv_grid_view* grid_view() const { return view_; }
  QListWidget* problem_list() const { return problems_; }
  QLabel* summary() const { return summary_; }
  QStringList status_texts() const;
  QRadioButton* replace_option() const { return replace_; }
  QRadioButton* lower_option() const { return lower_; }
  QRadioButton* upper_option() const { return upper_; }
  QLineEdit* find_box() const { return find_; }
  QLineEdit* by_box() const { return by_; }

 signals:
  // A system was made from the file: the one the browser and the editors show next.
  void system_created(int slot);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build_menus();
  QWidget* build_filter();
  QWidget* build_take();
  void rebuild_column_choices();
  import_system channels(const QString& name, bool* has_frequency);
  void show_result(const QString& summary, const kav::problem_list& problems);
  void place_from_settings();

  workspace& ws_;
  table_document* document_;
  QString file_;
  csv_grid_view* view_;
  QTableWidget* choices_;  // one combo box per grid column, above the columns they name
  std::vector<QComboBox*> combos_;
  QSpinBox* title_rows_;
  QSpinBox* start_;
  QRadioButton* replace_;
  QRadioButton* lower_;
  QRadioButton* upper_;
  QLineEdit* find_;
  QLineEdit* by_;
  QLabel* summary_;
  QListWidget* problems_;
  std::vector<QLabel*> status_;
};

}  // namespace kav
