// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/profile_creator_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/base/text_file.h"
#include "model/data/records.h"
#include "model/formats/profile.h"
#include "model/screen_rules/frame_rules.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {
namespace {

// Items in the folder and file lists keep their absolute path under this role and show only the
// name; profile items instead show the full path as their text, which `entries` reads.
constexpr int path_role = Qt::UserRole;
const QString profile_filter = QStringLiteral("KAV Profile files|*.pfl");

// The profile list takes files dragged from the file list.
class drop_list : public QListWidget {
 public:
  drop_list(QWidget* source, std::function<void()> on_drop, QWidget* parent)
      : QListWidget(parent), source_(source), on_drop_(std::move(on_drop)) {
    setAcceptDrops(true);
    setDropIndicatorShown(true);
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (e->source() == source_) e->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (e->source() == source_) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    if (e->source() != source_) return;
    e->acceptProposedAction();
    on_drop_();
  }

 private:
  QWidget* source_;
  std::function<void()> on_drop_;
};

}  // namespace

profile_creator_dialog::profile_creator_dialog(workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
  setWindowTitle(QStringLiteral("Combine system files into a profile:"));
  setModal(true);

  drives_ = new QComboBox(this);
  // The home folder is added after the drives, so it can always be picked on systems where drives
  // are plain roots.
  for (const QFileInfo& d : QDir::drives()) drives_->addItem(d.absoluteFilePath());
  drives_->addItem(QDir::homePath());
  folder_label_ = new QLabel(this);
  folder_label_->setWordWrap(true);
  folders_ = new QListWidget(this);
  files_ = new QListWidget(this);
  files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  files_->setDragEnabled(true);
  files_->setDragDropMode(QAbstractItemView::DragOnly);
  count_ = new QLabel(this);
  // A drop from `files_` adds the selected files the same way the Add button does, so the
  // `max_slots` limit applies to both.
  profile_ = new drop_list(
      files_, [this] { add_selected(); }, this);
  profile_->setSelectionMode(QAbstractItemView::ExtendedSelection);

  const auto button = [this](const char* text) { return new QPushButton(QString::fromLatin1(text), this); };
  QPushButton* add = button("Add");
  QPushButton* import = button("Import All (max.200)");
  QPushButton* remove = button("Remove Selected files");
  QPushButton* clear = button("Clear All");
  QPushButton* clean = button("Clean Up");
  clean->setToolTip(QStringLiteral("Verify And Remove Files from profile that do not exist anymore"));
  QPushButton* open = button("Open Existing Profile");
  QPushButton* save = button("Save Profile");
  QPushButton* close = button("Close");
  connect(add, &QPushButton::clicked, this, &profile_creator_dialog::add_selected);
  connect(import, &QPushButton::clicked, this, &profile_creator_dialog::import_all);
  connect(remove, &QPushButton::clicked, this, &profile_creator_dialog::remove_selected);
  connect(clear, &QPushButton::clicked, this, &profile_creator_dialog::clear_all);
  connect(clean, &QPushButton::clicked, this, &profile_creator_dialog::clean_up);
  connect(open, &QPushButton::clicked, this, &profile_creator_dialog::open_existing);
  connect(save, &QPushButton::clicked, this, &profile_creator_dialog::save_profile);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  connect(drives_, &QComboBox::activated, this, [this](int i) { set_folder(drives_->itemText(i)); });
  connect(folders_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { set_folder(item->data(path_role).toString()); });
  connect(files_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { add_file(item->data(path_role).toString()); });

  auto* left = new QVBoxLayout;
  left->addWidget(drives_);
  left->addWidget(folder_label_);
  left->addWidget(folders_, 1);
  auto* middle = new QVBoxLayout;
  middle->addWidget(new QLabel(QStringLiteral("System Files:"), this));
  middle->addWidget(files_, 1);
  middle->addWidget(count_);
  middle->addWidget(add);
  middle->addWidget(import);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Profile Created:"), this));
  right->addWidget(profile_, 1);
  right->addWidget(new QLabel(QStringLiteral("Use Mouse 'Drag and Drop' to build a new profile."), this));
  auto* grid = new QGridLayout;
  grid->addWidget(remove, 0, 0);
  grid->addWidget(clear, 0, 1);
  grid->addWidget(clean, 1, 0);
  grid->addWidget(open, 1, 1);
  grid->addWidget(save, 2, 0);
  grid->addWidget(close, 2, 1);
  right->addLayout(grid);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(middle, 1);
  layout->addLayout(right, 1);
  resize(900, 520);
  // The folder lists start in the current data folder, or in the home folder when none is set.
  set_folder(ws_.data_dir.isEmpty() ? QDir::homePath() : ws_.data_dir);
}

