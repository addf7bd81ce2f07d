#pragma once
// The edit box that opens over one cell of a channel table (frequency or
// trunk ID, name or comment, tone). It takes only the keys its kind allows;
// Enter commits, Esc cancels.
#include <QLineEdit>

#include "model/channel_table_rules.h"

class QCompleter;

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

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  edit_box box_ = edit_box::frequency;
  table_mode mode_ = table_mode::conventional;
  QCompleter* completer_ = nullptr;
};

}  // namespace kav
