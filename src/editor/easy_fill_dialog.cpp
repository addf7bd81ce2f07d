// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/easy_fill_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "editor/tool_widgets.h"

namespace kav {
namespace {

// Creates a list with the given entries, owned by parent.
QComboBox* list_of(const QStringList& items, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->addItems(items);
  return box;
}

const QStringList off_on{QStringLiteral("Off"), QStringLiteral("On")};

}  // namespace

// from and to prefill the range boxes, channel_count is what the Default button restores as the
// upper end, and apply is called on each Apply and Ok.
easy_fill_dialog::easy_fill_dialog(const QString& model_name, int from, int to, int channel_count, apply_fill apply,
                                   QWidget* parent)
    : QDialog(parent), apply_(std::move(apply)) {
  setWindowTitle(QStringLiteral("Easy Fill ") + model_name);
  setModal(true);
  // Frequencies take digits, "-" and "."; the tag the printable characters but " & < > @ [ \ ] ^ ` { | }.
  auto* number_keys = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), this);
  auto* tag_keys = new QRegularExpressionValidator(
      QRegularExpression(
          QStringLiteral("[\\x20\\x21\\x23-\\x25\\x27-\\x3b\\x3d\\x3f\\x41-\\x5a\\x5f\\x61-\\x7a\\x7e]*")),
      this);

  // The range boxes have no validator; their text goes to the caller as typed.
  from_ = new QLineEdit(QString::number(from), this);
  to_ = new QLineEdit(QString::number(to), this);
  default_button_ = new QPushButton(QStringLiteral("Default"), this);
  // Default resets the range to the whole group, e.g. channel_count 50 gives 1 to 50.
  connect(default_button_, &QPushButton::clicked, this, [this, channel_count] {
    from_->setText(QStringLiteral("1"));
    to_->setText(QString::number(channel_count));
  });
  auto* range = new QGroupBox(QStringLiteral("Select Channel Range:"), this);
  auto* range_layout = new QHBoxLayout(range);
  range_layout->addWidget(new QLabel(QStringLiteral("From channel:"), this));
  range_layout->addWidget(from_);
  range_layout->addWidget(new QLabel(QStringLiteral("To channel:"), this));
  range_layout->addWidget(to_);
  range_layout->addWidget(default_button_);

  use_frequency_ = new QCheckBox(QStringLiteral("Frequency:"), this);
  // The validator limits typing in Start to digits, the point and the minus sign.
  start_ = new QLineEdit(QStringLiteral("0400.0000"), this);
  start_->setValidator(number_keys);
  step_ = list_of(easy_fill_steps(), this);
  // The step list is editable so any step in kHz can be typed; choices() reads its text, not its
  // index.
  step_->setEditable(true);
  step_->setCurrentText(QStringLiteral("10.0"));
  step_->lineEdit()->setValidator(number_keys);
  use_stop_ = new QCheckBox(QStringLiteral("Stop at:"), this);
  stop_ = new QLineEdit(this);
  stop_->setValidator(number_keys);
  use_tag_ = new QCheckBox(QStringLiteral("Tag:"), this);
  tag_ = new QLineEdit(this);
  // The tag holds at most 17 characters.
  tag_->setMaxLength(17);
  tag_->setValidator(tag_keys);
  tag_series_ = new QCheckBox(QStringLiteral("Fill Series"), this);
  use_lockout_ = new QCheckBox(QStringLiteral("Lockout:"), this);
  lockout_ = list_of(off_on, this);
  use_tone_ = new QCheckBox(QStringLiteral("PL/DPL:"), this);
  tone_ = list_of(easy_fill_tones(), this);
  tone_increase_ = new QCheckBox(QStringLiteral("Auto-Increase"), this);
  tone_increase_->setToolTip(QStringLiteral("Auto Increase Tone Setting"));
  use_tone_lockout_ = new QCheckBox(QStringLiteral("T.Lockout:"), this);
  tone_lockout_ = list_of(off_on, this);
  use_att_ = new QCheckBox(QStringLiteral("Att:"), this);
  att_ = list_of(off_on, this);
  use_mode_ = new QCheckBox(QStringLiteral("Mode:"), this);
  mode_ = list_of({"Auto", "FM", "AM", "NFM"}, this);
  use_step_ = new QCheckBox(QStringLiteral("Step:"), this);
  channel_step_ =
      list_of({"Auto", "5.0", "6.25", "7.5", "10.0", "12.5", "15.0", "20.0", "25.0", "50.0", "100.0"}, this);
  use_alert_ = new QCheckBox(QStringLiteral("Alert:"), this);
  alert_ = list_of(off_on, this);

  auto* fill = new QGroupBox(QStringLiteral("Fill Range With:"), this);
  auto* grid = new QGridLayout(fill);
  grid->addWidget(use_frequency_, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Start:"), this), 0, 1);
  grid->addWidget(start_, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("MHz  Step:"), this), 0, 3);
  grid->addWidget(step_, 0, 4);
  grid->addWidget(new QLabel(QStringLiteral("kHz"), this), 0, 5);
  grid->addWidget(use_stop_, 1, 1);
  grid->addWidget(stop_, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("MHz"), this), 1, 3);
  grid->addWidget(use_tag_, 2, 0);
  grid->addWidget(tag_, 2, 1, 1, 2);
  grid->addWidget(tag_series_, 2, 3);
  grid->addWidget(use_lockout_, 3, 0);
  grid->addWidget(lockout_, 3, 1);
  grid->addWidget(use_tone_, 4, 0);
  grid->addWidget(tone_, 4, 1);
  grid->addWidget(tone_increase_, 4, 2);
  grid->addWidget(use_tone_lockout_, 5, 0);
  grid->addWidget(tone_lockout_, 5, 1);
  grid->addWidget(use_att_, 6, 0);
  grid->addWidget(att_, 6, 1);
  grid->addWidget(use_mode_, 7, 0);
  grid->addWidget(mode_, 7, 1);
  grid->addWidget(use_step_, 8, 0);
  grid->addWidget(channel_step_, 8, 1);
  grid->addWidget(use_alert_, 9, 0);
  grid->addWidget(alert_, 9, 1);
  // Step and Alert are not offered in this build.
  for (QWidget* w : std::initializer_list<QWidget*>{use_step_, channel_step_, use_alert_, alert_}) w->hide();

  auto* help =
      new QLabel(QStringLiteral("Example: Start = 88.00 and step = 100 kHz will fill the bank with 88.00 - 88.10 - "
                                "88.20 - 88.30 etc."),
                 this);
  help->setWordWrap(true);
  auto* info =
      new QLabel(QStringLiteral(" With Easy Fill you can setup a bank with ascending frequencies. Enter a start "
                                "frequency and a step and KAV will calculate all remaining frequencies."),
                 this);
  info->setWordWrap(true);

  apply_button_ = new QPushButton(QStringLiteral("Apply"), this);
  ok_button_ = new QPushButton(QStringLiteral("Ok"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  // Apply starts disabled; the step preset above was set before the change signals are connected,
  // so it does not enable Apply.
  apply_button_->setEnabled(false);
  connect(apply_button_, &QPushButton::clicked, this, &easy_fill_dialog::apply);
  connect(ok_button_, &QPushButton::clicked, this, [this] {
    // Unlike the Apply button, Ok always hands the choices over, even when nothing changed since
    // the last apply.
    this->apply();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  const auto changed = [this] { apply_button_->setEnabled(true); };
  // findChildren runs once every box exists, so every checkbox and list, hidden ones included,
  // enables Apply on change; typing in the editable step list counts too, while the plain line
  // edits are not connected.
  for (QCheckBox* b : findChildren<QCheckBox*>()) connect(b, &QCheckBox::toggled, this, changed);
  for (QComboBox* b : findChildren<QComboBox*>()) connect(b, &QComboBox::currentTextChanged, this, changed);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(apply_button_);
  buttons->addWidget(ok_button_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(range);
  layout->addWidget(fill);
  layout->addWidget(help);
  layout->addWidget(info);
  layout->addLayout(buttons);
  drop_enter(this);
}

// Copies each widget into an easy_fill as raw text or a bool; no parsing or range check happens
// here.
easy_fill easy_fill_dialog::choices() const {
  easy_fill f;
  f.from = from_->text();
  f.to = to_->text();
  f.use_frequency = use_frequency_->isChecked();
  f.start = start_->text();
  f.step = step_->currentText();
  f.use_stop = use_stop_->isChecked();
  f.stop = stop_->text();
  f.use_tag = use_tag_->isChecked();
  f.tag = tag_->text();
  f.tag_series = tag_series_->isChecked();
  f.use_lockout = use_lockout_->isChecked();
  // The Off/On lists become bools by index, 1 meaning On.
  f.lockout = lockout_->currentIndex() == 1;
  f.use_tone = use_tone_->isChecked();
  f.tone = tone_->currentText();
  f.tone_increase = tone_increase_->isChecked();
  f.use_tone_lockout = use_tone_lockout_->isChecked();
  f.tone_lockout = tone_lockout_->currentIndex() == 1;
  f.use_att = use_att_->isChecked();
  f.att = att_->currentIndex() == 1;
  f.use_mode = use_mode_->isChecked();
  f.mode = mode_->currentText();
  f.use_step = use_step_->isChecked();
  f.channel_step = channel_step_->currentText();
  f.use_alert = use_alert_->isChecked();
  f.alert = alert_->currentIndex() == 1;
  return f;
}

void easy_fill_dialog::apply() {
  // The caller returns the values it settled on; they replace the range, start, stop, tag and step
  // texts, so the next Apply starts from them.
  const easy_fill_shown s = apply_(choices());
  from_->setText(QString::number(s.from));
  to_->setText(QString::number(s.to));
  start_->setText(s.start);
  stop_->setText(s.stop);
  tag_->setText(s.tag);
  // Blocked so setting the step text emits no currentTextChanged, which would re-enable Apply just
  // before it is disabled below.
  const QSignalBlocker quiet(step_);
  step_->setCurrentText(s.step);
  apply_button_->setEnabled(false);
}

}  // namespace kav
