// SPDX-License-Identifier: GPL-3.0-or-later
#include "io_ui/fcclook.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "io/fcc_lookup.h"
#include "model/settings/settings_store.h"

namespace kav {

// The Qt::Window flag makes the lookup a top-level window even when it has a parent.
fcclook::fcclook(settings_store& store, QWidget* parent) : QWidget(parent, Qt::Window), store_(store) {
  setWindowTitle(QStringLiteral("FCC lookup"));
  state_ = new QComboBox(this);
  state_->addItems(fcc_states());
  // The state list position is restored from the "fccstate" setting, which closeEvent stores as an
  // index. The given text is used when nothing is stored yet.
  state_->setCurrentIndex(fcc_state_position(store_.get(QStringLiteral("fccstate"), QStringLiteral("1x"))));
  frequency_ = new QLineEdit(this);
  go_ = new QPushButton(QStringLiteral("Go"), this);
  address_ = new QLabel(this);
  address_->hide();

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("State:"), state_);
  form->addRow(QStringLiteral("Frequency:"), frequency_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(go_, 0, Qt::AlignRight);
  layout->addWidget(address_);

  connect(go_, &QPushButton::clicked, this, &fcclook::go);
  connect(frequency_, &QLineEdit::returnPressed, this, &fcclook::go);
}

void fcclook::look_up(const QString& frequency) {
  frequency_->setText(frequency);
  show();
  raise();
  activateWindow();
  go();
}

// fcc_lookup_url returns an empty URL when no address can be built, and then nothing is opened.
// The hidden label also keeps the previous address. open_ is open_in_browser unless set_url_opener
// replaced it.
void fcclook::go() {
  const QUrl url = fcc_lookup_url(state_->currentText(), frequency_->text());
  if (url.isEmpty()) return;
  address_->setText(url.toString());
  open_(url);
}

// Only the state list's index is stored, not the frequency, so the next window opens on the same
// state with an empty frequency box.
void fcclook::closeEvent(QCloseEvent* event) {
  store_.put(QStringLiteral("fccstate"), QString::number(state_->currentIndex()));
  event->accept();
}

void fcclook::paintEvent(QPaintEvent*) {
  // The lower 30 % fades from white to light cyan.
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // For example, a height of 200 gives top = 140, so the gradient fills rows 140 to 200 and
  // everything above them stays plain white.
  const int top = height() * 7 / 10;
  QLinearGradient fade(0, top, 0, height());
  fade.setColorAt(0, Qt::white);
  fade.setColorAt(1, QColor(224, 255, 255));
  p.fillRect(QRect(0, top, width(), height() - top), fade);
}

}  // namespace kav
