// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Backup Whole Scanner" and "Restore Whole Scanner": one run of the
// whole-scanner engine into or out of a folder, with one progress bar over
// all parts, the part and status that run, and the list of what failed. The
// engine decides everything; the window shows it and asks the restore's
// erase question through the user's dialogs.
#include <QDialog>

#include "comm/dialog_questions.h"
#include "link/whole_scanner.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace kav {

class workspace;

class whole_scanner_window : public QDialog {
  Q_OBJECT
 public:
  enum class purpose { backup, restore };

  // The workspace and the port must outlive the window.
  whole_scanner_window(workspace& ws, scanner_port& port, const link_timing& timing, const session_options& options,
                       purpose p, const QString& folder, QWidget* parent = nullptr);
  ~whole_scanner_window() override;

  // Starts the backup or the restore of the folder.
  void start();
  bool running() const;

  QLabel* part_line() const { return part_; }
  QProgressBar* progress_bar() const { return progress_; }
  QLabel* status_line() const { return status_; }
  // Every failure and difference, then what the scanner holds when a restore failed.
  QListWidget* problem_list() const { return problems_; }
  // What came of the run, once it is over.
  QLabel* summary_line() const { return summary_; }
  // "Stop" while the run goes on, then "Close".
  QPushButton* stop_button() const { return stop_; }
  const whole_scanner& engine() const { return whole_; }

  // While the run goes on, closing stops it; the window goes once it has ended.
  void done(int result) override;

 private:
  void show_part(whole_scanner::part p);
  void add_line(const QString& text, bool emphasised = false);
  void ended();

  workspace& ws_;
  purpose purpose_;
  QString folder_;
  dialog_questions questions_;
  whole_scanner whole_;
  bool user_closes_ = false;

  QLabel* part_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QWidget* status_area_ = nullptr;
  QListWidget* problems_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* kept_ = nullptr;  // where the erased systems went
  QPushButton* stop_ = nullptr;
};

}  // namespace kav
