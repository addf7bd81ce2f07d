// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/close_call_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "comm/status_line.h"
#include "comm/save_settings.h"
#include "link/scanner_port.h"
#include "link/serial_port.h"
#include "link/settings_exchange.h"
#include "link/settings_file.h"
#include "model/rules/value_rules.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {
namespace {

// Open and Save dialogs offer only .cg2, but every chosen name still passes through
// settings_file_name.
const QString file_filter = QStringLiteral("KAV config files|*.cg2");

// An index of -1, as many callers pass, leaves the box with nothing chosen.
QComboBox* list_box(const QStringList& items, int chosen, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->addItems(items);
  box->setCurrentIndex(chosen);
  return box;
}

// numbers(0, 3) gives "0","1","2","3". When first is greater than last, the list is empty.
QStringList numbers(int first, int last) {
  QStringList l;
  for (int n = first; n <= last; ++n) l << QString::number(n);
  return l;
}

// The validator is owned by the edit. A max_length of 0 or less leaves the line edit's own default
// length limit in place.
QLineEdit* typed_edit(const QString& pattern, int max_length, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
  if (max_length > 0) edit->setMaxLength(max_length);
  return edit;
}

// Names and messages: the scanner's separators cannot be typed.
QLineEdit* name_edit(int max_length, QWidget* parent) {
  // The pattern accepts any text without a comma or a double quote.
  return typed_edit(QStringLiteral("[^,\"]*"), max_length, parent);
}

// A list's position, or -1 when nothing is chosen.
int chosen(const QComboBox* box) { return box->currentIndex(); }
// A position outside the list shows as nothing chosen.
void choose(QComboBox* box, int index) { box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1); }

}  // namespace

// Opened when either latest-firmware label is clicked (see eventFilter).
const QString close_call_window::firmware_page = QStringLiteral("https://www.uniden.com/");

close_call_window::close_call_window(workspace& ws, scanner_port& port, const link_timing& timing, QWidget* parent)
    : QWidget(parent),
      ws_(ws),
      timing_(timing),
      port_(port),
      exchange_(std::make_unique<settings_exchange>(port_, timing_)) {
  setWindowTitle(QStringLiteral("Close Call Settings"));
  ui_.tabs = new QTabWidget(this);
  ui_.tabs->addTab(build_close_call_tab(), QStringLiteral("Close Call"));
  ui_.tabs->addTab(build_custom_search_tab(), QStringLiteral("Custom Search"));
  ui_.tabs->addTab(build_general_tab(), QStringLiteral("General Settings"));
  ui_.tabs->addTab(build_search_tab(), QStringLiteral("Search/CloseCall Settings"));
  ui_.tabs->addTab(build_weather_tab(), QStringLiteral("Weather/Fips"));
  // Index 4 is the Weather/Fips tab. It stays hidden, but its controls are still read by
  // settings() and filled by show_settings, so values from files pass through.
  ui_.tabs->setTabVisible(4, false);

  ui_.read = new QPushButton(QStringLiteral("Read From Scanner"), this);
  ui_.send = new QPushButton(QStringLiteral("Send To Scanner"), this);
  ui_.open = new QPushButton(QStringLiteral("Open"), this);
  ui_.save = new QPushButton(QStringLiteral("Save"), this);
  ui_.progress = new QProgressBar(this);
  // The 0–100 range matches the percent values that wide_exchange::progress sends to setValue.
  ui_.progress->setRange(0, 100);
  ui_.progress->hide();
  ui_.status = new QLabel(this);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {ui_.read, ui_.send, ui_.open, ui_.save}) buttons->addWidget(b);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ui_.tabs);
  layout->addLayout(buttons);
  layout->addWidget(ui_.progress);
  layout->addWidget(scrolling_status(ui_.status, this));
  layout->addStretch();

  connect(ui_.read, &QPushButton::clicked, this, &close_call_window::read_from_scanner);
  connect(ui_.send, &QPushButton::clicked, this, &close_call_window::send_to_scanner);
  connect(ui_.open, &QPushButton::clicked, this, &close_call_window::open_file);
  connect(ui_.save, &QPushButton::clicked, this, &close_call_window::save_file);

  connect(exchange_.get(), &wide_exchange::progress, ui_.progress, &QProgressBar::setValue);
  connect(exchange_.get(), &wide_exchange::status, ui_.status, &QLabel::setText);
  connect(exchange_.get(), &wide_exchange::message, this, [this](const QString& text) { ws_.dialogs().message(text); });
  connect(exchange_.get(), &wide_exchange::finished, this, &close_call_window::finished);
  // The firmware read is saved straight away, so it survives even if the window is closed before
  // the exchange ends.
  connect(exchange_.get(), &settings_exchange::firmware_read, this, [this](const QString& text) {
    ws_.settings().put(QStringLiteral("firmwarescanner"), text);
    save_settings(ws_.settings(), ws_.dialogs());
  });
}

