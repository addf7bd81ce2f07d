// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/cell_edit_box.h"

#include <QKeyEvent>

namespace kav {

// Starts hidden and frameless, so when open shows it over a cell it looks like the cell itself.
cell_edit_box::cell_edit_box(QWidget* parent) : QLineEdit(parent) {
  hide();
  setFrame(false);
}

// The kind and layout are set before the text, and keyPressEvent reads them. A max_length of 0 or
// less means 32767 characters. end(false) leaves the cursor after the text with nothing selected.
void cell_edit_box::open(edit_box box, table_mode mode, int max_length, const QString& text, const QRect& geometry,
                         const QStringList& completion) {
  box_ = box;
  mode_ = mode;
  setMaxLength(max_length > 0 ? max_length : 32767);
  completion_ = completion;
  setText(text);
  setGeometry(geometry);
  show();
  raise();
  setFocus();
  end(false);
}

bool cell_edit_box::event(QEvent* event) {
  // Tab would move the focus to another widget; it moves to another cell instead.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      // Backtab, or Tab with Shift held, gives forward = false.
      emit tabbed(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
      return true;
    }
  }
  return QLineEdit::event(event);
}

// Example: the text is "10" with the cursor at 2 and the key is '0', so the typed text is "100".
// The first entry starting with "100", ignoring case, replaces the text, and its remaining tail is
// selected for the next key to overwrite. With no match, nothing changes and the key is dropped.
void cell_edit_box::complete_with(QChar key) {
  const int from = hasSelectedText() ? selectionStart() : cursorPosition();
  const QString typed = text().left(from) + key;
  for (const QString& entry : completion_) {
    if (!entry.startsWith(typed, Qt::CaseInsensitive)) continue;
    setText(entry);
    setSelection(int(typed.size()), int(entry.size() - typed.size()));
    return;
  }
}

void cell_edit_box::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: emit committed(); return;
    case Qt::Key_Escape: emit cancelled(); return;
    // With a completion list, the selection is the proposed tail. Backspace removes that tail and
    // the last typed character: "100.0" with ".0" selected becomes "10".
    case Qt::Key_Backspace:
      if (!completion_.isEmpty() && hasSelectedText()) {
        // The character before the selection goes with it.
        const int from = selectionStart();
        setText(text().left(std::max(from - 1, 0)));
        return;
      }
      QLineEdit::keyPressEvent(event);
      return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete: QLineEdit::keyPressEvent(event); return;
    default: break;
  }
  const QString text = event->text();
  // Keys with no text, and Ctrl or Alt combinations, go to QLineEdit unfiltered, so its own
  // shortcuts keep working.
  if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Each character is checked by accept_box_key. A rejected one is skipped; a mapped one goes in
  // as its replacement.
  for (QChar c : text) {
    const auto accepted = accept_box_key(box_, c, mode_);
    if (!accepted) continue;
    // Control characters below 32 never go through completion; they take one of the two branches
    // below.
    if (!completion_.isEmpty() && accepted->unicode() >= 32) {
      complete_with(*accepted);
    } else if (*accepted == c) {
      // A one-character copy of the event lets QLineEdit insert an accepted key with its own
      // handling, one character at a time for multi-character text.
      QKeyEvent same(event->type(), event->key(), event->modifiers(), QString(c));
      QLineEdit::keyPressEvent(&same);
    } else {
      insert(QString(*accepted));
    }
  }
}

}  // namespace kav
