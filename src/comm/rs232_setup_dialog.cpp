// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/rs232_setup_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "link/detection.h"
#include "model/screen_rules/frame_rules.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {
namespace {

// show_settings selects this speed whenever the stored speed is not one of the entries built from
// line_speeds.
constexpr int fallback_speed = 57600;  // shown for a speed the list lacks

// These lines are joined with newlines into the instructions label, which stays hidden until a
// detection reports that no scanner was found.
const char* const instruction_lines[] = {
    "How to Check Scanner Communication Settings:",
    "- Switch On Scanner",
    "- Press MENU",
    "- Scroll to SETTINGS",
    "- Press E",
    "- Scroll to PC CONTROL",
    "- Press E",
    "- Select 57600 bps or 115200 bps",
    "- Press E",
    "- Press MENU triwe to leave menu",
    "- Press software AUTODETECT button",
};

// Entry i of the result is the device of port number i + 1, the same order the device list and the
// detector use.
QStringList paths_of(const std::vector<serial_device_info>& devices) {
  QStringList paths;
  for (const serial_device_info& d : devices) paths.append(d.path);
  return paths;
}

}  // namespace

// Every widget must exist before the last two calls, because show_settings ends in port_chosen,
// which touches ok_ and fixed_name_.
rs232_setup_dialog::rs232_setup_dialog(workspace& ws, scanner_port& port, const link_timing& timing,
                                       std::vector<serial_device_info> devices, QWidget* parent)
    : QDialog(parent), ws_(ws), port_(port), timing_(timing), devices_(std::move(devices)) {
  setWindowTitle(QStringLiteral("RS232C setup:"));
  setModal(true);

  auto* comport = new QGroupBox(QStringLiteral("Comport:"), this);
  auto* port_grid = new QGridLayout(comport);
  port_group_ = new QButtonGroup(this);
  // A button's group id equals its port number, so checkedId() gives the port directly. The grid
  // fills four rows per column: com6 goes to row 1, column 1.
  for (int n = 1; n <= option_ports; ++n) {
    auto* b = new QRadioButton(QStringLiteral("com%1").arg(n), comport);
    ports_[std::size_t(n - 1)] = b;
    port_group_->addButton(b, n);
    port_grid->addWidget(b, (n - 1) % 4, (n - 1) / 4);
  }
  other_ = new QRadioButton(QStringLiteral("other:"), comport);
  // Id 0 marks "other:"; checkedId() gives -1 only while no option is checked.
  port_group_->addButton(other_, 0);
  other_box_ = new QLineEdit(comport);
  // A port number, or the path of a device the port numbers do not reach
  // (a pseudo-terminal, an adapter's /dev/serial/by-id name).
  other_box_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"(\d{0,3}|/\S*)")), other_box_));
  other_box_->setToolTip(QStringLiteral("enter comport number 9 - 19, or a device such as /dev/pts/3"));
  // The box is made wide enough for a typical adapter name, plus a small margin.
  other_box_->setMinimumWidth(other_box_->fontMetrics().horizontalAdvance(QStringLiteral("/dev/ttyUSB10")) + 12);
  // eventFilter swallows Return and Enter typed here.
  other_box_->installEventFilter(this);
  auto* other_row = new QHBoxLayout;
  other_row->addWidget(other_);
  other_row->addWidget(other_box_);
  other_row->addStretch();
  port_grid->addLayout(other_row, 4, 0, 1, 2);
  // idToggled also fires for the button being unchecked; only the newly checked one calls
  // port_chosen, so it runs once per change.
  connect(port_group_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) port_chosen();
  });
  // textEdited fires only for the user's typing, not for setText in show_settings, which calls
  // port_chosen itself.
  connect(other_box_, &QLineEdit::textEdited, this, [this] { port_chosen(); });

  auto* baud_box = new QGroupBox(this);
  auto* baud_row = new QHBoxLayout(baud_box);
  speeds_ = new QComboBox(baud_box);
  // Each entry carries its speed as data, which findData and chosen_baud read.
  for (int s : line_speeds) speeds_->addItem(QString::number(s), s);
  baud_row->addWidget(new QLabel(QStringLiteral("Baudrate:"), baud_box));
  baud_row->addWidget(speeds_);
  baud_row->addStretch();

  auto* device_box = new QGroupBox(QStringLiteral("Serial devices of this computer:"), this);
  auto* device_layout = new QVBoxLayout(device_box);
  device_list_ = new QTreeWidget(device_box);
  device_list_->setHeaderLabels({QStringLiteral("Port"), QStringLiteral("Device"), QStringLiteral("Description"),
                                 QStringLiteral("Maker"), QStringLiteral("Serial number"),
                                 QStringLiteral("Fixed name")});
  device_list_->setRootIsDecorated(false);
  device_list_->setToolTip(QStringLiteral("Port numbers follow this order; click a device to choose its port"));
  for (std::size_t i = 0; i < devices_.size(); ++i) {
    const serial_device_info& d = devices_[i];
    const int number = int(i) + 1;
    auto* item =
        new QTreeWidgetItem(device_list_, {number <= max_port_number ? QString::number(number) : QString(), d.path,
                                           d.description, d.manufacturer, d.serial_number, d.fixed_name});
    // Devices past max_port_number get a blank port column and data 0, and the click handler
    // ignores them.
    item->setData(0, Qt::UserRole, number <= max_port_number ? number : 0);
  }
  device_list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(device_list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    const int number = item->data(0, Qt::UserRole).toInt();
    // A click selects that port with an empty device and keeps the current speed.
    if (number > 0) show_settings(number, chosen_baud(), {});
  });
  fixed_name_ = new QCheckBox(
      QStringLiteral("Keep to this device by its fixed name when adapters are plugged in another order"), device_box);
  device_layout->addWidget(device_list_);
  device_layout->addWidget(fixed_name_);

  instructions_ = new QLabel(this);
  QStringList lines;
  for (const char* line : instruction_lines) lines.append(QString::fromLatin1(line));
  instructions_->setText(lines.join(u'\n'));
  instructions_->hide();

  ok_ = new QPushButton(QStringLiteral("Ok"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  device_manager_ = new QPushButton(QStringLiteral("Open DeviceManager"), this);
  detect_ = new QPushButton(QStringLiteral("AutoDetect Scanner"), this);
  // As the default button, Ok would take Enter from any child, which is why eventFilter stops it
  // in the "other:" box.
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &rs232_setup_dialog::save);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(detect_, &QPushButton::clicked, this, &rs232_setup_dialog::detect);
  // There is no device manager here: the folder of the stable device names comes closest.
  connect(device_manager_, &QPushButton::clicked, this, [] {
    const QString folder = QFileInfo::exists(QStringLiteral("/dev/serial/by-id")) ? QStringLiteral("/dev/serial/by-id")
                                                                                  : QStringLiteral("/dev");
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
  });
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {ok_, cancel_, device_manager_, detect_}) buttons->addWidget(b);
  buttons->addStretch();

  auto* left = new QVBoxLayout;
  left->addWidget(comport);
  left->addWidget(baud_box);
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(device_box);
  layout->addWidget(instructions_);

  // The scan colours the buttons before the stored settings choose one.
  scan_ports();
  show_settings(ws_.link.port, ws_.link.baud, ws_.link.device);
}

