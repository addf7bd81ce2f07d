// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/whole_scanner_window.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "comm/status_line.h"
#include "model/settings/settings_store.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {

// questions_ is declared before whole_, so it is built first and is ready when whole_ receives it.
whole_scanner_window::whole_scanner_window(workspace& ws, scanner_port& port, const link_timing& timing,
                                           const session_options& options, purpose p, const QString& folder,
                                           QWidget* parent)
    : QDialog(parent),
      ws_(ws),
      purpose_(p),
      folder_(folder),
      questions_(ws, dialog_icon::warning),
      whole_(port, ws.paths().home(), timing, options, questions_) {
  setWindowTitle(p == purpose::backup ? QStringLiteral("Backup Whole Scanner")
                                      : QStringLiteral("Restore Whole Scanner"));
  setModal(true);

  auto* folder_text = new QLabel(folder, this);
  folder_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  part_ = new QLabel(this);
  auto* facts = new QFormLayout;
  facts->addRow(p == purpose::backup ? QStringLiteral("Into:") : QStringLiteral("From:"), folder_text);
  facts->addRow(QStringLiteral("Part:"), part_);

  progress_ = new QProgressBar(this);
  // There are 100 steps per part until the engine's first progress report replaces the maximum.
  progress_->setRange(0, whole_scanner::part_count * 100);
  progress_->setValue(0);
  status_ = new QLabel(this);
  summary_ = new QLabel(this);
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  summary_->hide();
  kept_ = new QLabel(this);
  kept_->setWordWrap(true);
  kept_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  kept_->hide();
  problems_ = new QListWidget(this);
  problems_->setUniformItemSizes(true);
  problems_->hide();
  stop_ = new QPushButton(QStringLiteral("Stop"), this);
  stop_->setAutoDefault(false);
  // While the run goes on, Stop only asks the engine to stop; the button turns into Close once
  // ended has run.
  connect(stop_, &QPushButton::clicked, this, [this] {
    if (running()) whole_.stop();
    else close();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(stop_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(facts);
  layout->addWidget(progress_);
  // status_area_ is kept so that ended can hide the one-line scroll area as a whole.
  status_area_ = scrolling_status(status_, this);
  layout->addWidget(status_area_);
  layout->addWidget(summary_);
  layout->addWidget(kept_);
  layout->addWidget(problems_, 1);
  layout->addStretch();
  layout->addLayout(buttons);
  setMinimumWidth(640);

  connect(&whole_, &whole_scanner::part_changed, this, &whole_scanner_window::show_part);
  connect(&whole_, &whole_scanner::progress, this, [this](int value, int maximum) {
    progress_->setMaximum(maximum);
    progress_->setValue(value);
  });
  connect(&whole_, &whole_scanner::status, status_, &QLabel::setText);
  connect(&whole_, &whole_scanner::message, this, [this](const QString& text) { add_line(text); });
  connect(&whole_, &whole_scanner::finished, this, &whole_scanner_window::ended);
}

whole_scanner_window::~whole_scanner_window() = default;

void whole_scanner_window::start() {
  status_->setText(QStringLiteral("Connecting to the scanner..."));
  // For a restore, any stored com_backupsend value except "0" is passed as true.
  if (purpose_ == purpose::backup) whole_.backup(folder_);
  else whole_.restore(folder_, read_setting(ws_.settings(), u"com_backupsend") != u"0");
}

bool whole_scanner_window::running() const {
  const whole_scanner::part p = whole_.current_part();
  // Only idle and done count as not running.
  return p != whole_scanner::part::idle && p != whole_scanner::part::done;
}

void whole_scanner_window::show_part(whole_scanner::part p) {
  const QString what = p == whole_scanner::part::systems    ? QStringLiteral("Systems and system quick keys")
                       : p == whole_scanner::part::settings ? QStringLiteral("Close Call, search and display settings")
                       : p == whole_scanner::part::lockouts ? QStringLiteral("Global lockout list")
                                                            : QString();
  // The part that ran last stays in view: where a failure happened.
  if (what.isEmpty()) return;
  part_->setText(QStringLiteral("%1 (%2 of %3)")
                     .arg(what)
                     .arg(int(p) - int(whole_scanner::part::systems) + 1)
                     .arg(whole_scanner::part_count));
}

void whole_scanner_window::add_line(const QString& text, bool emphasised) {
  auto* item = new QListWidgetItem(text, problems_);
  if (emphasised) {
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
  }
  problems_->scrollToItem(item);
  problems_->show();
  // The list grows with its first ten lines, so a short one leaves no empty space; room is kept for
  // the scroll bar a long line brings.
  const int rows = std::min(problems_->count(), 10);
  // With 3 lines of 18 pixels, a 1-pixel frame and a 15-pixel scroll bar, the minimum height is
  // 3*18 + 2 + 15 = 71. From the eleventh line on, the list scrolls instead of growing.
  problems_->setMinimumHeight(rows * problems_->sizeHintForRow(0) + 2 * problems_->frameWidth() +
                              problems_->horizontalScrollBar()->sizeHint().height());
  // The window only grows here, to fit the new minimum.
  resize(width(), std::max(height(), minimumSizeHint().height()));
}

void whole_scanner_window::ended() {
  const whole_scanner_result& r = whole_.result();
  // The engine said most of it as it went; what it found at the end follows, then what the scanner holds.
  for (const QString& p : r.problems)
    if (problems_->findItems(p, Qt::MatchExactly).isEmpty()) add_line(p);
  for (const QString& h : r.holdings) add_line(h, true);

  if (r.ok()) part_->setText(QStringLiteral("All %1 parts are done.").arg(whole_scanner::part_count));
  summary_->setText(r.summary);
  if (!r.backup_folder.isEmpty()) {
    kept_->setText(QStringLiteral("A copy of the scanner's systems from before the restore is in ") + r.backup_folder);
    kept_->show();
  }
  // A restore the user declined is not shown in red, even though it did not succeed.
  const bool failed = !r.ok() && !r.declined;
  summary_->setStyleSheet(failed ? QStringLiteral("font-weight: bold; color: #b00000;")
                                 : QStringLiteral("font-weight: bold;"));
  summary_->show();
  status_area_->hide();  // the summary takes the status line's place
  stop_->setText(QStringLiteral("Close"));
  stop_->setDefault(true);
  // The summary takes less room than the status line did; with a list, the list's lines set the height.
  layout()->activate();
  if (problems_->isHidden()) resize(width(), heightForWidth(width()));

  if (!user_closes_) return;
  // Closed while running: what came of it is said once the window has gone.
  if (failed) {
    // The lambda captures the dialogs pointer and copies of the text, not this, because the window
    // may be gone when the queued call runs.
    user_dialogs* dialogs = &ws_.dialogs();
    const QString text = (QStringList{r.summary} + r.holdings).join(u'\n');
    const QString title = windowTitle();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [dialogs, text, title] { dialogs->message(text, title); }, Qt::QueuedConnection);
  }
  // This completes the close that done deferred while the run was going on.
  QDialog::done(QDialog::Rejected);
}

void whole_scanner_window::done(int result) {
  if (running()) {
    // The request is recorded and the engine stopped; ended later closes the window and reports a
    // failure.
    user_closes_ = true;
    whole_.stop();
    return;
  }
  QDialog::done(result);
}

}  // namespace kav
