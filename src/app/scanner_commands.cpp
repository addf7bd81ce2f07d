// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/scanner_commands.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <algorithm>

#include "app/editor_host.h"
#include "app/system_browser.h"
#include "comm/close_call_window.h"
#include "comm/com396.h"
#include "comm/lockouts_window.h"
#include "comm/qkeys_window.h"
#include "comm/rs232_setup_dialog.h"
#include "editor/form_freq.h"
#include "link/port_choice.h"
#include "link/remember_firmware.h"
#include "link/serial_port.h"
#include "model/screen_rules/frame_rules.h"
#include "model/settings/settings_store.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {

// Parented to the main window, so Qt deletes it with that window. It only keeps references to the
// workspace, browser and editors.
scanner_commands::scanner_commands(workspace& ws, system_browser& browser, editor_host& editors, QWidget* window)
    : QObject(window), ws_(ws), browser_(browser), editors_(editors), main_window_(window) {}

// The windows go first while the session and send sequence they were built over still exist.
// Deleting a null QPointer target does nothing. The sequence is then reset before the session.
scanner_commands::~scanner_commands() {
  delete window_.data();
  delete whole_window_.data();
  delete close_call_.data();  // it writes to the port when it goes during an exchange
  guarded_.reset();
  session_.reset();
}

// An injected port always wins. Otherwise one serial_port is made on the first call and reused by
// every later window for the life of this object.
scanner_port& scanner_commands::port() {
  if (injected_port_) return *injected_port_;
  if (!own_port_) own_port_ = std::make_unique<serial_port>();
  return *own_port_;
}

// Every window opener calls this first. With no close call page, or an idle one, the port is free.
// A busy page gets a message and a refusal.
bool scanner_commands::port_free() {
  if (!close_call_ || !close_call_->busy()) return true;
  ws_.dialogs().message(QStringLiteral("The scanner is busy with the Close Call settings: wait until they are done."));
  return false;
}

void scanner_commands::rs232_setup() {
  if (!port_free()) return;
  // Runs modally with the scanner-wide timing, so this call returns only when the dialog closes.
  rs232_setup_dialog dialog(ws_, port(), wide_timing_, serial_device_infos(), main_window_);
  dialog.exec();
}

void scanner_commands::global_lockouts() {
  if (!port_free()) return;
  // The link target is worked out from the workspace's link settings and the serial devices
  // present at this moment, each time the window opens.
  lockouts_window window(port(), wide_timing_, choose_link(ws_.link, {}, serial_devices()), ws_.dialogs(),
                         main_window_);
  window.exec();
}

void scanner_commands::system_quickkeys() {
  if (!port_free()) return;
  // The flag is true only when the qkeysrs setting is exactly "0". A missing or other value gives
  // false.
  qkeys_window window(ws_.model(), read_setting(ws_.settings(), u"qkeysrs") == u"0", port(), wide_timing_,
                      choose_link(ws_.link, {}, serial_devices()), ws_.dialogs(), main_window_);
  window.exec();
}

close_call_window* scanner_commands::close_call_page(QWidget* parent) {
  // Made once. Later calls return the same page and ignore parent. Because close_call_ is a
  // QPointer, a page deleted elsewhere is made anew on the next call.
  if (!close_call_) close_call_ = new close_call_window(ws_, port(), wide_timing_, parent);
  return close_call_;
}

void scanner_commands::backup_whole_scanner() { open_whole_window(whole_scanner_window::purpose::backup); }
void scanner_commands::restore_whole_scanner() { open_whole_window(whole_scanner_window::purpose::restore); }