// Only a running exchange needs this. cancel stops the exchange from waiting for replies, and the
// port is written to directly because no exchange will send the closing command any more.
close_call_window::~close_call_window() {
  // Closed while an exchange runs: nothing can wait for a reply any more, but
  // the scanner must not stay in program mode.
  if (exchange_->busy()) {
    exchange_->cancel();
    if (port_.is_open()) {
      port_.write(QByteArrayLiteral("EPG\r"));
      port_.close();
    }
  }
}

QWidget* close_call_window::build_close_call_tab() {
  auto* page = new QWidget;
  ui_.close_call = list_box(close_call_modes(), 0, page);
  ui_.close_call_override = new QCheckBox(QStringLiteral("Close Call Override"), page);
  // Alert mode starts at index 3, and close_call_enabled is hidden but is still part of
  // settings().
  ui_.alert_mode = list_box(alert_modes(), 3, page);
  ui_.close_call_enabled = new QCheckBox(QStringLiteral("Enable Close Call"), page);
  ui_.close_call_enabled->hide();

  auto* bands = new QGroupBox(QStringLiteral("Bands:"), page);
  auto* band_layout = new QVBoxLayout(bands);
  for (int i = 0; i < band_count; ++i) {
    ui_.bands[i] = new QCheckBox(band_captions()[i], bands);
    band_layout->addWidget(ui_.bands[i]);
    // Bands at or after shown_bands are created but hidden, so their values are kept and travel
    // through settings() and show_settings.
    ui_.bands[i]->setVisible(i < shown_bands);
  }
  ui_.all_on = new QPushButton(QStringLiteral("All On"), bands);
  band_layout->addWidget(ui_.all_on, 0, Qt::AlignLeft);
  // The two hidden bands only travel in files.
  connect(ui_.all_on, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < shown_bands; ++i) ui_.bands[i]->setChecked(true);
  });

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  form->addRow(QStringLiteral("Close Call:"), ui_.close_call);
  form->addRow(QString(), ui_.close_call_override);
  form->addRow(QStringLiteral("Alert Mode:"), ui_.alert_mode);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addWidget(bands);
  layout->addWidget(ui_.close_call_enabled);
  layout->addStretch();
  return page;
}

