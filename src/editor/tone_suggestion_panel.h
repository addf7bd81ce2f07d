// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel beside the table that suggests tones and DCS codes for the text
// typed into a CTCSS/DCS cell; clicking one writes it into the selected cells.
#include <QFrame>
#include <array>

#include "model/rules/channel_entry_rules.h"

class QPushButton;

namespace kav {

class tone_suggestion_panel : public QFrame {
  Q_OBJECT
 public:
  explicit tone_suggestion_panel(QWidget* parent = nullptr);

  // Shows the suggestions for a typed text (labels below a table keep their text).
  void suggest(const QString& typed);
  QStringList labels() const;  // five tones, then three codes
  void click(int label);

 signals:
  void picked(const QString& value);

 private:
  tone_suggestions shown_;
  std::array<QPushButton*, 8> buttons_{};
};

}  // namespace kav