void scanner_commands::open_whole_window(whole_scanner_window::purpose p) {
  // Only one whole-scanner or communication window at a time. An open one makes this a no-op.
  if (window_ || whole_window_ || !port_free()) return;
  // The choice starts in the last folder used, or in the data folder the first time. A cancelled
  // choice changes nothing.
  const QString folder = ws_.dialogs().choose_folder(whole_folder_.isEmpty() ? ws_.data_dir : whole_folder_);
  if (folder.isEmpty()) return;
  // Remembered even if the user then declines a non-empty folder, so the next choice starts there.
  whole_folder_ = folder;
  // A backup replaces files of the same names: a folder that holds anything is the user's to give.
  if (p == whole_scanner_window::purpose::backup &&
      !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) &&
      ws_.dialogs().ask(QStringLiteral("The folder %1 is not empty: the backup replaces the files in it that have the "
                                       "names of its files. Back up into this folder?")
                            .arg(QDir::toNativeSeparators(folder)),
                        product::label, dialog_buttons::yes_no, dialog_icon::question) != answer::yes)
    return;
  // Here the device comes from choose_link, while open_window looks it up with device_for_port.
  const link_target target = choose_link(ws_.link, {}, serial_devices());
  session_options options;
  options.device = target.device;
  options.baud = target.baud;
  // Uses session_timing() rather than wide_timing_, so the settings' read time-out applies unless
  // timing was injected.
  whole_window_ = new whole_scanner_window(ws_, port(), session_timing(), options, p, folder, main_window_);
  // The window deletes itself on close. whole_window_ then reads null, which lets the next backup
  // or restore open.
  whole_window_->setAttribute(Qt::WA_DeleteOnClose);
  whole_window_->show();
  whole_window_->start();
}

// With injected timing this returns what use_port gave. Otherwise it returns the protocol defaults
// with the read time-out taken from the readtimeout setting through read_timeout_ms. A non-numeric
// setting reaches it as 0.
link_timing scanner_commands::session_timing() const {
  if (injected_timing_) return timing_;
  link_timing t;
  t.read_timeout = read_timeout_ms(read_setting(ws_.settings(), u"readtimeout").toInt());
  return t;
}

// Sets both the session timing and the scanner-wide timing. It marks the timing injected, so
// session_timing stops reading the settings.
void scanner_commands::use_port(scanner_port& port, const link_timing& timing) {
  injected_port_ = &port;
  timing_ = timing;
  wide_timing_ = timing;
  injected_timing_ = true;
}

void scanner_commands::read_data() { open_window(true); }
void scanner_commands::send_data() { open_window(false); }

// Both windows delete themselves on close. The communication window's finished signal then runs
// window_closed.
void scanner_commands::close_window() {
  if (window_) window_->close();
  if (whole_window_) whole_window_->close();
}

void scanner_commands::send(const std::vector<int>& slot_list, comm_session::clear_mode clear) {
  // One send per window: guarded_ stays set until the window closes, so a second request is
  // ignored. So is a request made before the session is connected.
  if (!session_ || guarded_ || session_->state() != comm_session::phase::connected) return;
  // Whatever would stop the send is found while the window is still
  // connected, so a refusal leaves it usable; the erase is asked for here,
  // before any backup is read.
  session_->check_send(slot_list, clear, [this, slot_list, clear](bool go) {
    // erase_agreed is true when the send will erase rows, since check_send already asked about
    // that erase and got a go. The lambda copies slot_list and clear because it can run after send
    // has returned.
    if (go) start_sequence(slot_list, clear, !session_->rows_to_erase(slot_list, clear).empty());
  });
}