// detector_ is set only while a detection runs, since detection_over releases it; only then is the
// port closed here.
rs232_setup_dialog::~rs232_setup_dialog() {
  if (detector_) port_.close();
}

bool rs232_setup_dialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == other_box_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning true consumes the key, so a half-typed number or path is not saved through the
    // default Ok button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void rs232_setup_dialog::scan_ports() {
  // The scan yields one flag per port, where index n - 1 stands for port n; only the first
  // option_ports flags are read.
  const std::vector<bool> available = scanner_detector(port_, timing_, paths_of(devices_)).scan();
  for (int n = 1; n <= option_ports; ++n) {
    QRadioButton* b = port_button(n);
    QPalette p = b->palette();
    p.setColor(QPalette::WindowText, available[std::size_t(n - 1)] ? Qt::blue : Qt::red);
    b->setPalette(p);
    b->setToolTip(QStringLiteral("Blue=Port Available  Red=Port Not Available"));
  }
}

void rs232_setup_dialog::show_settings(int port, int baud, const QString& device) {
  // A device kept by its fixed name shows as the port it has now.
  bool fixed = false, listed = false;
  if (!device.isEmpty()) {
    for (std::size_t i = 0; i < devices_.size() && int(i) < max_port_number; ++i) {
      if (devices_[i].path == device || devices_[i].fixed_name == device) {
        port = int(i) + 1;
        fixed = !devices_[i].fixed_name.isEmpty();
        listed = true;
      }
    }
  }
  // A device set by hand (a pseudo-terminal, say) is not among those listed: "other:" shows it.
  if (!device.isEmpty() && !listed) {
    other_->setChecked(true);
    other_box_->setText(device);
  } else if (port >= 1 && port <= option_ports) {
    port_button(port)->setChecked(true);
    other_box_->clear();
  } else {
    other_->setChecked(true);
    other_box_->setText(QString::number(port));
  }
  const int shown = speeds_->findData(baud);
  speeds_->setCurrentIndex(shown >= 0 ? shown : speeds_->findData(fallback_speed));
  port_chosen();
  // This runs after port_chosen, which may have disabled and unchecked the box; it is ticked only
  // if the device has a fixed name and the box is enabled.
  fixed_name_->setChecked(fixed && fixed_name_->isEnabled());
}

