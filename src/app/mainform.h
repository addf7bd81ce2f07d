// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window `mainform`: browser pane on the left, one child window at a
// time on the right, the menu bar, the timers, start-up and shutdown.
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "app/main_menus.h"
#include "io_ui/url_opener.h"

class QLabel;
class QSplitter;
class QStackedWidget;

namespace kav {

class close_call_window;
class csv_tools;
class editor_host;
class fcclook;
class rr_form1_conv;
class file_commands;
class scanner_commands;
class start_page;
class system_browser;
class workspace;

class mainform : public QMainWindow {
  Q_OBJECT
 public:
  // Runs start-up up to the point where the window is shown.
  explicit mainform(workspace& ws, QWidget* parent = nullptr);
  ~mainform() override;

  // Places and shows the window as the settings say; a moment later opens the
  // files given (see file_commands::open_files) or, when none are and the
  // settings say so, the last profile.
  void show_at_start(const QStringList& files = {});

  const main_menus& menus() const { return menus_; }
  system_browser& browser() { return *browser_; }
  file_commands& commands() { return *commands_; }
  editor_host& editors() { return *editors_; }
  scanner_commands& scanner() { return *scanner_; }
  csv_tools& csv() { return *csv_; }
  QWidget* browser_pane() const;
  QWidget* current_page() const;
  start_page* start() const { return start_; }
  // Made when the configuration editor is first shown.
  close_call_window* close_call() const { return close_call_; }

  // One tick of the automatic backup timer (a silent quick save on every 21st).
  void backup_tick();
  int backup_ticks() const { return backup_ticks_; }
  bool backup_running() const { return backup_timer_.isActive(); }
  // Browser pane width in twips.
  int pane_width_twips() const;
  void set_pane_width_twips(int twips);

  void software_options();
  // The scanner windows, each on a serial port of its own.
  void profile_creator();
  void default_path();
  // The RadioReference importer and the FCC lookup: one window each, not modal.
  void radio_reference();
  void fcc_lookup(const QString& frequency);
  rr_form1_conv* importer() const;
  fcclook* fcc_window() const;
  // Where web addresses go (the browser; tests record them).
  void set_url_opener(url_opener open) { open_url_ = std::move(open); }
  // "Create System(s)": the System Creator replaces the open systems by new ones.
  void create_systems();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void build_window();
  void connect_menus();
  void startup();
  void write_settings();
  void show_page(QWidget* page);
  void show_system_editor_view();
  void show_configuration_editor_view();
  void open_manual();
  void about();

  workspace& ws_;
  main_menus menus_;
  editor_host* editors_ = nullptr;
  system_browser* browser_ = nullptr;
  file_commands* commands_ = nullptr;
  scanner_commands* scanner_ = nullptr;
  csv_tools* csv_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  start_page* start_ = nullptr;
  close_call_window* close_call_ = nullptr;
  QWidget* system_page_ = nullptr;  // the page View › System Editor returns to
  QLabel* firmware_line_ = nullptr;
  QPointer<rr_form1_conv> importer_;
  QPointer<fcclook> fcc_window_;
  url_opener open_url_ = open_in_browser;

  QTimer backup_timer_;
  QTimer blink_timer_;
  QTimer firmware_end_timer_;
  int backup_ticks_ = 0;
  int start_pane_twips_ = 3000;
  int start_state_ = 2;
  bool load_last_ = false;
  QString last_profile_;
};

}  // namespace kav
