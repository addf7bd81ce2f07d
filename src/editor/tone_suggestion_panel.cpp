// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tone_suggestion_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

tone_suggestion_panel::tone_suggestion_panel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(1);
  layout->addWidget(new QLabel(tr("CTCSS:"), this));
  // Indexes 0..4 hold the five tones and 5..7 the three codes, with the "DCS:" label placed before
  // index 5; suggest and labels use the same order.
  for (int i = 0; i < 8; ++i) {
    if (i == 5) layout->addWidget(new QLabel(tr("DCS:"), this));
    buttons_[i] = new QPushButton(this);
    buttons_[i]->setFlat(true);
    buttons_[i]->setMinimumWidth(60);
    layout->addWidget(buttons_[i]);
    connect(buttons_[i], &QPushButton::clicked, this, [this, i] {
      // An empty button emits nothing, so clicking a slot with no suggestion has no effect.
      if (!buttons_[i]->text().isEmpty()) emit picked(buttons_[i]->text());
    });
  }
  layout->addStretch(1);
}

void tone_suggestion_panel::suggest(const QString& typed) {
  // The previous suggestions go back into suggest_tones along with the typed text, and its result
  // replaces them.
  shown_ = suggest_tones(typed, shown_);
  for (int i = 0; i < 5; ++i) buttons_[i]->setText(shown_.tones[i]);
  for (int i = 0; i < 3; ++i) buttons_[5 + i]->setText(shown_.codes[i]);
  show();
}

QStringList tone_suggestion_panel::labels() const {
  QStringList out;
  for (auto* b : buttons_) out.append(b->text());
  return out;
}

void tone_suggestion_panel::click(int label) {
  // Indexes outside 0..7 are ignored.
  if (label >= 0 && label < 8) buttons_[label]->click();
}

}  // namespace kav
