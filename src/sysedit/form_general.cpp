// SPDX-License-Identifier: GPL-3.0-or-later
#include "sysedit/form_general.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "document/table_document.h"
#include "model/data/reference_tables.h"
#include "model/rules/value_rules.h"
#include "model/user_dialogs.h"
#include "sysedit/quick_key_panel.h"
#include "sysedit/system_settings_dialog.h"

namespace kav {
namespace {

// warn_style marks a group key in use but not enabled (warn_group_qkeys). red_box marks a hold
// time that is not valid (hold_edited).
const QString warn_style = QStringLiteral("QCheckBox { background-color: rgb(255,192,192); }");
const QString warn_tip = QStringLiteral("red = Qkey is assigned to a group but not enabled");
const QString red_box = QStringLiteral("QLineEdit { background-color: rgb(255,192,192); }");

// Codes 32..126 without the comma and the double quote.
QValidator* name_keys(QObject* parent) {
  // Space, '!' and the ranges '#'..'+' and '-'..'~' together make that set. The escaped hyphen
  // starts the second range.
  return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ !#-+\\--~]*")), parent);
}

}  // namespace

// Builds the pages and hides every tab but General, since the other tabs depend on the type. The
// form follows outside edits of the model. vulmetdata must load a slot before any control writes
// reach a record.
form_general::form_general(workspace& ws, table_document& document, QWidget* parent)
    : QWidget(parent),
      ws_(ws),
      document_(document),
      pages_(new QTabWidget(this)),
      qkey_timer_(new QTimer(this)),
      // Its entries stand in the main window's menu bar beside the shared File, View, ... menus.
      menu_(new QMenu(QStringLiteral("&Edit"), this)) {
  // This is a public hook used by open_website; by default it hands the address to the desktop.
  open_url = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pages_, 1);
  pages_->addTab(build_general_page(), QStringLiteral("General"));
  pages_->addTab(new QLabel(QStringLiteral("Location"), this), QStringLiteral("Location"));
  // Trunk systems only come from files: their settings are shown and carried unchanged.
  trunk_type_ = new QLabel(this);
  trunk_type_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  trunk_type_->setWordWrap(true);
  pages_->addTab(trunk_type_, QStringLiteral("Trunk System Parameters"));
  trunk_freqs_ = new QTableWidget(trkfr_rows, 3, this);
  trunk_freqs_->setHorizontalHeaderLabels({QStringLiteral("Frequency"), QStringLiteral("Name"), QStringLiteral("LCN")});
  trunk_freqs_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  pages_->addTab(trunk_freqs_, QStringLiteral("Trunk Frequencies"));
  // Tabs 1..3 start hidden. show_type later shows tabs 2 and 3 for trunk systems; tab 1 is never
  // shown here.
  for (int i = 1; i <= 3; ++i) pages_->setTabVisible(i, false);

  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(6, 2, 6, 4);
  bottom->addWidget(new QLabel(QStringLiteral("Default Path For Files:"), this));
  default_path_ = new QLabel(this);
  default_path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  bottom->addWidget(default_path_, 1);
  auto* browse = new QPushButton(QStringLiteral("..."), this);
  browse->setFixedWidth(32);
  connect(browse, &QPushButton::clicked, this, &form_general::default_path_requested);
  bottom->addWidget(browse);
  layout->addLayout(bottom);
  set_default_path(ws_.data_dir);

  // The group quick keys of the loaded system may change in any window: the boxes follow.
  connect(&ws_.model(), &scanner_model::system_changed, this, [this](int slot, const QObject* origin) {
    // Edits made by this form carry itself as origin and are skipped, so only other windows'
    // changes reach follow_record.
    if (slot == slot_ && origin != this) follow_record();
  });
  qkey_timer_->setSingleShot(true);
  // The timer is single-shot at 100 ms, so several key changes in a row restart it and give one
  // refresh_quick_keys.
  qkey_timer_->setInterval(100);
  connect(qkey_timer_, &QTimer::timeout, this, &form_general::refresh_quick_keys);
  build_menu();
  refresh_quick_keys();
}

