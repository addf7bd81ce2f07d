// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/system_browser.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/browser_icons.h"
#include "app/editor_host.h"
#include "document/table_document.h"
#include "model/base/text_file.h"
#include "model/rules/race_car_rules.h"
#include "model/screen_rules/frame_rules.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"
#include "sysedit/form_general.h"

namespace kav {
namespace {

constexpr int key_role = Qt::UserRole;
constexpr int settings_slot = 9999;

// A system that came in only in part: italic, in a warning colour, and said on hover.
const QColor partial_colour(176, 0, 0);
const QString partial_tip = QStringLiteral("Read in part: save or delete this system to clear the mark");

QString key_of(const QTreeWidgetItem* item) { return item ? item->data(0, key_role).toString() : QString(); }

int type_code(const system_slot& s) { return s.sys[sysdata::type].toInt(); }

// Compact buttons, so the row fits a narrow pane.
QToolButton* tool_button(const QString& text, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

}  // namespace

system_browser::system_browser(workspace& ws, editor_host& editors, QWidget* parent)
    : QWidget(parent), ws_(ws), editors_(editors) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);

  auto* top = new QHBoxLayout;
  auto* qkeys = new QLabel(QStringLiteral("QuickKeys:"), this);
  qkeys->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  top->addWidget(qkeys);
  qkeys->installEventFilter(this);
  labels_button_ = tool_button(QStringLiteral("Hide"), this);
  overview_button_ = tool_button(QStringLiteral("Overview"), this);
  top->addWidget(labels_button_);
  top->addWidget(overview_button_);
  top->addStretch();
  layout->addLayout(top);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("TreeView1"));
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tree_->setTextElideMode(Qt::ElideNone);
  layout->addWidget(tree_, 1);

  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);

  auto* bottom = new QHBoxLayout;
  auto* add = new QLabel(QStringLiteral("Add:"), this);
  add->installEventFilter(this);
  bottom->addWidget(add);
  add_system_button_ = tool_button(QStringLiteral("System"), this);
  add_group_button_ = tool_button(QStringLiteral("Car/Group"), this);
  bottom->addWidget(add_system_button_);
  bottom->addWidget(add_group_button_);
  bottom->addStretch();
  layout->addLayout(bottom);

  menu_ = browser_menu::build(this);
  connect(menu_.rename_group, &QAction::triggered, this, &system_browser::rename_group);
  connect(menu_.add_group, &QAction::triggered, this, &system_browser::add_group);
  connect(menu_.delete_group, &QAction::triggered, this, &system_browser::delete_group);
  connect(menu_.copy_group, &QAction::triggered, this, &system_browser::copy_group);
  connect(menu_.paste_group, &QAction::triggered, this, &system_browser::paste_group);
  connect(menu_.new_conv, &QAction::triggered, this, [this] { new_system(sys_class::conventional); });
  connect(menu_.new_race, &QAction::triggered, this, [this] { new_system(sys_class::race); });
  connect(menu_.delete_system, &QAction::triggered, this, &system_browser::delete_system_requested);
  connect(menu_.copy_system, &QAction::triggered, this, &system_browser::copy_system);
  connect(menu_.paste_system, &QAction::triggered, this, &system_browser::paste_system);
  connect(menu_.sort_by_name, &QAction::triggered, this, &system_browser::sort_by_name);
  connect(menu_.sort_quick_key, &QAction::triggered, this, [this] { sort_by_quick_key(false); });
  connect(menu_.sort_quick_key_uniden, &QAction::triggered, this, [this] { sort_by_quick_key(true); });
  connect(menu_.autosort, &QAction::toggled, this, [this](bool on) {
    if (on) keep_sorted();
  });
  connect(menu_.sort_car_driver, &QAction::triggered, this, [this] { sort_cars(true); });
  connect(menu_.sort_car_number, &QAction::triggered, this, [this] { sort_cars(false); });
  connect(menu_.copy_qkey_in_name, &QAction::triggered, this, &system_browser::copy_quick_keys_into_names);
  connect(menu_.collapse_all, &QAction::triggered, this, &system_browser::collapse_all);
  connect(menu_.expand_all, &QAction::triggered, this, &system_browser::expand_all);

  connect(labels_button_, &QToolButton::clicked, this, [this] { set_labels_shown(!labels_on_); });
  connect(overview_button_, &QToolButton::clicked, this, &system_browser::overview_requested);
  connect(add_system_button_, &QToolButton::clicked, this, [this] { new_system(sys_class::conventional); });
  connect(add_group_button_, &QToolButton::clicked, this, &system_browser::add_group);
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { on_current_changed(item); });
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { on_item_changed(item); });
  connect(tree_, &QWidget::customContextMenuRequested, this, &system_browser::on_context_menu);
  // A rename ended by Esc, or by Enter on the same text, changes no item: the end of the edit is what counts.
  connect(tree_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
    if (!renaming_.isEmpty()) end_rename(item_of(renaming_));
  });
  connect(&editors_, &editor_host::group_shown, this, &system_browser::follow_group);

  refresh_timer_ = new QTimer(this);
  refresh_timer_->setSingleShot(true);
  refresh_timer_->setInterval(1000);
  connect(refresh_timer_, &QTimer::timeout, this, &system_browser::refresh_tick);

  // The tree is the model's register as the user sees it: it follows every change.
  scanner_model& model = ws_.model();
  connect(&model, &scanner_model::system_added, this, &system_browser::add_system_node);
  connect(&model, &scanner_model::system_changed, this, [this](int slot) { system_changed(slot); });
  connect(&model, &scanner_model::system_removed, this, &system_browser::remove_system_node);
  connect(&model, &scanner_model::order_changed, this, &system_browser::follow_order);
  connect(&model, &scanner_model::cleared, this, &system_browser::remove_all);
  connect(&model, &scanner_model::partial_changed, this, [this](int slot) {
    if (QTreeWidgetItem* item = item_of(system_key(slot))) relabel(item);
  });
  for (int n : model.systems()) add_system_node(n);
  update_menu();
}

