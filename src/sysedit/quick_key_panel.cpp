// SPDX-License-Identifier: GPL-3.0-or-later
#include "sysedit/quick_key_panel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kav {
namespace {

// Marks the chosen key with a 2px black border and every other key with a 1px grey one; the
// minimum sizes stop the style sheet from shrinking the 24px-wide buttons below 18px.
QString colour_style(const rgb& c, bool border) {
  return QStringLiteral("background-color: rgb(%1,%2,%3); border: %4; min-width: 18px; min-height: 18px;")
      .arg(c.r)
      .arg(c.g)
      .arg(c.b)
      .arg(border ? QStringLiteral("2px solid black") : QStringLiteral("1px solid gray"));
}

QLabel* legend(const QString& text, const rgb& c, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3); padding: 1px 4px;").arg(c.r).arg(c.g).arg(c.b));
  return l;
}

}  // namespace

// Ten buttons are made so that buttons_ can be indexed directly by key 0..9. Only keys 1..9 are
// laid out.
quick_key_panel::quick_key_panel(QWidget* parent)
    : QFrame(parent), list_(new QListWidget(this)), list_timer_(new QTimer(this)) {
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  auto* keys = new QHBoxLayout;
  keys->setSpacing(2);
  for (int k = 0; k < 10; ++k) {
    buttons_[k] = new QPushButton(QString::number(k), this);
    buttons_[k]->setToolTip(QStringLiteral("Click To see Systems / Double Click To Select"));
    buttons_[k]->installEventFilter(this);
    buttons_[k]->setFixedWidth(24);
    if (k > 0) keys->addWidget(buttons_[k]);
    // Clicking, like hovering in eventFilter, restarts the one 500 ms single-shot timer. When the
    // pointer crosses several keys quickly, only the last one reaches key_pointed.
    connect(buttons_[k], &QPushButton::clicked, this, [this, k] {
      pointed_ = k;
      list_timer_->start();
    });
  }
  // Button 0 is still styled by show_usage and watched by the filter, but it is hidden and has no
  // place in the layout.
  buttons_[0]->hide();  // quick key 0 is not offered
  keys->addStretch(1);
  layout->addLayout(keys);
  auto* legends = new QVBoxLayout;
  legends->setSpacing(1);
  // The legend colours are those that show_usage gives to keys with 0, 1 and 2 users.
  legends->addWidget(legend(QStringLiteral("Qkey Free"), quick_key_colour(0), this));
  legends->addWidget(legend(QStringLiteral("Qkey Used by Single System"), quick_key_colour(1), this));
  legends->addWidget(legend(QStringLiteral("Qkey Used by Multiple Systems"), quick_key_colour(2), this));
  layout->addLayout(legends);
  // Sorting keeps the list alphabetical whatever order set_list receives the names in.
  list_->setSortingEnabled(true);
  list_->setToolTip(QStringLiteral("Systemlist, click Qkeynumber to see list of systems"));
  list_->setMaximumHeight(120);
  layout->addWidget(list_);
  list_timer_->setSingleShot(true);
  list_timer_->setInterval(500);
  connect(list_timer_, &QTimer::timeout, this, [this] {
    // pointed_ starts at -1, so this guard only matters if the timer fires before any key has been
    // pointed at.
    if (pointed_ >= 0) emit key_pointed(pointed_);
  });
}

void quick_key_panel::show_usage(const std::array<int, 10>& users, int chosen_key) {
  // With chosen_key -1 no button gets the border; users[k] picks the colour of key k.
  for (int k = 0; k < 10; ++k) buttons_[k]->setStyleSheet(colour_style(quick_key_colour(users[k]), k == chosen_key));
}

void quick_key_panel::set_list(const QStringList& systems) {
  list_->clear();
  list_->addItems(systems);
}

bool quick_key_panel::eventFilter(QObject* watched, QEvent* event) {
  for (int k = 0; k < 10; ++k) {
    if (watched != buttons_[k]) continue;
    if (event->type() == QEvent::Enter) {
      pointed_ = k;
      list_timer_->start();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
      emit key_chosen(k);
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace kav