// easypick_, panel_, type_ and the prefix captions all have this form as their event filter, and
// each is unhooked here.
form_general::~form_general() {
  // Children are destroyed after this object's members: no event of theirs may reach it.
  for (QObject* watched : std::initializer_list<QObject*>{easypick_, panel_, type_}) watched->removeEventFilter(this);
  for (QLabel* l : prefix_captions_) l->removeEventFilter(this);
  for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
}

QWidget* form_general::build_general_page() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  int row = 0;
  // A caption made with prefixes true sends its events to eventFilter, where a double-click
  // prefixes the name.
  const auto caption = [&](const QString& text, bool prefixes) {
    auto* l = new QLabel(text, page);
    if (prefixes) {
      l->installEventFilter(this);
      prefix_captions_.append(l);
    }
    return l;
  };

  header_ = new QLabel(page);
  QFont bold = header_->font();
  bold.setBold(true);
  // The header shows the name in bold at 1.3 times the font size.
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  header_->setFont(bold);
  grid->addWidget(header_, row++, 0, 1, 4);

  name_ = new QLineEdit(page);
  name_->setValidator(name_keys(name_));
  name_->setMaxLength(16);  // what the record keeps
  counter_ = new QLabel(QStringLiteral("0"), page);
  auto* justify_button = new QPushButton(QStringLiteral("Justify"), page);
  justify_button->setToolTip(QStringLiteral("Center/Left Justify System Name"));
  grid->addWidget(caption(QStringLiteral("System Name:"), true), row, 0);
  grid->addWidget(name_, row, 1);
  grid->addWidget(counter_, row, 2);
  grid->addWidget(justify_button, row++, 3);
  connect(justify_button, &QPushButton::clicked, this, &form_general::justify);
  // textChanged fires for program and user changes alike and keeps the counter and header in step.
  // textEdited fires only for typing and announces the new name.
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& t) {
    counter_->setNum(int(t.size()));
    header_->setText(t);
  });
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (slot_ > 0) emit system_renamed(slot_, t);
  });
  // Return writes every control into the record at once and then asks for the icons to be
  // refreshed.
  connect(name_, &QLineEdit::returnPressed, this, [this] {
    apply();
    emit refresh_icons();
  });

  qkey_label_ = caption(QStringLiteral("Quick Key:"), true);
  qkey_ = new QComboBox(page);
  // The entries start without usage; refresh_quick_keys later rewrites their texts in place.
  qkey_->addItems(quick_key_entries({}));
  easypick_ = new QToolButton(page);
  easypick_->setText(QStringLiteral("EasyPick QuickKey"));
  easypick_->setArrowType(Qt::DownArrow);
  easypick_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  easypick_->installEventFilter(this);
  qkey_->setMinimumWidth(140);
  grid->addWidget(qkey_label_, row, 0);
  auto* qkey_row = new QHBoxLayout;
  qkey_row->addWidget(qkey_);
  qkey_row->addWidget(easypick_);
  qkey_row->addStretch(1);
  grid->addLayout(qkey_row, row++, 1, 1, 3);
  connect(qkey_, &QComboBox::activated, this, &form_general::choose_quick_key);
  // Hovering over the button also opens the panel, through eventFilter.
  connect(easypick_, &QToolButton::clicked, this, [this] { show_easypick(true); });

  type_ = new QComboBox(page);
  type_->addItems({QStringLiteral("Conventional"), QStringLiteral("Race")});
  type_->installEventFilter(this);
  grid->addWidget(caption(QStringLiteral("System Type:"), true), row, 0);
  auto* type_row = new QHBoxLayout;
  type_row->addWidget(type_);
  type_row->addStretch(1);
  grid->addLayout(type_row, row++, 1, 1, 3);
  connect(type_, &QComboBox::activated, this, &form_general::choose_type);

  lockout_ = new QCheckBox(QStringLiteral("Lockout System"), page);
  data_skip_ = new QCheckBox(QStringLiteral("Data Skip"), page);
  alert_ = new QCheckBox(QStringLiteral("Alert"), page);
  auto* flags = new QHBoxLayout;
  flags->addWidget(lockout_);
  flags->addWidget(data_skip_);
  flags->addWidget(alert_);
  flags->addStretch(1);
  grid->addLayout(flags, row++, 1, 1, 3);

  delay_ = new QComboBox(page);
  // The index equals the seconds, with 0 as Off, and params_.delay keeps the index.
  delay_->addItems({QStringLiteral("Off"), "1", "2", "3", "4", "5"});
  delay_unit_ = new QLabel(page);
  grid->addWidget(caption(QStringLiteral("Channel Delay Time:"), false), row, 0);
  auto* delay_row = new QHBoxLayout;
  delay_row->addWidget(delay_);
  delay_row->addWidget(delay_unit_);
  delay_row->addStretch(1);
  grid->addLayout(delay_row, row++, 1, 1, 3);
  // The unit label is shown only for indexes 1..5.
  connect(delay_, &QComboBox::currentIndexChanged, this, [this](int i) {
    delay_unit_->setText(delay_unit(i));
    delay_unit_->setVisible(i > 0);
  });

  hold_ = new QLineEdit(page);
  // The validator allows digits only; whether the value is in range is checked in hold_edited.
  hold_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), hold_));
  hold_->setToolTip(QStringLiteral("1-255 Seconds"));
  hold_->setMaximumWidth(60);
  slider_ = new QSlider(Qt::Horizontal, page);
  slider_->setRange(0, 255);
  slider_->setPageStep(10);
  auto* hold_row = new QHBoxLayout;
  hold_row->addWidget(hold_);
  hold_row->addWidget(new QLabel(QStringLiteral("Seconds"), page));
  hold_row->addWidget(slider_, 1);
  grid->addWidget(caption(QStringLiteral("System Hold Time:"), false), row, 0);
  grid->addLayout(hold_row, row++, 1, 1, 3);
  connect(hold_, &QLineEdit::textChanged, this, &form_general::hold_edited);
  // loading_ stops the slider from writing back while hold_edited moves it, so the text and the
  // slider do not loop.
  connect(slider_, &QSlider::valueChanged, this, [this](int v) {
    if (!loading_) hold_->setText(QString::number(v));
  });

  auto* keys = new QHBoxLayout;
  for (int p = 0; p < 10; ++p) {
    // Box p shows key (p+1)%10, so the boxes read 1..9 and then 0.
    const QString key = QString::number((p + 1) % 10);
    boxes_[p] = new QCheckBox(key, page);
    keys->addWidget(boxes_[p]);
    connect(boxes_[p], &QCheckBox::toggled, this, [this, key](bool on) {
      // Each toggle is a separate document edit named after its key. Toggles made while loading_
      // is set are not stored.
      if (!loading_) store_group_qkeys(on ? tr("Enable Group QKey %1").arg(key) : tr("Disable Group QKey %1").arg(key));
    });
  }
  auto* all_on = new QPushButton(QStringLiteral("All On"), page);
  auto* all_off = new QPushButton(QStringLiteral("All Off"), page);
  keys->addWidget(all_on);
  keys->addWidget(all_off);
  keys->addStretch(1);
  // All ten boxes are one step.
  const auto tick_all = [this](bool on) {
    // loading_ silences the ten per-box handlers, so all ten boxes change in one document step
    // instead of ten.
    loading_ = true;
    for (auto* b : boxes_) b->setChecked(on);
    loading_ = false;
    store_group_qkeys(on ? tr("Enable All Group QKeys") : tr("Disable All Group QKeys"));
  };
  connect(all_on, &QPushButton::clicked, this, [tick_all] { tick_all(true); });
  connect(all_off, &QPushButton::clicked, this, [tick_all] { tick_all(false); });
  grid->addWidget(new QLabel(QStringLiteral("Group QKey's that are enabled:"), page), row++, 0, 1, 4);
  grid->addLayout(keys, row++, 0, 1, 4);

  website_ = new QLineEdit(page);
  // Commas are refused here, since the other fields of the record are written without them.
  website_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^,]*")), website_));
  auto* open_site = new QPushButton(QStringLiteral("Open WebSite"), page);
  grid->addWidget(caption(QStringLiteral("System Website:"), true), row, 0);
  grid->addWidget(website_, row, 1, 1, 2);
  grid->addWidget(open_site, row++, 3);
  connect(website_, &QLineEdit::returnPressed, this, &form_general::apply);
  connect(open_site, &QPushButton::clicked, this, &form_general::open_website);

  file_ = new QLineEdit(page);
  file_->setReadOnly(true);
  grid->addWidget(caption(QStringLiteral("Path + Filename:"), true), row, 0);
  grid->addWidget(file_, row++, 1, 1, 3);

  auto* buttons = new QHBoxLayout;
  auto* status = new QPushButton(QStringLiteral("Status"), page);
  auto* overview = new QPushButton(QStringLiteral("QKey OverView"), page);
  buttons->addWidget(status);
  buttons->addWidget(overview);
  buttons->addStretch(1);
  connect(status, &QPushButton::clicked, this, &form_general::status_requested);
  connect(overview, &QPushButton::clicked, this, &form_general::overview_requested);
  grid->addLayout(buttons, row++, 0, 1, 4);
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);

  // The EasyPick panel floats over the page below its caption.
  panel_ = new quick_key_panel(page);
  panel_->hide();
  panel_->installEventFilter(this);
  connect(panel_, &quick_key_panel::key_pointed, this,
          [this](int key) { panel_->set_list(systems_on_key(all_records(), key)); });
  // Choosing key 3 sets position 4; choosing key 3 again while the position is 4 sets 0.
  connect(panel_, &quick_key_panel::key_chosen, this, [this](int key) {
    // Double-clicking the chosen key again sets none.
    choose_quick_key(params_.quick_key == key + 1 ? 0 : key + 1);
  });
  return page;
}