bool system_browser::eventFilter(QObject* watched, QEvent* event) {
  // Only the captions "QuickKeys:" and "Add:" are watched.
  if (event->type() == QEvent::MouseButtonDblClick) {
    emit overview_per_key_requested();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- nodes ------------------------------------------------------------------

QTreeWidgetItem* system_browser::item_of(const QString& key) const {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = tree_->topLevelItem(i);
    if (key_of(top) == key) return top;
    for (int c = 0; c < top->childCount(); ++c)
      if (key_of(top->child(c)) == key) return top->child(c);
  }
  return nullptr;
}

QTreeWidgetItem* system_browser::make_system_item(int slot) {
  const system_slot& s = ws_.model().slot(slot);
  auto* item = new QTreeWidgetItem(QStringList{s.sys[sysdata::name]});
  item->setData(0, key_role, system_key(slot));
  item->setIcon(0, system_icon(type_code(s)));
  for (int g : groups_in_use(s)) add_group_item(item, slot, g);
  return item;
}

void system_browser::add_group_item(QTreeWidgetItem* parent, int slot, int g) {
  auto* item = new QTreeWidgetItem(QStringList{ws_.model().slot(slot).groups[g][groupdata::name]});
  item->setData(0, key_role, group_key(slot, g));
  item->setIcon(0, group_icon());
  // Keep group number order even after "Add Group" fills a gap.
  int at = parent->childCount();
  for (int c = 0; c < parent->childCount(); ++c)
    if (group_of_key(key_of(parent->child(c))) > g) {
      at = c;
      break;
    }
  parent->insertChild(at, item);
}

void system_browser::set_show_configuration(bool on) {
  QTreeWidgetItem* config = item_of(settings_key);
  if (on == (config != nullptr)) return;
  rebuilding_ = true;
  if (on) {
    config = new QTreeWidgetItem(QStringList{QStringLiteral("Configuration")});
    config->setData(0, key_role, settings_key);
    config->setIcon(0, configuration_icon());
    tree_->insertTopLevelItem(0, config);
  } else {
    delete config;
  }
  rebuilding_ = false;
}

void system_browser::add_system_node(int slot) {
  if (item_of(system_key(slot)) || !ws_.model().in_use(slot)) return;
  rebuilding_ = true;
  QTreeWidgetItem* item = make_system_item(slot);
  tree_->addTopLevelItem(item);
  item->setExpanded(true);
  rebuilding_ = false;
  relabel(item);
  keep_sorted();
}

void system_browser::system_changed(int slot) {
  QTreeWidgetItem* item = item_of(system_key(slot));
  if (!item) return;
  QStringList groups;
  for (int g : groups_in_use(ws_.model().slot(slot))) groups << group_key(slot, g);
  if (groups != group_keys(slot)) rebuild_group_nodes(slot);
  relabel(item);
  keep_sorted();
  update_menu();
}

void system_browser::rebuild_group_nodes(int slot) {
  QTreeWidgetItem* parent = item_of(system_key(slot));
  if (!parent) return;
  const QString current = key_of(tree_->currentItem());
  rebuilding_ = true;
  qDeleteAll(parent->takeChildren());
  for (int g : groups_in_use(ws_.model().slot(slot))) add_group_item(parent, slot, g);
  QTreeWidgetItem* again = item_of(current);
  tree_->setCurrentItem(again ? again : parent);
  rebuilding_ = false;
}

void system_browser::remove_system_node(int slot) {
  if (shown_ == slot) shown_ = 0;
  if (copied_system_ == slot) copied_system_ = 0;
  QTreeWidgetItem* item = item_of(system_key(slot));
  const QTreeWidgetItem* current = tree_->currentItem();
  const bool held_current = current && (current == item || current->parent() == item);
  rebuilding_ = true;
  delete item;
  if (held_current) tree_->setCurrentItem(nullptr);
  rebuilding_ = false;
  if (slot_ == slot) {
    kind_ = node_kind::none;
    slot_ = group_ = 0;
  }
  update_menu();
}

void system_browser::remove_all() {
  rebuilding_ = true;
  for (int i = tree_->topLevelItemCount() - 1; i >= 0; --i)
    if (key_of(tree_->topLevelItem(i)) != settings_key) delete tree_->takeTopLevelItem(i);
  tree_->setCurrentItem(nullptr);
  rebuilding_ = false;
  shown_ = slot_ = group_ = copied_system_ = 0;
  kind_ = node_kind::none;
  update_menu();
}

void system_browser::show_system(int slot) {
  QTreeWidgetItem* item = item_of(system_key(slot));
  if (!item) return;
  if (tree_->currentItem() == item) select(item);
  else tree_->setCurrentItem(item);
}

void system_browser::load_system(int slot) {
  scanner_model& model = ws_.model();
  if (!model.in_use(slot)) return;
  shown_ = slot;
  model.current_system = slot;
  editors_.load(slot);
  update_menu();
}

bool system_browser::select_key(const QString& key) {
  QTreeWidgetItem* item = item_of(key);
  if (!item) return false;
  if (tree_->currentItem() == item) select(item);
  else tree_->setCurrentItem(item);
  return true;
}

QString system_browser::node_text(const QString& key) const {
  const QTreeWidgetItem* item = item_of(key);
  return item ? item->text(0) : QString();
}

bool system_browser::marked_partial(int slot) const {
  const QTreeWidgetItem* item = item_of(system_key(slot));
  return item && item->font(0).italic() && item->toolTip(0) == partial_tip;
}

QStringList system_browser::system_keys() const {
  QStringList keys;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    const QString k = key_of(tree_->topLevelItem(i));
    if (k != settings_key) keys << k;
  }
  return keys;
}

