// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace kav {
namespace {

// The small blue marker in front of each hint.
class marker : public QWidget {
 public:
  explicit marker(QWidget* parent) : QWidget(parent) { setFixedSize(14, 14); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 200));
    p.drawEllipse(QRectF(3, 3, 8, 8));
  }
};

}  // namespace

const QStringList& start_page::hints() {
  static const QStringList texts = {
      QStringLiteral("Click System Folder icon to setup System parameters."),
      QStringLiteral("Click Group icon to program frequencies or Trunk id's."),
      QStringLiteral("Systems are stored in individual files. "),
      QStringLiteral("Systems can be combined into 'profiles', when you open a profile all systems stored in that "
                     "profile are automatically loaded."),
      QStringLiteral("Click QuickKey Overview button to see your QuickView configuration. You can use 'drag and "
                     "drop' to move systems or groups into other QuickKeys."),
      QStringLiteral("Use QuickSave to store all your systems."),
      QStringLiteral("In SystemBrowser use right mouse click for the SystemBrowser Menu."),
  };
  return texts;
}

start_page::start_page(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(40, 60, 40, 20);
  layout->setSpacing(14);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  for (const QString& hint : hints()) {
    auto* row = new QHBoxLayout;
    row->addWidget(new marker(this), 0, Qt::AlignTop);
    auto* label = new QLabel(hint, this);
    label->setWordWrap(true);
    label->setPalette(pal);
    row->addWidget(label, 1);
    layout->addLayout(row);
  }
  layout->addStretch();
}

void start_page::paintEvent(QPaintEvent*) {
  // Painted afresh on every show and resize, so the band follows the size.
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const int band = height() * 30 / 100;
  QLinearGradient gradient(0, 0, 0, band);
  gradient.setColorAt(0, QColor(217, 255, 255));
  gradient.setColorAt(1, Qt::white);
  p.fillRect(QRect(0, 0, width(), band), gradient);
}

}  // namespace kav