void form_general::build_menu() {
  menu_->addAction(QStringLiteral("Clear Filenames of All Systems"), this, &form_general::clear_filenames);
  menu_->addAction(QStringLiteral("Enable Group Qkeys for all Systems"), this,
                   &form_general::enable_group_qkeys_for_all);
  menu_->addAction(QStringLiteral("Set Parameters for All Systems"), this, &form_general::set_parameters_for_all);
}

const system_slot* form_general::record() const {
  // Returns null unless slot_ is in 1..max_slots and in use. After clear_boxes, slot_ is 0 and
  // every write path stops here.
  if (slot_ < 1 || slot_ > max_slots || !ws_.model().in_use(slot_)) return nullptr;
  return &ws_.model().slot(slot_);
}

std::vector<const system_record*> form_general::all_records() const {
  std::vector<const system_record*> out;
  // Only systems in use: a slot just closed may keep its records a moment longer.
  for (int n : ws_.model().systems()) out.push_back(&ws_.model().slot(n).sys);
  return out;
}

// ---- load and write-back ---------------------------------------------------------

void form_general::vulmetdata(int slot) {
  if (slot < 1 || slot > max_slots) return;
  slot_ = slot;
  system_slot& rec = ws_.model().slot(slot);
  // The trunk tables are kept as read so that write_params can put them back unchanged.
  const type_effects fx = load_params(rec, params_);
  loaded_trs_ = rec.trs;
  loaded_trkfr_ = rec.trkfr;
  to_controls();
  show_type(fx);
  refresh_quick_keys();
  // This reads the boxes, so it must come after to_controls.
  warn_group_qkeys();
}