QStringList system_browser::group_keys(int slot) const {
  QStringList keys;
  if (const QTreeWidgetItem* item = item_of(system_key(slot)))
    for (int c = 0; c < item->childCount(); ++c) keys << key_of(item->child(c));
  return keys;
}

int system_browser::node_count() const {
  int count = tree_->topLevelItemCount();
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) count += tree_->topLevelItem(i)->childCount();
  return count;
}

// ---- labels -----------------------------------------------------------------

int system_browser::label_room(int margin_twips) const {
  return tree_->viewport()->width() - twips_to_px(margin_twips, tree_->logicalDpiX());
}

void system_browser::relabel(QTreeWidgetItem* top) {
  const int slot = slot_of_system_key(key_of(top));
  if (!renaming_.isEmpty() || slot == 0) return;
  const QFontMetrics metrics(tree_->font());
  const text_width width = [&metrics](const QString& s) { return metrics.horizontalAdvance(s); };
  const QSignalBlocker block(tree_);
  const system_slot& s = ws_.model().slot(slot);
  const QString name = system_name(slot);
  top->setText(0, labels_on_ ? system_label(name, s.sys[sysdata::quick_key], label_room(900), width) : name);
  top->setIcon(0, system_icon(type_code(s)));
  const bool partial = ws_.model().partial(slot);
  QFont font = top->font(0);
  font.setItalic(partial);
  top->setFont(0, font);
  top->setForeground(0, partial ? QBrush(partial_colour) : QBrush());
  top->setToolTip(0, partial ? partial_tip : QString());
  for (int c = 0; c < top->childCount(); ++c) {
    QTreeWidgetItem* child = top->child(c);
    const group_record& g = s.groups[group_of_key(key_of(child))];
    child->setText(0, labels_on_ ? group_label(g, label_room(1400), width) : g[groupdata::name]);
  }
}

