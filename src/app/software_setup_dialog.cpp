// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/software_setup_dialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "comm/save_settings.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {
namespace {

// Captions indexed by flag number. Listing more than setup_flag_count entries fails to compile.
// Repeated wordings belong to different column groups: for example, 1 and 11 both read
// "Automatically Show Edit box" but sit under Frequency/ID and CTCSS.
const char* const captions[setup_flag_count] = {
    "'Enter' moves focus to Name column",
    "Automatically Show Edit box",
    "'Enter' moves focus to CTCSS column",
    "'Enter' moves focus to next line and Frequency Column",
    "'Enter' moves focus to next cell",
    "Automatically Show Edit Box",
    "Display 'suggestions' list",
    "F2 / Double Click shows Edit Box",
    "F2 / Double Click shows Edit Box",
    "When entering new Frequency, copy frequency to Name column",
    "Double Click shows Edit Box",
    "Automatically Show Edit box",
    "'Enter' moves focus to Name column",
    "'Enter' moves focus to next line and Frequency Column",
    "Edit Box has 'AutoComplete'",
    "Display 'suggestions' list",
    "'Enter' moves focus to CTCSS column (Conventional systems only)",
    "Auto Adjust tabs per row",
    "Check For Firmware Updates",
};

// Index 4, "'Enter' moves focus to next cell" in the Name group. Its box is hidden and kept
// disabled, while its checked state still follows the flags.
constexpr int hidden_name_flag = 4;

}  // namespace

// An index outside 0..setup_flag_count-1, such as -1, gives an empty string instead of reading
// past the table.
QString software_setup_dialog::caption(int flag) {
  return flag >= 0 && flag < setup_flag_count ? QString::fromLatin1(captions[flag]) : QString();
}

software_setup_dialog::software_setup_dialog(const setup_values& values, user_dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), flags_(values.flags) {
  setWindowTitle(QStringLiteral("Software Setup"));
  setModal(true);
  // The firmware check is always off here. Exclusions are resolved before any box exists, so the
  // first show_flags displays a consistent set.
  flags_.on[firmware_check_flag] = false;
  resolve_exclusions(flags_);

  for (int f = 0; f < setup_flag_count; ++f) {
    boxes_[std::size_t(f)] = new QCheckBox(caption(f), this);
    // The flag index is captured by value so each box reports its own number.
    connect(boxes_[std::size_t(f)], &QCheckBox::toggled, this, [this, f](bool on) { flag_toggled(f, on); });
  }
  // Builds a group box holding the given flag boxes in the listed order, not index order. The
  // stretch keeps them at the top.
  const auto section = [this](const char* title, std::initializer_list<int> flags) {
    auto* box = new QGroupBox(QString::fromLatin1(title), this);
    auto* l = new QVBoxLayout(box);
    for (int f : flags) l->addWidget(boxes_[std::size_t(f)]);
    l->addStretch();
    return box;
  };
  auto* options = new QWidget(this);
  auto* columns = new QHBoxLayout;
  columns->addWidget(section("Frequency/ID Column:", {1, 8, 0, 16}));
  columns->addWidget(section("Name Column:", {5, 7, 6, 2, 3, 4, 9}));
  columns->addWidget(section("CTCSS Column:", {11, 10, 14, 15, 12, 13}));
  auto* option_layout = new QVBoxLayout(options);
  option_layout->addLayout(columns);
  // Flag 17, "Auto Adjust tabs per row", sits below the three columns rather than in a group.
  option_layout->addWidget(boxes_[17]);
  option_layout->addWidget(boxes_[firmware_check_flag]);
  // The name flag's box is also skipped by show_flags when enabling, so it never becomes enabled.
  boxes_[hidden_name_flag]->setVisible(false);
  boxes_[hidden_name_flag]->setEnabled(false);
  // The firmware box is only hidden. show_flags still sets its enabled state like the others.
  boxes_[firmware_check_flag]->setVisible(false);

  auto* folders = new QWidget(this);
  auto* grid = new QGridLayout(folders);
  data_dir_ = new QLineEdit(values.data_dir, folders);
  uasd_dir_ = new QLineEdit(values.uasd_dir, folders);
  // Typed or pasted folders are taken as they are; "Ok" checks that they exist.
  choose_data_ = new QPushButton(QStringLiteral("..."), folders);
  choose_uasd_ = new QPushButton(QStringLiteral("..."), folders);
  grid->addWidget(new QLabel(QStringLiteral("Default Path For Files:"), folders), 0, 0, 1, 2);
  grid->addWidget(data_dir_, 1, 0);
  grid->addWidget(choose_data_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("UASD Database Directory:"), folders), 2, 0, 1, 2);
  grid->addWidget(uasd_dir_, 3, 0);
  grid->addWidget(choose_uasd_, 3, 1);
  load_last_ = new QCheckBox(QStringLiteral("Load Last Used Profile At Start-Up"), folders);
  load_last_->setChecked(values.load_last);
  grid->addWidget(load_last_, 4, 0, 1, 2);
  backup_ = new QCheckBox(QStringLiteral("Back Up Scanner Systems Before A Send Erases Them"), folders);
  backup_->setToolTip(QStringLiteral("Read them into a dated folder beside the automatic backups first"));
  backup_->setChecked(values.backup_before_send);
  grid->addWidget(backup_, 5, 0, 1, 2);
  grid->setRowStretch(6, 1);
  grid->setColumnMinimumWidth(0, 360);

  // A cancelled choice returns empty and leaves the typed text as it was.
  const auto choose = [this](QLineEdit* edit) {
    const QString folder = dialogs_.choose_folder(edit->text());
    if (!folder.isEmpty()) edit->setText(folder);
  };
  connect(choose_data_, &QPushButton::clicked, this, [this, choose] { choose(data_dir_); });
  connect(choose_uasd_, &QPushButton::clicked, this, [this, choose] { choose(uasd_dir_); });

  auto* tabs = new QTabWidget(this);
  tabs->addTab(options, QStringLiteral("Options"));
  tabs->addTab(folders, QStringLiteral("Folders"));

  ok_ = new QPushButton(QStringLiteral("Ok"), this);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  // Enter in the dialog triggers Ok, so the folder check also runs from the keyboard.
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &software_setup_dialog::ok);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addLayout(buttons);
  // Runs once all boxes exist, syncing their ticks and enabled states with flags_.
  show_flags();
}