void form_general::bewaar_global(int slot) {
  // Only the shown slot is saved, and only while it is in use; any other slot number is ignored.
  if (slot != slot_ || !record()) return;
  from_controls();
  {
    // The braces end rec's life before refresh_icons is emitted.
    system_edit rec = ws_.model().edit(slot_, this);
    write_params(params_, *rec, loaded_trs_, loaded_trkfr_);
    name_->setText(params_.name);
  }
  emit refresh_icons();
}

void form_general::apply() {
  if (!record()) return;
  from_controls();
  system_edit rec = ws_.model().edit(slot_, this);
  write_params(params_, *rec, loaded_trs_, loaded_trkfr_);
  name_->setText(params_.name);
  // node_text, when set, gives the announced text; otherwise the record's stored name is
  // announced.
  emit system_renamed(slot_, node_text ? node_text(slot_) : rec->sys[sysdata::name]);
}

void form_general::to_controls() {
  // loading_ keeps the box and slider handlers from writing back while the controls are filled.
  loading_ = true;
  name_->setText(params_.name);
  website_->setText(params_.website);
  file_->setText(params_.file_name);
  qkey_->setCurrentIndex(params_.quick_key);
  hold_->setText(params_.hold_time);
  // hold_edited is called directly too, so the slider and the red marking follow the loaded text
  // even when setText emits no change.
  hold_edited(params_.hold_time);
  delay_->setCurrentIndex(params_.delay);
  lockout_->setChecked(params_.lockout);
  data_skip_->setChecked(params_.data_skip);
  alert_->setChecked(params_.alert);
  for (int p = 0; p < 10; ++p) boxes_[p]->setChecked(params_.group_qkeys[p]);
  loading_ = false;
}