void system_browser::rebuild_labels() {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) relabel(tree_->topLevelItem(i));
}

void system_browser::set_labels_shown(bool on) {
  labels_on_ = on;
  labels_button_->setText(on ? QStringLiteral("Hide") : QStringLiteral("Show"));
  rebuild_labels();
}

void system_browser::mark_refresh() {
  refresh_mark_ = true;
  if (!refresh_timer_->isActive()) refresh_timer_->start();
}

void system_browser::refresh_tick() {
  if (!refresh_mark_) return;
  editors_.redraw();
  rebuild_labels();
  refresh_mark_ = false;
}

void system_browser::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  mark_refresh();
}

bool system_browser::autosort() const { return menu_.autosort->isChecked(); }
void system_browser::set_autosort(bool on) { menu_.autosort->setChecked(on); }

// ---- selection ----------------------------------------------------------------

void system_browser::on_current_changed(QTreeWidgetItem* item) {
  if (rebuilding_ || !item) return;
  select(item);
}

void system_browser::select(QTreeWidgetItem* item) {
  scanner_model& model = ws_.model();
  if (kind_ == node_kind::group && slot_ == shown_ && model.in_use(shown_)) editors_.check_group(group_);

  const QString key = key_of(item);
  int slot = 0;
  int group = 0;
  node_kind kind = node_kind::none;
  if (key == settings_key) {
    kind = node_kind::settings;
    slot = settings_slot;
  } else if (const int n = slot_of_system_key(key)) {
    kind = node_kind::system;
    slot = n;
  } else if (const int g = group_of_key(key)) {
    kind = node_kind::group;
    slot = slot_of_system_key(key_of(item->parent()));
    group = g;
  }
  if (kind == node_kind::none || slot == 0) return;
  kind_ = kind;
  slot_ = slot;
  group_ = group;

  if (kind == node_kind::group && slot == shown_) editors_.apply_general(shown_);
  if (slot != shown_) {
    if (shown_ >= 1 && shown_ <= max_slots && model.in_use(shown_)) editors_.write_back(shown_);
    shown_ = slot;
    editors_.reset();
    if (slot != settings_slot) {
      model.current_system = slot;
      editors_.load(slot);
    }
  }
  if (kind == node_kind::group) model.current_group = group - 1;
  update_menu();

  if (kind == node_kind::system) emit show_general();
  if (kind == node_kind::group) {
    editors_.show_group(group);
    emit show_table(group);
  }
  if (kind == node_kind::settings) emit show_configuration();
}

bool system_browser::shown_is_race() const {
  return shown_ >= 1 && shown_ <= max_slots && is_race(ws_.model().slot(shown_));
}

void system_browser::update_menu() {
  menu_.for_selection(kind_ == node_kind::system, kind_ == node_kind::group, shown_is_race());
  menu_.paste_group->setEnabled(copied_group_.has_value());
  menu_.paste_system->setEnabled(copied_system_ != 0);
  menu_.copy_system->setEnabled(kind_ == node_kind::system || kind_ == node_kind::group);
}

void system_browser::on_context_menu(const QPoint& pos) {
  if (QTreeWidgetItem* item = tree_->itemAt(pos)) select_key(key_of(item));
  update_menu();
  menu_.menu->popup(tree_->viewport()->mapToGlobal(pos));
}

// ---- commands ---------------------------------------------------------------