QWidget* close_call_window::build_custom_search_tab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  ui_.att_heading = new QLabel(QStringLiteral("Att"), page);
  ui_.data_skip_heading = new QLabel(QStringLiteral("Dskip"), page);
  ui_.data_skip_heading->setToolTip(QStringLiteral("Dataskip"));
  // The two headings get the event filter so that a double-click can check one column in every
  // row.
  ui_.att_heading->installEventFilter(this);
  ui_.data_skip_heading->installEventFilter(this);
  int column = 1;
  for (const char* heading : {"Start:", "End:", "Alpha Tag (max. 16)", "Mode:", "Step:"})
    grid->addWidget(new QLabel(QString::fromLatin1(heading), page), 0, column++);
  grid->addWidget(ui_.att_heading, 0, column++);
  grid->addWidget(ui_.data_skip_heading, 0, column++);
  grid->addWidget(new QLabel(QStringLiteral("Delay"), page), 0, column);

  const QString frequency_chars = QStringLiteral("[0-9.\\-]*");
  // Rows run from 1 to range_count, and row r fills ui_.ranges[r - 1]. Each range starts enabled,
  // with mode and delay not chosen and step at index 0.
  for (int row = 1; row <= range_count; ++row) {
    range_row& r = ui_.ranges[row - 1];
    r.enabled = new QCheckBox(QString::number(range_number(row)), page);
    r.enabled->setToolTip(QStringLiteral("Enable search range"));
    r.enabled->setChecked(true);
    r.start = typed_edit(frequency_chars, 9, page);
    r.end = typed_edit(frequency_chars, 9, page);
    r.tag = name_edit(16, page);
    r.mode = list_box(search_range_modes(), -1, page);
    r.step = list_box(step_texts(), 0, page);
    r.att = new QCheckBox(page);
    r.data_skip = new QCheckBox(page);
    r.data_skip->setToolTip(QStringLiteral("Dataskip"));
    r.delay = list_box(numbers(0, delay_count - 1), -1, page);
    QLineEdit* start = r.start;
    // Only the start frequency is normalised when editing ends. The pointer is captured by value
    // because r refers into the array the loop walks.
    connect(start, &QLineEdit::editingFinished, this, [start] { start->setText(normalise_frequency(start->text())); });
    int c = 0;
    // Columns 0 to 8 line up with the headings placed from column 1: start sits in 1 under
    // "Start:" and delay in 8 under "Delay". Column 3, the alpha tag, takes the spare width.
    for (QWidget* w :
         std::initializer_list<QWidget*>{r.enabled, r.start, r.end, r.tag, r.mode, r.step, r.att, r.data_skip, r.delay})
      grid->addWidget(w, row, c++);
  }
  grid->setColumnStretch(3, 1);
  // The empty row below the last range absorbs extra height, so the rows stay at the top.
  grid->setRowStretch(range_count + 1, 1);
  return page;
}

QWidget* close_call_window::build_general_tab() {
  auto* page = new QWidget;
  // Two opening message lines of at most 16 characters each, without commas or quotes.
  for (QLineEdit*& line : ui_.opening_message) line = name_edit(16, page);
  ui_.model = new QLabel(QStringLiteral("-"), page);
  ui_.firmware = new QLabel(QStringLiteral("-"), page);
  ui_.latest_firmware_caption = new QLabel(QStringLiteral("Latest Firmware:"), page);
  ui_.latest_firmware = new QLabel(page);
  // Both labels start hidden and act as links through the event filter. update_firmware_notice
  // decides when they show.
  for (QLabel* l : {ui_.latest_firmware_caption, ui_.latest_firmware}) {
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
    l->hide();
  }
  ui_.backlight = list_box(backlight_texts(), 0, page);
  // The list is "1" up to contrast_count, and index 7 starts the box at "8".
  ui_.contrast = list_box(numbers(1, contrast_count), 7, page);
  ui_.priority = list_box(priority_texts(), -1, page);
  ui_.battery_saver = new QCheckBox(QStringLiteral("Battery Saver On"), page);
  ui_.key_beep = new QCheckBox(QStringLiteral("Key Beep On"), page);

  auto* message = new QVBoxLayout;
  message->addWidget(ui_.opening_message[0]);
  message->addWidget(ui_.opening_message[1]);
  auto* form = new QFormLayout(page);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  form->addRow(QStringLiteral("Opening Message:"), message);
  form->addRow(QStringLiteral("Model:"), ui_.model);
  form->addRow(QStringLiteral("Firmware:"), ui_.firmware);
  form->addRow(ui_.latest_firmware_caption, ui_.latest_firmware);
  form->addRow(QStringLiteral("BackLight:"), ui_.backlight);
  form->addRow(QStringLiteral("Contrast:"), ui_.contrast);
  form->addRow(QStringLiteral("Priority Mode:"), ui_.priority);
  form->addRow(QString(), ui_.battery_saver);
  form->addRow(QString(), ui_.key_beep);
  return page;
}

