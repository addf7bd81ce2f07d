#include "editor/cell_edit_box.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QStringListModel>

namespace kav {

cell_edit_box::cell_edit_box(QWidget* parent) : QLineEdit(parent) {
  hide();
  setFrame(false);
}

void cell_edit_box::open(edit_box box, table_mode mode, int max_length, const QString& text,
                         const QRect& geometry, const QStringList& completion) {
  box_ = box;
  mode_ = mode;
  setMaxLength(max_length > 0 ? max_length : 32767);
  if (completion.isEmpty()) {
    setCompleter(nullptr);
    completer_ = nullptr;
  } else {
    // The tone box completes the typed text inline from its list, without regard to case.
    completer_ = new QCompleter(completion, this);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setCompletionMode(QCompleter::InlineCompletion);
    setCompleter(completer_);
  }
  setText(text);
  setGeometry(geometry);
  show();
  raise();
  setFocus();
  end(false);
}

void cell_edit_box::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: emit committed(); return;
    case Qt::Key_Escape: emit cancelled(); return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Delete: QLineEdit::keyPressEvent(event); return;
    default: break;
  }
  const QString text = event->text();
  if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  for (QChar c : text) {
    const auto accepted = accept_box_key(box_, c, mode_);
    if (!accepted) continue;
    if (*accepted == c) {
      QKeyEvent same(event->type(), event->key(), event->modifiers(), QString(c));
      QLineEdit::keyPressEvent(&same);
    } else {
      insert(QString(*accepted));
    }
  }
}

}  // namespace kav