QString rs232_setup_dialog::fixed_name_of(int port) const {
  // Port numbers start at 1, so port 0 or one past the list yields an empty name.
  return port >= 1 && std::size_t(port) <= devices_.size() ? devices_[std::size_t(port - 1)].fixed_name : QString();
}

void rs232_setup_dialog::port_chosen() {
  // Ok needs a checked option and no running detection.
  ok_->setEnabled(port_group_->checkedButton() != nullptr && !detecting());
  const QString fixed = fixed_name_of(chosen_port());
  // The box can be ticked only when the chosen port's device has a fixed name, which its tooltip
  // then shows.
  fixed_name_->setEnabled(!fixed.isEmpty());
  fixed_name_->setToolTip(fixed);
  if (fixed.isEmpty()) fixed_name_->setChecked(false);
}

// "com3" gives 3 and no option gives 0. With "other:" checked, "/dev/pts/3" gives 0, "25" is
// clamped to max_port_number, and an empty box gives toInt 0, clamped to 1.
int rs232_setup_dialog::chosen_port() const {
  const int id = port_group_->checkedId();
  if (id > 0) return id;
  if (id < 0 || !typed_device().isEmpty()) return 0;
  return std::clamp(other_box_->text().toInt(), 1, max_port_number);
}

QString rs232_setup_dialog::typed_device() const {
  const QString text = other_box_->text().trimmed();
  // A path needs a leading slash; a number in the box yields an empty string here.
  return other_->isChecked() && text.startsWith(u'/') ? text : QString();
}

int rs232_setup_dialog::chosen_baud() const { return speeds_->currentData().toInt(); }

void rs232_setup_dialog::save() {
  link_settings s = ws_.link;
  const QString typed = typed_device();
  // Typing "/dev/pts/3" leaves s.port as stored and sets s.device to the path. Choosing com2 with
  // the fixed-name box ticked stores port 2 and that device's fixed name.
  if (typed.isEmpty()) s.port = chosen_port();  // a device path keeps the port number for when it is cleared
  s.baud = chosen_baud();
  s.usbc = 0;
  s.device = !typed.isEmpty() ? typed : fixed_name_->isChecked() ? fixed_name_of(s.port) : QString();
  // ws_.link takes the new values before the file is written, and keeps them if the write fails.
  ws_.link = s;
  const QString path = ws_.paths().file(QStringLiteral("com246.ini"));
  if (!s.write(path).ok()) {
    ws_.dialogs().message(QStringLiteral("Cannot write %1").arg(path), product::label);
    // On a failed write the dialog stays open, so the user can retry or cancel.
    return;
  }
  accept();
}

void rs232_setup_dialog::detect() {
  // The early return keeps a second click from starting a second detection.
  if (detector_) return;
  scan_ports();
  detector_ = std::make_unique<scanner_detector>(port_, timing_, paths_of(devices_),
                                                 QStringList{typed_device(), ws_.link.device});
  // Every button is disabled, Ok included, until detection_over; the override cursor is also
  // restored only there.
  for (QPushButton* b : {ok_, cancel_, device_manager_, detect_}) b->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  connect(detector_.get(), &scanner_detector::detected, this, [this](int port, int baud, const QString& text) {
    // A port above 0 means a numbered port was found; port 0 means a device path, which then
    // becomes ws_.link.device while the stored port number stays.
    if (port > 0) ws_.link.port = port;
    ws_.link.baud = baud;
    ws_.link.device = port > 0 ? QString() : detector_->found_device();
    // detection_over comes before show_settings, so port_chosen there already sees detecting() as
    // false and can enable Ok.
    detection_over();
    show_settings(ws_.link.port, baud, ws_.link.device);
    ws_.dialogs().message(text, product::label);
  });
  connect(detector_.get(), &scanner_detector::not_detected, this, [this](const QString& text) {
    detection_over();
    instructions_->show();
    adjustSize();
    ws_.dialogs().message(text, product::label);
  });
  detector_->detect(ws_.paths().file(QStringLiteral("comdetect.txt")), product::label);
}

void rs232_setup_dialog::detection_over() {
  QApplication::restoreOverrideCursor();
  // The detector is still on the stack of the signal that reports it.
  detector_.release()->deleteLater();
  // Ok is left out here; the port_chosen call below enables it, because detector_ is already empty
  // at that point.
  for (QPushButton* b : {cancel_, device_manager_, detect_}) b->setEnabled(true);
  port_chosen();
}

}  // namespace kav
