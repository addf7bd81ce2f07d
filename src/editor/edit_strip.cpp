// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/edit_strip.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "model/data/reference_tables.h"
#include "model/rules/value_rules.h"

namespace kav {
namespace {

// The radio buttons are created once and reused by show_for; a toggle list with more values than
// this gets buttons only for its first five.
constexpr int max_options = 5;  // the mode list is the longest toggle list

}  // namespace

edit_strip::edit_strip(QWidget* parent)
    : QWidget(parent),
      caption_(new QLabel(this)),
      text_(new QLineEdit(this)),
      counter_(new QLabel(this)),
      format_(new QLabel(this)),
      list_(new QComboBox(this)),
      option_group_(new QButtonGroup(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(caption_);
  layout->addWidget(text_);
  layout->addWidget(counter_);
  layout->addWidget(list_);
  // Button ids equal positions in options_, which the idClicked handler uses to look up the
  // clicked button's text.
  for (int i = 0; i < max_options; ++i) {
    auto* b = new QRadioButton(this);
    options_.append(b);
    option_group_->addButton(b, i);
    layout->addWidget(b);
  }
  layout->addWidget(format_);
  layout->addStretch(1);
  text_->setMinimumWidth(160);
  list_->setMinimumWidth(100);
  list_->setMaxVisibleItems(20);
  connect(text_, &QLineEdit::returnPressed, this, &edit_strip::text_entered);
  // The counter follows every text change, typed or set from code.
  connect(text_, &QLineEdit::textChanged, this, [this](const QString& t) { counter_->setNum(int(t.size())); });
  // activated fires only on a user pick, so filling and selecting the list in show_for emits
  // nothing.
  connect(list_, &QComboBox::activated, this, [this](int i) { emit value_chosen(list_->itemText(i)); });
  connect(option_group_, &QButtonGroup::idClicked, this, [this](int id) { emit value_chosen(options_[id]->text()); });
  show_none();
}

// Hides every input and clears the caption; texts and list entries stay until the next show_for
// replaces them.
void edit_strip::show_none() {
  kind_ = field_kind::none;
  caption_->clear();
  for (QWidget* w : {static_cast<QWidget*>(text_), static_cast<QWidget*>(counter_), static_cast<QWidget*>(format_),
                     static_cast<QWidget*>(list_)})
    w->hide();
  for (auto* b : options_) b->hide();
}

QString edit_strip::caption() const { return caption_->text(); }

// Resets the strip, then shows only the widgets of kind; the text box, list and buttons are shared
// by all kinds, so each case sets what it uses.
void edit_strip::show_for(field_kind kind, table_mode mode, const QString& cell, bool one_row,
                          const QString& trunk_type, const QString& column_caption) {
  show_none();
  kind_ = kind;
  mode_ = mode;
  trunk_type_ = trunk_type;
  switch (kind) {
    case field_kind::frequency:
    case field_kind::trunk_id: {
      caption_->setText(kind == field_kind::frequency ? tr("Frequency:") : tr("Trunk ID:"));
      const QString allowed =
          kind == field_kind::frequency ? QStringLiteral("[0-9.,\\-]*") : QStringLiteral("[0-9.\\-/Ii]*");
      // A new validator, parented to text_, replaces the one the previous kind set.
      text_->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), text_));
      // Lifts any length limit a name or comment left on the shared text box.
      text_->setMaxLength(32767);
      text_->setText(cell);
      text_->show();
      if (kind == field_kind::trunk_id) {
        format_->setText(trunk_id_format(trunk_type));
        // The format hint appears only for trunk types that have one.
        format_->setVisible(!format_->text().isEmpty());
      }
      break;
    }
    case field_kind::name:
    case field_kind::comment:
      caption_->setText(kind == field_kind::name ? tr("Name:") : tr("Comments:"));
      // Codes 32..126 without the double quote and the comma.
      text_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ !#-+\\--~]*")), text_));
      text_->setMaxLength(box_limit(kind));
      text_->setText(cell);
      counter_->setNum(int(text_->text().size()));
      text_->show();
      counter_->show();
      break;
    case field_kind::tone:
    case field_kind::step:
    case field_kind::alert_level: {
      caption_->setText(kind == field_kind::tone   ? tr("CTCSS/DCS:")
                        : kind == field_kind::step ? tr("Step:")
                                                   : tr("Alert Level:"));
      list_->clear();
      list_->addItems(kind == field_kind::tone ? tone_list(ctcss_tones(), dcs_codes()) : toggle_list(kind, mode));
      // findText gives -1 when the cell value is not in the list, leaving no item selected.
      list_->setCurrentIndex(int(list_->findText(cell, Qt::MatchExactly)));
      list_->show();
      break;
    }
    case field_kind::on_off:
    case field_kind::mode: {
      const QStringList values = toggle_list(kind, mode);
      // A column caption gets a colon when it lacks one, e.g. "Mode" becomes "Mode:".
      caption_->setText(column_caption.endsWith(u':') ? column_caption : column_caption + u':');
      // Exclusivity is lifted while resetting, since an exclusive group cannot uncheck its last
      // checked button; with several rows selected or no matching value, every button then stays
      // unchecked.
      option_group_->setExclusive(false);
      for (int i = 0; i < max_options; ++i) {
        options_[i]->setChecked(false);
        if (i < values.size()) {
          options_[i]->setText(values[i]);
          options_[i]->setChecked(one_row && values[i] == cell);
          options_[i]->show();
        }
      }
      option_group_->setExclusive(true);
      break;
    }
    default: break;
  }
}

// On Enter the text goes out by kind: frequencies through normalise_frequency, non-empty trunk IDs
// through verid with the trunk type, names and comments cut to text_limit; other kinds emit
// nothing.
void edit_strip::text_entered() {
  const QString t = text_->text();
  switch (kind_) {
    case field_kind::frequency: emit value_chosen(normalise_frequency(t)); break;
    case field_kind::trunk_id: emit value_chosen(t.isEmpty() ? t : verid(t, trunk_type_)); break;
    case field_kind::name:
    case field_kind::comment: emit value_chosen(t.left(text_limit(kind_))); break;
    default: break;
  }
}

}  // namespace kav
