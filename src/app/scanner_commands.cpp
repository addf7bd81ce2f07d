#include "app/scanner_commands.h"

#include <algorithm>

#include "app/editor_host.h"
#include "app/system_browser.h"
#include "comm/com396.h"
#include "editor/form_freq.h"
#include "link/remember_firmware.h"
#include "link/serial_port.h"
#include "model/settings_store.h"
#include "model/workspace.h"

namespace kav {

scanner_commands::scanner_commands(workspace& ws, system_browser& browser, editor_host& editors, QWidget* window)
    : QObject(window), ws_(ws), browser_(browser), editors_(editors), main_window_(window) {}

scanner_commands::~scanner_commands() {
  delete window_.data();
  session_.reset();
}

void scanner_commands::use_port(scanner_port& port, const link_timing& timing) {
  injected_port_ = &port;
  timing_ = timing;
  injected_timing_ = true;
}

void scanner_commands::read_data() { open_window(true); }
void scanner_commands::send_data() { open_window(false); }

void scanner_commands::close_window() {
  if (window_) window_->close();
}

void scanner_commands::send(const std::vector<int>& slot_list, comm_session::clear_mode clear) {
  if (session_) session_->send(slot_list, clear);
}

void scanner_commands::open_window(bool reading) {
  close_window();
  if (window_ || session_) return;  // the previous session is still leaving program mode
  // What the user typed reaches the model before the scanner gets it or a read replaces it.
  const int shown = browser_.shown_system();
  if (shown >= 1 && shown <= max_slots && ws_.model().in_use(shown)) editors_.write_back(shown);

  scanner_port* port = injected_port_;
  if (!port) {
    own_port_ = std::make_unique<serial_port>();
    port = own_port_.get();
  }
  if (!injected_timing_) {
    timing_ = link_timing{};
    timing_.read_timeout = read_timeout_ms(read_setting(ws_.settings(), u"readtimeout").toInt());
  }
  session_options options;
  options.device = device_for_port(ws_.link.port, serial_devices(), ws_.link.device);
  options.baud = ws_.link.baud;
  session_ = std::make_unique<comm_session>(*port, ws_.model(), timing_, options);
  remember_firmware(*session_, ws_.settings());
  connect(session_.get(), &comm_session::channel_name_read, this,
          [this](const QString& name) { editors_.table_editor()->history().add(name); });
  connect(session_.get(), &comm_session::systems_transferred, this, [this](const std::vector<int>& slot_list) {
    if (!slot_list.empty()) browser_.show_system(*std::min_element(slot_list.begin(), slot_list.end()));
  });

  window_ = new com396(*session_, ws_, reading ? com396::purpose::read : com396::purpose::send, main_window_);
  window_->setAttribute(Qt::WA_DeleteOnClose);
  connect(window_, &com396::send_requested, this, &scanner_commands::send);
  connect(window_, &QDialog::finished, this, &scanner_commands::window_closed);
  window_->show();
  session_->start();
}

void scanner_commands::window_closed() {
  // The session has closed; it is still inside its own signal, so it goes later.
  if (session_) session_.release()->deleteLater();
  if (own_port_) own_port_.release()->deleteLater();
}

}  // namespace kav