// This is the reverse of to_controls. Fields such as the type code and the trunk tables are not
// touched and keep what load_params or change_type set.
void form_general::from_controls() {
  params_.name = name_->text();
  params_.website = website_->text();
  params_.file_name = file_->text();
  params_.quick_key = qkey_->currentIndex();
  params_.hold_time = hold_->text();
  params_.delay = delay_->currentIndex();
  params_.lockout = lockout_->isChecked();
  params_.data_skip = data_skip_->isChecked();
  params_.alert = alert_->isChecked();
  for (int p = 0; p < 10; ++p) params_.group_qkeys[p] = boxes_[p]->isChecked();
}

void form_general::follow_record() {
  if (!record()) return;
  const system_record& sys = record()->sys;
  // Only the quick key and the group-key boxes follow outside edits; the other controls keep what
  // the user typed.
  const int key = quick_key_position(sys[sysdata::quick_key]);
  if (key != params_.quick_key) {
    params_.quick_key = key;
    qkey_->setCurrentIndex(key);
    qkey_timer_->start();
  }
  const QString keys = ten_digits(sys[sysdata::group_qkeys]);
  loading_ = true;
  for (int p = 0; p < 10; ++p) boxes_[p]->setChecked(keys[p] == u'1');
  loading_ = false;
  warn_group_qkeys();
}

void form_general::store_group_qkeys(const QString& what) {
  if (record()) {
    std::array<bool, 10> enabled{};
    for (int p = 0; p < 10; ++p) enabled[p] = boxes_[p]->isChecked();
    const QString keys = group_qkeys_text(enabled);
    // The edit goes through the document as one named step.
    document_.edit(slot_, what, [&keys](const system_tables& t) { t.sys[sysdata::group_qkeys] = keys; });
  }
  // With no record this clears every red mark.
  warn_group_qkeys();
}

void form_general::clear_boxes() {
  // slot_ 0 makes record() null, so writes from the controls are ignored until vulmetdata loads a
  // slot.
  slot_ = 0;
  name_->clear();
  file_->clear();
  params_.quick_key = 0;
  qkey_->setCurrentIndex(0);
}

void form_general::set_default_path(const QString& folder) { default_path_->setText(folder); }

// ---- type and quick keys ------------------------------------------------------------

void form_general::show_type(const type_effects& fx) {
  qkey_label_->setVisible(fx.show_quick_key);
  qkey_->setVisible(fx.show_quick_key);
  easypick_->setVisible(fx.show_quick_key);
  // Hiding the quick key also closes an open EasyPick panel.
  if (!fx.show_quick_key) show_easypick(false);
  // Tabs 2 and 3 are the two trunk pages.
  pages_->setTabVisible(2, fx.show_trunk_pages);
  pages_->setTabVisible(3, fx.show_trunk_pages);
  if (fx.show_trunk_pages) show_trunk_pages();
  show_type_choice();
}

void form_general::show_type_choice() {
  // A trunk system (only from files) shows its own type as a third entry.
  const bool trunk = is_trunk_type(params_.type_code);
  while (type_->count() > 2) type_->removeItem(2);
  if (trunk) type_->addItem(system_type_name(params_.type_code));
  type_->setCurrentIndex(trunk ? 2 : params_.type_code == 12 ? 1 : 0);
}