void system_browser::new_system(const QString& cls) {
  scanner_model& model = ws_.model();
  if (shown_ >= 1 && shown_ <= max_slots && model.in_use(shown_)) editors_.write_back(shown_);
  const int n = model.find_free_slot();
  if (n == 0) return;
  model.clear_slot(n);
  const auto created = model.create_new_system(QStringLiteral("New System "), cls == sys_class::race ? 5 : 10, n, cls);
  if (!created.ok()) ws_.dialogs().message(not_saved_message(model.slot(n).sys[sysdata::name], created.what()));
  show_system(n);
}

void system_browser::add_group() {
  const int n = shown_;
  if (n < 1 || n > max_slots || !ws_.model().in_use(n)) return;
  editors_.write_back(n);
  table_document& document = editors_.document();
  if (document.slot() != n) return;
  const bool race = shown_is_race();
  const result<bool> added = document.edit_and_store(
      QStringLiteral("Add Group"), [race](const system_tables& t) { kav::add_group(t.grid, t.groups, race); });
  if (!added.ok()) ws_.dialogs().message(not_saved_message(QStringLiteral("New group"), added.problems.front().what));
  if (added.value) mark_refresh();
}

void system_browser::rename_group() {
  if (kind_ != node_kind::group || shown_is_race()) return;
  QTreeWidgetItem* item = item_of(group_key(slot_, group_));
  if (!item) return;
  renaming_ = key_of(item);
  {
    const QSignalBlocker block(tree_);
    item->setText(0, ws_.model().slot(slot_).groups[group_][groupdata::name]);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  tree_->editItem(item);
}

void system_browser::on_item_changed(QTreeWidgetItem* item) {
  if (renaming_.isEmpty() || key_of(item) != renaming_) return;
  const int slot = slot_of_system_key(key_of(item->parent()));
  const int g = group_of_key(key_of(item));
  // Taken before the write-back, whose announcement relabels the node.
  const QString name = clean_name(item->text(0));
  end_rename(item);
  if (slot == 0 || g == 0) return;
  editors_.document().edit(slot, QStringLiteral("Rename Group"),
                           [g, &name](const system_tables& t) { t.groups[g][groupdata::name] = name; });
  mark_refresh();
}

void system_browser::end_rename(QTreeWidgetItem* item) {
  renaming_.clear();
  if (!item) return;
  {
    const QSignalBlocker block(tree_);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  }
  if (item->parent()) relabel(item->parent());
}

void system_browser::delete_group() {
  if (kind_ != node_kind::group || slot_ != shown_ || editors_.loaded() != shown_) return;
  table_document& document = editors_.document();
  const int g = group_;
  if (g < 1 || g > int(document.grid().groups.size())) return;
  if (group_has_channels(document.grid().groups[g - 1])) {
    const QString question = delete_group_question(ws_.model().slot(shown_).groups[g][groupdata::name]);
    if (ws_.dialogs().ask(question, QStringLiteral(" "), dialog_buttons::yes_no, dialog_icon::question) != answer::yes)
      return;
  }
  document.edit(QStringLiteral("Delete Group"), [g](const system_tables& t) { remove_group(t.grid, t.groups, g); });
  select_shown_group();
}

void system_browser::select_shown_group() {
  if (!select_key(group_key(shown_, editors_.document().current_group() + 1))) select_key(system_key(shown_));
}

void system_browser::follow_group(int table) {
  QTreeWidgetItem* item = item_of(group_key(shown_, table + 1));
  if (!item) return;
  if (tree_->currentItem() != item) {
    // The editor shows the group already: only the highlight and the state follow.
    rebuilding_ = true;
    tree_->setCurrentItem(item);
    rebuilding_ = false;
  }
  kind_ = node_kind::group;
  slot_ = shown_;
  group_ = table + 1;
  update_menu();
}

void system_browser::sort_cars(bool by_driver) {
  if (!shown_is_race() || editors_.loaded() != shown_) return;
  editors_.document().sort_cars(by_driver);
  select_shown_group();
}

void system_browser::copy_group() {
  if (kind_ != node_kind::group || !ws_.model().in_use(slot_)) return;
  if (slot_ == shown_) editors_.write_back(slot_);
  copied_group_ = kav::copy_group(ws_.model(), slot_, group_);
  update_menu();
}

void system_browser::paste_group() {
  scanner_model& model = ws_.model();
  if (!copied_group_ || slot_ < 1 || slot_ > max_slots || !model.in_use(slot_)) return;
  const int n = slot_;
  if (n == shown_) editors_.write_back(n);
  table_document& document = editors_.document();
  const bool race = is_race(model.slot(n));
  if (document.slot() != n || free_group_number(model.slot(n).groups, race) == 0) return;
  if (!paste_group_allowed(type_code(model.slot(n)), copied_group_->source_type)) {
    ws_.dialogs().message(paste_type_message);
    return;
  }
  const group_clip& clip = *copied_group_;
  const result<bool> pasted =
      document.edit_and_store(QStringLiteral("Paste Group"), [race, &clip](const system_tables& t) {
        place_group(t.grid, t.groups, race, clip.name, clip.quick_key, clip.table);
      });
  if (!pasted.ok()) ws_.dialogs().message(not_saved_message(clip.name, pasted.problems.front().what));
  if (pasted.value) mark_refresh();
}

void system_browser::copy_system() {
  if (slot_ < 1 || slot_ > max_slots || !ws_.model().in_use(slot_)) return;
  if (slot_ == shown_) editors_.write_back(slot_);
  copied_system_ = slot_;
  update_menu();
}

void system_browser::paste_system() {
  if (copied_system_ < 1 || copied_system_ > max_slots) return;
  if (copied_system_ == shown_) editors_.write_back(shown_);
  if (const auto pasted = kav::paste_system(ws_.model(), copied_system_); !pasted.ok())
    ws_.dialogs().message(not_saved_message(
        QStringLiteral("Copy of ") + ws_.model().slot(copied_system_).sys[sysdata::name], pasted.what()));
}

void system_browser::follow_order() {
  const std::vector<int>& order = ws_.model().systems();
  const QString current = key_of(tree_->currentItem());
  QSet<QString> collapsed;
  rebuilding_ = true;
  std::vector<QTreeWidgetItem*> items;
  for (int i = tree_->topLevelItemCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* top = tree_->topLevelItem(i);
    if (key_of(top) == settings_key) continue;
    // A taken item no longer knows whether it was open.
    if (!top->isExpanded()) collapsed.insert(key_of(top));
    items.push_back(tree_->takeTopLevelItem(i));
  }
  for (int n : order) {
    const QString key = system_key(n);
    auto it = std::find_if(items.begin(), items.end(), [&](QTreeWidgetItem* i) { return key_of(i) == key; });
    if (it == items.end()) continue;
    tree_->addTopLevelItem(*it);
    (*it)->setExpanded(!collapsed.contains(key));
    items.erase(it);
  }
  for (QTreeWidgetItem* left : items) tree_->addTopLevelItem(left);  // never lose a node
  if (QTreeWidgetItem* again = item_of(current)) tree_->setCurrentItem(again);
  rebuilding_ = false;
}

void system_browser::keep_sorted() {
  if (sorted_by_name_ || autosort()) ws_.model().set_order(order_by_name(ws_.model()));
}

void system_browser::sort_by_name() {
  sorted_by_name_ = true;
  keep_sorted();
}

void system_browser::sort_by_quick_key(bool uniden) {
  sorted_by_name_ = false;
  const int before = int(system_keys().size());
  ws_.model().set_order(order_by_quick_key(ws_.model(), uniden));
  if (int(system_keys().size()) != before) emit status_message(QStringLiteral("sort cmd6 nodes missing"));
}

void system_browser::copy_quick_keys_into_names() {
  scanner_model& model = ws_.model();
  if (model.in_use(shown_)) editors_.write_back(shown_);
  kav::copy_quick_keys_into_names(model);
}

void system_browser::show_typed_name(int slot) {
  if (QTreeWidgetItem* item = item_of(system_key(slot))) relabel(item);
}

QString system_browser::system_name(int slot) const {
  const form_general* general = editors_.general_editor();
  if (editors_.loaded() == slot && general->current_slot() == slot) return general->name_box()->text();
  return ws_.model().slot(slot).sys[sysdata::name];
}

void system_browser::collapse_all() { tree_->collapseAll(); }
void system_browser::expand_all() { tree_->expandAll(); }

}  // namespace kav