QWidget* close_call_window::build_search_tab() {
  auto* page = new QWidget;
  ui_.search_delay = list_box(numbers(0, delay_count - 1), 2, page);
  // The validator allows digits only and sets no length limit. The 1-256 range is shown as a
  // tooltip, not checked here.
  ui_.max_auto_store = typed_edit(QStringLiteral("[0-9]*"), 0, page);
  ui_.max_auto_store->setToolTip(QStringLiteral("1-256"));
  ui_.search_mode = list_box(search_modes(), 0, page);
  ui_.search_step = list_box(step_texts(), 0, page);
  ui_.search_att = new QCheckBox(QStringLiteral("ATT On"), page);
  ui_.data_skip = new QCheckBox(QStringLiteral("Data Skip On"), page);
  ui_.sub_tone_search = new QCheckBox(QStringLiteral("Sub Tone Search On"), page);
  ui_.pager_screen = new QCheckBox(QStringLiteral("Pager Screen Mode"), page);
  ui_.repeater_find = new QCheckBox(QStringLiteral("Repeater Find"), page);
  // These two boxes stay hidden but still go out and come back through settings() and
  // show_settings.
  ui_.pager_screen->hide();
  ui_.repeater_find->hide();

  auto* form = new QFormLayout(page);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  form->addRow(QStringLiteral("Delay:"), ui_.search_delay);
  form->addRow(QStringLiteral("Max AS:"), ui_.max_auto_store);
  form->addRow(QStringLiteral("Mode:"), ui_.search_mode);
  form->addRow(QStringLiteral("Step:"), ui_.search_step);
  for (QCheckBox* box : {ui_.search_att, ui_.data_skip, ui_.sub_tone_search}) form->addRow(QString(), box);
  auto* hidden = new QHBoxLayout;
  hidden->addWidget(ui_.pager_screen);
  hidden->addWidget(ui_.repeater_find);
  form->addRow(hidden);
  return page;
}

QWidget* close_call_window::build_weather_tab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  // Each SAME line has its label in column 0, its name in column 1 and eight FIPS fields of up to
  // six digits in columns 2 to 9. Weather priority goes on the row below, spanning three columns.
  for (int line = 0; line < same_count; ++line) {
    same_row& r = ui_.same[line];
    grid->addWidget(new QLabel(QStringLiteral("SAME%1 name:").arg(line + 1), page), line, 0);
    r.name = name_edit(16, page);
    grid->addWidget(r.name, line, 1);
    for (int n = 0; n < 8; ++n) {
      r.fips[n] = typed_edit(QStringLiteral("[0-9]*"), 6, page);
      grid->addWidget(r.fips[n], line, 2 + n);
    }
  }
  ui_.weather_priority = new QCheckBox(QStringLiteral("Weather Priority ON"), page);
  grid->addWidget(ui_.weather_priority, same_count, 0, 1, 3);
  return page;
}