// Checks both folders after trimming, in order. The first that is not an existing directory,
// including an empty field, gets a message, focus and selection, and the dialog stays open. Only
// when both pass is it accepted.
void software_setup_dialog::ok() {
  for (QLineEdit* box : {data_dir_, uasd_dir_}) {
    const QString folder = box->text().trimmed();
    if (QFileInfo(folder).isDir()) continue;
    dialogs_.message(folder_missing_text(folder));
    box->setFocus();
    box->selectAll();
    return;
  }
  accept();
}

QString software_setup_dialog::folder_missing_text(const QString& folder) {
  return QStringLiteral("Folder not found: ") + folder + QStringLiteral("\nChoose an existing folder with \"...\".");
}

void software_setup_dialog::flag_toggled(int flag, bool on) {
  // One tick can change other flags through tick_option, so every box is redrawn, not just this
  // one.
  tick_option(flags_, flag, on);
  show_flags();
}

void software_setup_dialog::show_flags() {
  for (int f = 0; f < setup_flag_count; ++f) {
    QCheckBox* box = boxes_[std::size_t(f)];
    // Blocks toggled while setting the tick, so that show_flags does not re-enter flag_toggled and
    // loop.
    const QSignalBlocker block(box);
    box->setChecked(flags_[f]);
    if (f != hidden_name_flag) box->setEnabled(option_enabled(flags_, f));
  }
}

setup_values software_setup_dialog::values() const {
  setup_values v;
  v.flags = flags_;
  // Trimmed as in ok(), so the values given back match the folders that were checked.
  v.data_dir = data_dir_->text().trimmed();
  v.uasd_dir = uasd_dir_->text().trimmed();
  v.load_last = load_last_->isChecked();
  v.backup_before_send = backup_->isChecked();
  return v;
}

void software_setup_dialog::apply(workspace& ws, const setup_values& values) {
  // Copies each flag into the workspace options, then forces the firmware check off again,
  // whatever the values held.
  for (int f = 0; f < setup_flag_count; ++f) ws.options.on[std::size_t(f)] = values.flags[f];
  ws.options.on[firmware_check_flag] = false;
  // The booleans are stored as "1" or "0". start_sequence reads com_backupsend as on for anything
  // but "0".
  ws.settings().put(QStringLiteral("loadlast"), values.load_last ? QStringLiteral("1") : QStringLiteral("0"));
  ws.settings().put(QStringLiteral("com_backupsend"),
                    values.backup_before_send ? QStringLiteral("1") : QStringLiteral("0"));
  ws.settings().put(QStringLiteral("datadir"), values.data_dir);
  // Writes the settings now. A failure is shown to the user, but the workspace folders below are
  // still updated.
  save_settings(ws.settings(), ws.dialogs());
  ws.data_dir = values.data_dir;
  ws.uasd_dir = values.uasd_dir;
}

}  // namespace kav
