// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edit box that opens over one cell of a channel table (frequency or
// trunk ID, name or comment, tone). It takes only the keys its kind allows;
// Enter commits, Esc cancels, Tab and Shift+Tab leave it for the next or
// previous cell. Given a list, each key completes the text from it.
#include <QLineEdit>

#include "model/rules/channel_table_rules.h"

namespace kav {

class cell_edit_box : public QLineEdit {
  Q_OBJECT
 public:
  explicit cell_edit_box(QWidget* parent = nullptr);

  // Opens for a cell: kind of box, layout, longest text, completion list (tone box).
  void open(edit_box box, table_mode mode, int max_length, const QString& text, const QRect& geometry,
            const QStringList& completion = {});
  edit_box box() const { return box_; }
  bool is_open() const { return isVisible(); }

 signals:
  void committed();
  void cancelled();
  void tabbed(bool forward);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The typed key replaces the selection; the first list entry that begins
  // with the result completes it, else the text stays as it was.
  void complete_with(QChar key);

  edit_box box_ = edit_box::frequency;
  table_mode mode_ = table_mode::conventional;
  QStringList completion_;
};

}  // namespace kav