// Every control is read, hidden ones included, so a file or a send keeps the values the user
// cannot see. A list with nothing chosen gives -1.
scanner_settings close_call_window::settings() const {
  scanner_settings s;
  s.close_call = chosen(ui_.close_call);
  s.close_call_override = ui_.close_call_override->isChecked();
  s.alert_mode = chosen(ui_.alert_mode);
  for (int i = 0; i < band_count; ++i) s.bands[i] = ui_.bands[i]->isChecked();
  s.close_call_enabled = ui_.close_call_enabled->isChecked();
  for (int i = 0; i < range_count; ++i) {
    const range_row& r = ui_.ranges[i];
    s.ranges[i] = {r.enabled->isChecked(), r.start->text(),          r.end->text(),
                   r.tag->text(),          chosen(r.mode),           chosen(r.step),
                   r.att->isChecked(),     r.data_skip->isChecked(), chosen(r.delay)};
  }
  s.opening_message = {ui_.opening_message[0]->text(), ui_.opening_message[1]->text()};
  s.model = ui_.model->text();
  s.firmware = ui_.firmware->text();
  s.backlight = chosen(ui_.backlight);
  s.contrast = chosen(ui_.contrast);
  s.priority = chosen(ui_.priority);
  s.battery_saver = ui_.battery_saver->isChecked();
  s.key_beep = ui_.key_beep->isChecked();
  s.search_delay = chosen(ui_.search_delay);
  s.max_auto_store = ui_.max_auto_store->text();
  s.search_mode = chosen(ui_.search_mode);
  s.search_step = chosen(ui_.search_step);
  s.search_att = ui_.search_att->isChecked();
  s.data_skip = ui_.data_skip->isChecked();
  s.sub_tone_search = ui_.sub_tone_search->isChecked();
  s.pager_screen = ui_.pager_screen->isChecked();
  s.repeater_find = ui_.repeater_find->isChecked();
  for (int line = 0; line < same_count; ++line) {
    s.same[line].name = ui_.same[line].name->text();
    for (int n = 0; n < 8; ++n) s.same[line].fips[n] = ui_.same[line].fips[n]->text();
  }
  s.weather_priority = ui_.weather_priority->isChecked();
  return s;
}

// An index outside a list, including -1, shows as nothing chosen. The firmware notice is refreshed
// last because the firmware label may just have changed.
void close_call_window::show_settings(const scanner_settings& s) {
  choose(ui_.close_call, s.close_call);
  ui_.close_call_override->setChecked(s.close_call_override);
  choose(ui_.alert_mode, s.alert_mode);
  for (int i = 0; i < band_count; ++i) ui_.bands[i]->setChecked(s.bands[i]);
  ui_.close_call_enabled->setChecked(s.close_call_enabled);
  for (int i = 0; i < range_count; ++i) {
    const range_row& r = ui_.ranges[i];
    const search_range& v = s.ranges[i];
    r.enabled->setChecked(v.enabled);
    r.start->setText(v.start);
    r.end->setText(v.end);
    r.tag->setText(v.tag);
    choose(r.mode, v.mode);
    choose(r.step, v.step);
    r.att->setChecked(v.att);
    r.data_skip->setChecked(v.data_skip);
    choose(r.delay, v.delay);
  }
  for (int i = 0; i < 2; ++i) ui_.opening_message[i]->setText(s.opening_message[i]);
  ui_.model->setText(s.model);
  ui_.firmware->setText(s.firmware);
  choose(ui_.backlight, s.backlight);
  choose(ui_.contrast, s.contrast);
  choose(ui_.priority, s.priority);
  ui_.battery_saver->setChecked(s.battery_saver);
  ui_.key_beep->setChecked(s.key_beep);
  choose(ui_.search_delay, s.search_delay);
  ui_.max_auto_store->setText(s.max_auto_store);
  choose(ui_.search_mode, s.search_mode);
  choose(ui_.search_step, s.search_step);
  ui_.search_att->setChecked(s.search_att);
  ui_.data_skip->setChecked(s.data_skip);
  ui_.sub_tone_search->setChecked(s.sub_tone_search);
  ui_.pager_screen->setChecked(s.pager_screen);
  ui_.repeater_find->setChecked(s.repeater_find);
  for (int line = 0; line < same_count; ++line) {
    ui_.same[line].name->setText(s.same[line].name);
    for (int n = 0; n < 8; ++n) ui_.same[line].fips[n]->setText(s.same[line].fips[n]);
  }
  ui_.weather_priority->setChecked(s.weather_priority);
  update_firmware_notice();
}

// Read and send refuse to start while this is true, and the destructor checks it before cleaning
// up.
bool close_call_window::busy() const { return exchange_->busy(); }

void close_call_window::read_from_scanner() { start(true); }
void close_call_window::send_to_scanner() { start(false); }