void form_general::show_trunk_pages() {
  trunk_type_->setText(QStringLiteral("System Type: ") + system_type_name(params_.type_code) +
                       QStringLiteral("\n\nThe trunk settings of this system are kept as they were read."));
  // trkfr rows and columns are 1-based, so cell (r, c) goes to table cell (r-1, c-1).
  for (int r = 1; r <= trkfr_rows; ++r)
    for (int c = 1; c <= 3; ++c) trunk_freqs_->setItem(r - 1, c - 1, new QTableWidgetItem(params_.trkfr[r][c]));
}

void form_general::choose_type(int visible_index) {
  // Entry 2 keeps the trunk system's own code, entry 1 means 12 and entry 0 means 0.
  const int code = visible_index == 2 ? params_.type_code : visible_index == 1 ? 12 : 0;
  // With no record, the same type or a refused trunk conversion, only the box is set back to the
  // current type.
  if (!record() || code == params_.type_code || (is_trunk_type(params_.type_code) && !convert_trunk(code))) {
    show_type_choice();
    return;
  }
  // The controls are read first so that typed values go into change_type along with params_.
  from_controls();
  const type_effects fx = change_type(ws_.model().edit(slot_, this)->sys, params_, code);
  // The quick key box is shown again from params_ after the change.
  qkey_->setCurrentIndex(params_.quick_key);
  show_type(fx);
  emit type_changed(slot_);
  emit quick_keys_changed();
  qkey_timer_->start();
}

bool form_general::convert_trunk(int code) {
  // A turn of the mouse wheel over the box chooses too: the trunk settings are lost only on purpose.
  const QString text = QStringLiteral("This will convert the ") + system_type_name(params_.type_code) +
                       QStringLiteral(" system into a ") + system_type_name(code) +
                       QStringLiteral(" system; its trunk settings are lost.\r\nAre you sure?");
  const QString title = QStringLiteral("Change System Type?");
  return ws_.dialogs().ask(text, title, dialog_buttons::yes_no, dialog_icon::question) == answer::yes;
}

void form_general::choose_quick_key(int position) {
  // Positions 0..10, where 0 is none.
  if (position < 0 || position > 10) return;
  params_.quick_key = position;
  qkey_->setCurrentIndex(position);
  // The model edit carries this form as origin, so its own system_changed handler skips it.
  if (record()) ws_.model().edit(slot_, this)->sys[sysdata::quick_key] = QString::number(position);
  emit quick_keys_changed();
  qkey_timer_->start();
}

void form_general::refresh_quick_keys() {
  const auto users = quick_key_users(all_records());
  const QStringList entries = quick_key_entries(users);
  // Only the item texts change, so the current index survives; the loop stops at the shorter of
  // the two lists.
  for (int i = 0; i < entries.size() && i < qkey_->count(); ++i) qkey_->setItemText(i, entries[i]);
  // The panel takes a 0-based key, or -1 when none is set.
  panel_->show_usage(users, params_.quick_key >= 1 ? params_.quick_key - 1 : -1);
}

void form_general::warn_group_qkeys() {
  const system_slot* rec = record();
  std::array<bool, 10> checked{};
  for (int p = 0; p < 10; ++p) checked[p] = boxes_[p]->isChecked();
  // With no record, no box is marked.
  const auto warn = rec ? unenabled_group_keys(*rec, checked) : std::array<bool, 10>{};
  for (int p = 0; p < 10; ++p) {
    boxes_[p]->setStyleSheet(warn[p] ? warn_style : QString());
    boxes_[p]->setToolTip(warn[p] ? warn_tip : QString());
  }
}

void form_general::show_easypick(bool on) {
  if (!on) {
    panel_->hide();
    return;
  }
  QWidget* page = panel_->parentWidget();
  // The panel opens with its top-left corner at the button's bottom-left, in page coordinates.
  QPoint at = easypick_->mapTo(page, QPoint(0, easypick_->height()));
  panel_->adjustSize();
  // Kept inside the page so that every key button can be reached.
  at.setX(std::max(0, std::min(at.x(), page->width() - panel_->width())));
  panel_->move(at);
  panel_->show();
  panel_->raise();
}

// ---- field actions --------------------------------------------------------------------

