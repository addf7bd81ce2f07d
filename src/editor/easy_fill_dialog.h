// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Easy Fill": fills a channel range of the current group with stepped frequencies and
// common settings. Every Apply hands the choices to the caller, which fills the table.
#include <QDialog>
#include <functional>

#include "model/rules/group_tools.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kav {

// Each value row pairs a use_ checkbox, which says whether that row is filled, with the widget
// holding its value; the accessors below hand out the widgets.
class easy_fill_dialog : public QDialog {
  Q_OBJECT
 public:
  using apply_fill = std::function<easy_fill_shown(const easy_fill&)>;
  // from and to prefill the range; channel_count is the upper end the Default button sets.
  easy_fill_dialog(const QString& model_name, int from, int to, int channel_count, apply_fill apply,
                   QWidget* parent = nullptr);

  // Reads the widgets as they stand and can be called at any time, not only during an apply.
  easy_fill choices() const;

  QLineEdit* from_box() const { return from_; }
  QLineEdit* to_box() const { return to_; }
  QCheckBox* frequency_box() const { return use_frequency_; }
  QLineEdit* start_box() const { return start_; }
  QComboBox* step_list() const { return step_; }
  QCheckBox* stop_box() const { return use_stop_; }
  QLineEdit* stop_at_box() const { return stop_; }
  QCheckBox* tag_box() const { return use_tag_; }
  QLineEdit* tag_text() const { return tag_; }
  QCheckBox* tag_series_box() const { return tag_series_; }
  QCheckBox* tone_box() const { return use_tone_; }
  QComboBox* tone_list() const { return tone_; }
  QCheckBox* tone_increase_box() const { return tone_increase_; }
  QCheckBox* mode_box() const { return use_mode_; }
  QComboBox* mode_list() const { return mode_; }
  QCheckBox* att_box() const { return use_att_; }
  QComboBox* att_list() const { return att_; }
  QPushButton* apply_button() const { return apply_button_; }
  QPushButton* ok_button() const { return ok_button_; }
  QPushButton* default_button() const { return default_button_; }

 private:
  // Passes choices() to apply_, shows the returned values and disables Apply until the next
  // change.
  void apply();

  // Called once per Apply or Ok; its result rewrites the range, start, stop, tag and step boxes.
  apply_fill apply_;
  QLineEdit* from_;
  QLineEdit* to_;
  QCheckBox* use_frequency_;
  QLineEdit* start_;
  QComboBox* step_;
  QCheckBox* use_stop_;
  QLineEdit* stop_;
  QCheckBox* use_tag_;
  QLineEdit* tag_;
  QCheckBox* tag_series_;
  QCheckBox* use_lockout_;
  QComboBox* lockout_;
  QCheckBox* use_tone_;
  QComboBox* tone_;
  QCheckBox* tone_increase_;
  QCheckBox* use_tone_lockout_;
  QComboBox* tone_lockout_;
  QCheckBox* use_att_;
  QComboBox* att_;
  QCheckBox* use_mode_;
  QComboBox* mode_;
  // The Step and Alert rows are hidden after construction but still read by choices().
  QCheckBox* use_step_;
  QComboBox* channel_step_;
  QCheckBox* use_alert_;
  QComboBox* alert_;
  QPushButton* default_button_;
  QPushButton* apply_button_;
  QPushButton* ok_button_;
};

}  // namespace kav