void close_call_window::start(bool reading) {
  if (busy()) return;
  const link_settings& link = ws_.link;
  // The serial device list is looked up only when no device is set in the link settings.
  const QString device =
      device_for_port(link.port, link.device.isEmpty() ? serial_devices() : QStringList{}, link.device);
  exchange_->set_target(device, link.baud);
  // What is shown when the exchange ends replaces the controls, so they wait too.
  for (QWidget* w : std::initializer_list<QWidget*>{ui_.tabs, ui_.read, ui_.send, ui_.open, ui_.save})
    w->setEnabled(false);
  setCursor(Qt::WaitCursor);
  ui_.progress->setValue(0);
  // The progress bar is shown only for a read and starts at 0.
  ui_.progress->setVisible(reading);
  // A read starts from what is shown, so values the scanner does not report keep the shown ones. A
  // send sends exactly this snapshot.
  const scanner_settings current = settings();
  if (reading) exchange_->read(current);
  else exchange_->send(current);
}

// Connected to wide_exchange::finished, this undoes everything start disabled, whether the
// exchange succeeded or not.
void close_call_window::finished() {
  // After a read: what the scanner answered over what was shown; after a
  // send: the tidied values that went out.
  show_settings(exchange_->settings());
  ui_.progress->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{ui_.tabs, ui_.read, ui_.send, ui_.open, ui_.save})
    w->setEnabled(true);
  unsetCursor();
  // A connection failure has had its own message; refused commands and values not kept are named here.
  if (!exchange_->rejected().isEmpty() || !exchange_->not_kept().isEmpty()) ws_.dialogs().message(ui_.status->text());
}

void close_call_window::open_file() {
  // An empty path means the dialog was cancelled, and the window is left as it was.
  const QString path = settings_file_name(ws_.dialogs().open_file(QStringLiteral("Open"), ws_.data_dir, file_filter));
  if (path.isEmpty()) return;
  // The file is loaded over the shown values rather than over defaults.
  scanner_settings s = settings();
  if (const auto loaded = load_settings_file(path, s); !loaded.ok()) {
    ws_.dialogs().message(QStringLiteral("Cannot open ") + loaded.message());
    return;
  }
  show_settings(s);
}

void close_call_window::save_file() {
  const QString path =
      settings_file_name(ws_.dialogs().save_file(QStringLiteral("Save"), ws_.data_dir, QString(), file_filter));
  if (path.isEmpty()) return;
  // The saved values are the current snapshot from settings(), hidden controls included.
  if (const auto saved = save_settings_file(path, settings()); !saved.ok())
    ws_.dialogs().message(QStringLiteral("Cannot save ") + saved.message());
}

void close_call_window::update_firmware_notice() {
  // The caption and the value share one decision, so they always show or hide together. The text
  // is set even while hidden.
  const bool shown = firmware_notice_shown(read_setting(ws_.settings(), u"firmwarelatest"), ui_.firmware->text());
  ui_.latest_firmware->setText(read_setting(ws_.settings(), u"firmwarelatest"));
  ui_.latest_firmware_caption->setVisible(shown);
  ui_.latest_firmware->setVisible(shown);
}

void close_call_window::showEvent(QShowEvent* event) {
  // The latest-firmware setting can change while the window is hidden, so the notice is checked
  // again each time the window is shown.
  update_firmware_notice();
  QWidget::showEvent(event);
}

bool close_call_window::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == ui_.att_heading || watched == ui_.data_skip_heading) {
      // A double-click on a heading only ever checks the boxes in that column, never unchecks
      // them. Returning true consumes the event.
      for (const range_row& r : ui_.ranges) (watched == ui_.att_heading ? r.att : r.data_skip)->setChecked(true);
      return true;
    }
  }
  // A mouse button release on either latest-firmware label opens firmware_page and consumes the
  // event.
  if (event->type() == QEvent::MouseButtonRelease &&
      (watched == ui_.latest_firmware_caption || watched == ui_.latest_firmware)) {
    QDesktopServices::openUrl(QUrl(firmware_page));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kav