void form_general::hold_edited(const QString& text) {
  // A text that is not valid marks the box red and leaves the slider where it was.
  if (!hold_time_valid(text)) {
    hold_->setStyleSheet(red_box);
    return;
  }
  hold_->setStyleSheet(QString());
  // loading_ is put back as it was, so a call from to_controls stays in loading mode.
  const bool was = loading_;
  loading_ = true;
  // The slider's 0..255 range limits the value taken from leading_value.
  slider_->setValue(int(leading_value(text)));
  loading_ = was;
}

void form_general::justify() {
  name_->setText(justify_name(name_->text()));
  // The justified name is announced but is not written to the record here.
  if (slot_ > 0) emit system_renamed(slot_, name_->text());
}

void form_general::open_website() {
  const QString site = website_->text().trimmed();
  // Empty text or no open_url hook does nothing; fromUserInput turns a bare host name into a full
  // URL.
  if (!site.isEmpty() && open_url) open_url(QUrl::fromUserInput(site));
}

void form_general::clear_filenames() {
  const QString text = QStringLiteral("All filenames of all systems will be cleared. Are you sure?");
  const QString title = QStringLiteral("Delete Filenames?");
  if (ws_.dialogs().ask(text, title, dialog_buttons::yes_no, dialog_icon::error) != answer::yes) return;
  scanner_model& model = ws_.model();
  // Every slot's file name is cleared, whether in use or not. Clearing params_ as well keeps a
  // later apply from writing the old name back.
  for (int n = 1; n <= max_slots; ++n) model.slot(n).file_name.clear();
  for (int n : model.systems()) model.notify_changed(n, this);
  file_->clear();
  params_.file_name.clear();
}

void form_general::enable_group_qkeys_for_all() {
  // One step in each system's history.
  for (int n : ws_.model().systems())
    document_.edit(n, tr("Enable Group Qkeys for all Systems"),
                   [](const system_tables& t) { t.sys[sysdata::group_qkeys] = QStringLiteral("1111111111"); });
  // This brings the shown boxes in line with the records just edited.
  follow_record();
}

void form_general::set_parameters_for_all() {
  // What is typed for the shown system goes in first, so the change applies on top of it.
  if (record()) bewaar_global(slot_);
  system_settings_dialog dialog(
      [this](const system_settings_change& change) {
        apply_system_settings(ws_.model(), change, this);
        // The shown system is reloaded so that its controls hold the new values and a later save
        // cannot write the old ones back.
        if (record()) vulmetdata(slot_);
      },
      this);
  dialog.exec();
}

void form_general::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Each showing refreshes the quick-key texts after 100 ms, which picks up changes made while the
  // form was hidden.
  qkey_timer_->start();
}

void form_general::keyPressEvent(QKeyEvent* event) {
  // The boxes leave F3 to the page, wherever the focus is.
  if (event->key() == Qt::Key_F3) {
    // The key is used up here and the lookup is asked for with an empty text.
    emit fcc_lookup_requested(QString());
    return;
  }
  QWidget::keyPressEvent(event);
}

bool form_general::eventFilter(QObject* watched, QEvent* event) {
  // Hovering over the EasyPick button opens the panel.
  if (watched == easypick_ && event->type() == QEvent::Enter) show_easypick(true);
  if ((watched == panel_ || watched == easypick_) && event->type() == QEvent::Leave) {
    // Hidden once the mouse is over the rest of the page; moving between caption and panel keeps it.
    QTimer::singleShot(300, this, [this] {
      if (!easypick_->underMouse() && !panel_->underMouse()) show_easypick(false);
    });
  }
  // Focusing the type box closes the panel.
  if (watched == type_ && event->type() == QEvent::FocusIn) show_easypick(false);
  auto* label = qobject_cast<QLabel*>(watched);
  // A double-click on a prefix caption puts the current quick-key entry in front of the name
  // through prefix_quick_key, and the event is used up; all other events pass on.
  if (event->type() == QEvent::MouseButtonDblClick && label && prefix_captions_.contains(label)) {
    const int q = qkey_->currentIndex();
    name_->setText(prefix_quick_key(name_->text(), q >= 0 ? qkey_->itemText(q) : QString(), q));
    if (slot_ > 0) emit system_renamed(slot_, name_->text());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kav
