// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Close Call Settings window: the scanner-wide settings on four tabs (a
// fifth, "Weather/Fips", stays hidden and only travels in files), read from
// and sent to the scanner through settings_exchange, opened from and saved to
// settings files. The controls only show and edit a scanner_settings; every
// rule of the values lives in link/scanner_settings.h and link/settings_file.h.
#include <QWidget>
#include <array>
#include <memory>

#include "link/link_timing.h"
#include "link/scanner_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace kav {

class scanner_port;
class settings_exchange;
class workspace;

class close_call_window : public QWidget {
  Q_OBJECT
 public:
  struct range_row {
    QCheckBox* enabled = nullptr;
    QLineEdit* start = nullptr;
    QLineEdit* end = nullptr;
    QLineEdit* tag = nullptr;
    QComboBox* mode = nullptr;
    QComboBox* step = nullptr;
    QCheckBox* att = nullptr;
    QCheckBox* data_skip = nullptr;
    QComboBox* delay = nullptr;
  };
  struct same_row {
    QLineEdit* name = nullptr;
    std::array<QLineEdit*, 8> fips{};
  };
  // Every control, for the window's own wiring and for tests.
  struct controls {
    QTabWidget* tabs = nullptr;
    // "Close Call"
    QComboBox* close_call = nullptr;
    QCheckBox* close_call_override = nullptr;
    QComboBox* alert_mode = nullptr;
    std::array<QCheckBox*, band_count> bands{};  // the last two are never shown
    QPushButton* all_on = nullptr;
    QCheckBox* close_call_enabled = nullptr;  // never shown
    // "Custom Search"
    std::array<range_row, range_count> ranges{};
    QLabel* att_heading = nullptr;
    QLabel* data_skip_heading = nullptr;
    // "General Settings"
    std::array<QLineEdit*, 2> opening_message{};
    QLabel* model = nullptr;
    QLabel* firmware = nullptr;
    QLabel* latest_firmware_caption = nullptr;
    QLabel* latest_firmware = nullptr;
    QComboBox* backlight = nullptr;
    QComboBox* contrast = nullptr;
    QComboBox* priority = nullptr;
    QCheckBox* battery_saver = nullptr;
    QCheckBox* key_beep = nullptr;
    // "Search/CloseCall Settings"
    QComboBox* search_delay = nullptr;
    QLineEdit* max_auto_store = nullptr;
    QComboBox* search_mode = nullptr;
    QComboBox* search_step = nullptr;
    QCheckBox* search_att = nullptr;
    QCheckBox* data_skip = nullptr;
    QCheckBox* sub_tone_search = nullptr;
    QCheckBox* pager_screen = nullptr;   // never shown
    QCheckBox* repeater_find = nullptr;  // never shown
    // "Weather/Fips" (never shown)
    std::array<same_row, same_count> same{};
    QCheckBox* weather_priority = nullptr;
    // Below the tabs
    QPushButton* read = nullptr;
    QPushButton* send = nullptr;
    QPushButton* open = nullptr;
    QPushButton* save = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* status = nullptr;
  };

  // The window talks to the scanner through `port` (the serial port in the
  // program, a fake scanner in tests) with the given intervals.
  // The port is used by reference and must outlive the window.
  close_call_window(workspace& ws, scanner_port& port, const link_timing& timing, QWidget* parent = nullptr);
  ~close_call_window() override;

  const controls& ui() const { return ui_; }

  // What the controls hold, and showing settings in them.
  scanner_settings settings() const;
  void show_settings(const scanner_settings& s);

  void read_from_scanner();
  void send_to_scanner();
  void open_file();
  void save_file();
  bool busy() const;

  // The home page of the scanner's firmware downloads.
  static const QString firmware_page;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* build_close_call_tab();
  QWidget* build_custom_search_tab();
  QWidget* build_general_tab();
  QWidget* build_search_tab();
  QWidget* build_weather_tab();
  void start(bool reading);
  void finished();
  void update_firmware_notice();

  workspace& ws_;
  link_timing timing_;
  scanner_port& port_;
  std::unique_ptr<settings_exchange> exchange_;
  controls ui_;
};

}  // namespace kav