void scanner_commands::start_sequence(const std::vector<int>& slot_list, comm_session::clear_mode clear,
                                      bool erase_agreed) {
  guarded_send_request request;
  request.slot_list = slot_list;
  request.clear = clear;
  // Any value except "0", including a missing setting, asks for the backup.
  request.backup = read_setting(ws_.settings(), u"com_backupsend") != u"0";
  // Reading back needs the open window with its checkbox ticked. With no window there is no
  // verify.
  request.verify = window_ && window_->verify_send()->isChecked();
  // A yes to the erase is not asked for twice; anything else is still asked.
  link_questions& questions = erase_agreed ? static_cast<link_questions&>(erase_agreed_) : questions_;
  // Built over the port and timing that open_window stored, so the sequence uses the same link as
  // the session it follows.
  guarded_ = std::make_unique<guarded_send>(*port_, ws_.model(), timing_, session_->options(), questions);
  guarded_send* sequence = guarded_.get();
  // Each session the sequence starts has its firmware recorded, as open_window does for the first
  // session.
  connect(sequence, &guarded_send::session_started, this,
          [this](comm_session* s) { remember_firmware(*s, ws_.settings()); });
  if (window_) {
    com396* w = window_;
    w->hand_over();
    // The window follows each new session of the sequence, and its status line tracks the backup
    // and verify stages.
    connect(sequence, &guarded_send::session_started, w, [w](comm_session* s) { w->follow(*s); });
    connect(sequence, &guarded_send::stage_changed, w, [w](guarded_send::stage st) {
      if (st == guarded_send::stage::backing_up)
        w->status_line()->setText(QStringLiteral("Reading the systems to be erased into the backup folder..."));
      else if (st == guarded_send::stage::verifying)
        w->status_line()->setText(QStringLiteral("Reading the sent systems back..."));
    });
    connect(sequence, &guarded_send::status, w->status_line(), &QLabel::setText);
    connect(sequence, &guarded_send::finished, w, [w, sequence] { w->show_send_result(sequence->result()); });
    // Stop in the window stops the whole sequence.
    connect(w, &com396::stop_requested, sequence, &guarded_send::stop);
  }
  // The sequence's sessions open the port again once this one has left program mode.
  connect(
      session_.get(), &comm_session::closed, sequence, [sequence, request] { sequence->start(request); },
      Qt::QueuedConnection);
  // The connection is queued, so start runs after closed has returned, not inside the closing
  // session's own signal. The request is copied into the lambda because this call has returned by
  // then.
  session_->close();
}

void scanner_commands::open_window(bool reading) {
  // A read or a send first closes any communication or whole-scanner window already open.
  close_window();
  if (window_ || session_) return;  // the previous session is still leaving program mode
  if (!port_free()) return;
  // What the user typed reaches the model before the scanner gets it or a read replaces it.
  const int shown = browser_.shown_system();
  // Only a slot in 1..max_slots that is in use is written back. A shown value of 0, for example,
  // writes nothing.
  if (shown >= 1 && shown <= max_slots && ws_.model().in_use(shown)) editors_.write_back(shown);

  // Port and timing are stored so that a later send sequence reuses exactly these.
  port_ = &port();
  timing_ = session_timing();
  session_options options;
  // The device is looked up from the saved port name among the serial devices present now.
  options.device = device_for_port(ws_.link.port, serial_devices(), ws_.link.device);
  options.baud = ws_.link.baud;
  session_ = std::make_unique<comm_session>(*port_, ws_.model(), timing_, options, questions_);
  remember_firmware(*session_, ws_.settings());
  connect(session_.get(), &comm_session::channel_name_read, this,
          [this](const QString& name) { editors_.table_editor()->history().add(name); });
  connect(session_.get(), &comm_session::systems_transferred, this, [this](const std::vector<int>& slot_list) {
    // Shows the lowest transferred slot: slots {5, 2, 9} show system 2. An empty list leaves the
    // browser as it is.
    if (!slot_list.empty()) browser_.show_system(*std::min_element(slot_list.begin(), slot_list.end()));
  });

  window_ = new com396(*session_, ws_, reading ? com396::purpose::read : com396::purpose::send, main_window_);
  // Deletes itself on close, after which window_ reads null.
  window_->setAttribute(Qt::WA_DeleteOnClose);
  connect(window_, &com396::send_requested, this, &scanner_commands::send);
  connect(window_, &QDialog::finished, this, &scanner_commands::window_closed);
  window_->show();
  // The window exists and is connected before the session starts, so it sees the first state
  // change.
  session_->start();
}

void scanner_commands::window_closed() {
  // The session has closed; it is still inside its own signal, so it goes later.
  if (guarded_) guarded_.release()->deleteLater();
  if (session_) session_.release()->deleteLater();
}

}  // namespace kav