void profile_creator_dialog::set_folder(const QString& folder) {
  QDir dir(folder);
  // A folder that no longer exists is ignored, so the lists keep showing the previous folder.
  if (!dir.exists()) return;
  folder_ = dir.absolutePath();
  folder_label_->setText(QDir::toNativeSeparators(folder_));
  folders_->clear();
  // A root folder gets no ".." entry; in any other folder ".." points to the parent, for example
  // "/a/b" leads to "/a".
  if (!dir.isRoot()) {
    auto* up = new QListWidgetItem(QStringLiteral(".."), folders_);
    up->setData(path_role, QFileInfo(folder_).absolutePath());
  }
  for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem(sub.fileName(), folders_);
    item->setData(path_role, sub.absoluteFilePath());
  }
  files_->clear();
  // Only "*.mem" files are listed, sorted by name without regard to case, and the count below the
  // list matches this list.
  const QFileInfoList mem = dir.entryInfoList({QStringLiteral("*.mem")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& f : mem) {
    auto* item = new QListWidgetItem(f.fileName(), files_);
    item->setData(path_role, f.absoluteFilePath());
  }
  count_->setText(QString::number(mem.size()) + QStringLiteral(" files"));
}

QStringList profile_creator_dialog::entries() const {
  QStringList out;
  for (int i = 0; i < profile_->count(); ++i) out << profile_->item(i)->text();
  return out;
}

void profile_creator_dialog::add_file(const QString& path) {
  // Empty paths and any entry past `max_slots` are dropped without a message. The same path can be
  // added more than once.
  if (path.isEmpty() || profile_->count() >= max_slots) return;
  profile_->addItem(path);
}

void profile_creator_dialog::add_selected() {
  for (int i = 0; i < files_->count(); ++i)
    if (files_->item(i)->isSelected()) add_file(files_->item(i)->data(path_role).toString());
}

void profile_creator_dialog::import_all() {
  for (int i = 0; i < files_->count(); ++i) add_file(files_->item(i)->data(path_role).toString());
}

// Deleting a QListWidgetItem also removes it from its list.
void profile_creator_dialog::remove_selected() { qDeleteAll(profile_->selectedItems()); }

void profile_creator_dialog::clear_all() { profile_->clear(); }

void profile_creator_dialog::clean_up() {
  // The loop runs backwards so that `takeItem` only shifts items already checked. For example,
  // with three items where item 1 is missing, the loop checks 2, removes 1, then checks 0.
  for (int i = profile_->count() - 1; i >= 0; --i)
    if (!QFileInfo::exists(profile_->item(i)->text())) delete profile_->takeItem(i);
}

void profile_creator_dialog::open_existing() {
  const QString path = ws_.dialogs().open_file(QStringLiteral("Open Profile"), ws_.data_dir, profile_filter);
  if (path.isEmpty()) return;
  // The current list is replaced, not merged, and each line goes through `add_file`, so empty
  // lines are skipped and the limit still holds.
  profile_->clear();
  for (const QString& line : profile_system_lines(path)) add_file(line);
}

void profile_creator_dialog::save_profile() {
  const QString chosen = ws_.dialogs().save_file(QStringLiteral("Save Profile As"), ws_.data_dir,
                                                 QStringLiteral("Untitled"), profile_filter);
  if (chosen.isEmpty()) return;
  const QString path = profile_creator_path(chosen);
  // The lines are built from the listed paths together with the folder now shown. A failed write
  // is shown as a message, and the workspace's profile path is never changed here.
  if (const auto saved = save_lines(path, profile_creator_lines(entries(), folder_)); !saved.ok())
    ws_.dialogs().message(not_saved_message(path, saved.what()));
}

}  // namespace kav
