// SPDX-License-Identifier: GPL-3.0-or-later
#include "io_ui/rr_form1_conv.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "io_ui/rr_settings_page.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"

namespace kav {
namespace {

using rr::request_kind;

// This is the index of the "Callsign:" column among the five headers of the frequencies list.
constexpr int call_sign_column = 4;
// These tab positions follow the order build() adds the tabs; the settings tab comes third.
enum { categories_tab, frequencies_tab };

// A list that keeps the order it is filled in until a column header is
// clicked; from then on each click sorts by that column, ascending and
// descending in turn.
QTreeWidget* check_list(const QStringList& headers, QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setHeaderLabels(headers);
  list->setRootIsDecorated(false);
  list->header()->setSectionsClickable(true);
  // The first click turns sorting on and sorts ascending. After that the lambda returns at once,
  // and the view's own header sorting handles later clicks.
  QObject::connect(list->header(), &QHeaderView::sectionClicked, list, [list](int column) {
    if (list->isSortingEnabled()) return;
    list->setSortingEnabled(true);
    list->sortByColumn(column, Qt::AscendingOrder);
  });
  return list;
}

void fit_columns(QTreeWidget* list) {
  for (int c = 0; c < list->columnCount(); ++c) list->resizeColumnToContents(c);
}

// The user-checkable flag gives column 0 a check box, which starts unchecked.
QTreeWidgetItem* checkable(QTreeWidget* list, const QStringList& columns) {
  auto* item = new QTreeWidgetItem(columns);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(0, Qt::Unchecked);
  list->addTopLevelItem(item);
  return item;
}

// Signals are blocked so that clearing and refilling does not fire currentIndexChanged and start
// the choose_* slots. The first entry carries no data; chosen() treats index 0 as nothing chosen.
void refill(QComboBox* list, const QString& first, const QList<std::pair<QString, QString>>& entries) {
  const QSignalBlocker quiet(list);
  list->clear();
  list->addItem(first);
  for (const auto& [text, id] : entries) list->addItem(text, id);
}

template <typename T>
QList<std::pair<QString, QString>> named(const std::vector<T>& records, QString T::*id) {
  QList<std::pair<QString, QString>> out;
  for (const T& r : records) out.append({r.name, r.*id});
  return out;
}

}  // namespace

// The preview job is constructed with client_, the same client whose signals this window connects
// to.
rr_form1_conv::rr_form1_conv(workspace& ws, QWidget* parent)
    : QWidget(parent, Qt::Window), ws_(ws), settings_(rr::service_settings::load(ws.settings())), preview_(client_) {
  setWindowTitle(QStringLiteral("Tevor Software - WebService - Conventional Systems"));
  build();
  client_.set_base_url(settings_.url);
  if (!settings_.ca_file.isEmpty()) {
    // A CA file that cannot be set does not stop the window; its error is shown in the status
    // line.
    if (const auto trusted = client_.set_ca_file(settings_.ca_file); !trusted.ok()) set_status(trusted.what());
  }
  connect(&client_, &rr::client::state_changed, this, &rr_form1_conv::link_state_changed);
  connect(&client_, &rr::client::replied, this, &rr_form1_conv::replied);
  connect(&client_, &rr::client::failed, this, [this](request_kind kind, const rr::failure& why) {
    // Frequencies requests are skipped here to avoid a second report of the same failure.
    if (kind != request_kind::frequencies) show_failure(why);  // the preview reports its own
  });
  connect(&preview_, &rr::preview_job::progress, this, &rr_form1_conv::preview_progress);
  connect(&preview_, &rr::preview_job::finished, this, &rr_form1_conv::preview_done);
  connect(&preview_, &rr::preview_job::failed, this, [this](const rr::failure& why) {
    // A failed preview drops any pending creation. It also hides the progress bar and re-enables
    // Create only while a real state is chosen.
    create_after_preview_ = false;
    progress_->hide();
    create_->setEnabled(state_->currentIndex() > 0);
    show_failure(why);
  });
  refresh_quick_keys();
  // Starting on the placeholder state hides the selection panel and disables Create until a state
  // is picked.
  choose_state(0);
}

rr_form1_conv::~rr_form1_conv() {
  // The client's signals are cut first so that the cancels below cannot reach slots of a window
  // that is being destroyed.
  QObject::disconnect(&client_, nullptr, this, nullptr);
  preview_.cancel();
  client_.cancel();
}

void rr_form1_conv::build() {
  user_ = new QLineEdit(this);
  password_ = new QLineEdit(this);
  password_->setEchoMode(QLineEdit::Password);
  password_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
  connect_ = new QPushButton(QStringLiteral("Connect"), this);
  auto* account = new QHBoxLayout;
  account->addWidget(new QLabel(QStringLiteral("User Name:"), this));
  account->addWidget(user_);
  account->addWidget(new QLabel(QStringLiteral("Password:"), this));
  account->addWidget(password_);
  account->addWidget(connect_);

  country_ = new QComboBox(this);
  int country_index = 0;
  for (const auto& c : rr::countries()) {
    country_->addItem(QLatin1String(c.name), c.code);
    // Only the two countries with full coverage are remembered.
    if ((c.code == 1 || c.code == 2) && QString::number(c.code) == settings_.country.trimmed())
      country_index = country_->count() - 1;
  }
  country_->setCurrentIndex(country_index);
  state_ = new QComboBox(this);
  refill(state_, QStringLiteral("Select State"), {});
  view_state_ = new QPushButton(QStringLiteral("View State Information"), this);
  auto* where = new QFormLayout;
  where->addRow(QStringLiteral("Country:"), country_);
  auto* state_row = new QHBoxLayout;
  state_row->addWidget(state_, 1);
  state_row->addWidget(view_state_);
  where->addRow(QStringLiteral("State:"), state_row);

  panel_ = new QFrame(this);
  panel_->setFrameShape(QFrame::StyledPanel);
  panel_->setAutoFillBackground(true);
  state_agency_ = new QComboBox(panel_);
  county_ = new QComboBox(panel_);
  county_agency_caption_ = new QLabel(QStringLiteral("Agencies in County:"), panel_);
  county_agency_ = new QComboBox(panel_);
  view_agency_ = new QPushButton(QStringLiteral("View Agency"), panel_);
  view_county_ = new QPushButton(QStringLiteral("View County"), panel_);
  auto* selection = new QGridLayout(panel_);
  selection->addWidget(new QLabel(QStringLiteral("Statewide Agency:"), panel_), 0, 0);
  selection->addWidget(state_agency_, 0, 1);
  selection->addWidget(view_agency_, 0, 2);
  selection->addWidget(new QLabel(QStringLiteral("County:"), panel_), 1, 0);
  selection->addWidget(county_, 1, 1);
  selection->addWidget(view_county_, 1, 2);
  selection->addWidget(county_agency_caption_, 2, 0);
  selection->addWidget(county_agency_, 2, 1);
  selection->setColumnStretch(1, 1);

  tabs_ = new QTabWidget(this);
  auto* cat_page = new QWidget(tabs_);
  categories_ = check_list({QStringLiteral("Sub Category:"), QStringLiteral("Category:")}, cat_page);
  auto* cat_all = new QPushButton(QStringLiteral("Select All"), cat_page);
  auto* cat_none = new QPushButton(QStringLiteral("UnSelect All"), cat_page);
  preview_button_ = new QPushButton(QStringLiteral("Preview Frequencies"), cat_page);
  auto* cat_buttons = new QHBoxLayout;
  for (QPushButton* b : {cat_all, cat_none, preview_button_}) cat_buttons->addWidget(b);
  cat_buttons->addStretch();
  auto* cat_layout = new QVBoxLayout(cat_page);
  cat_layout->addWidget(categories_);
  cat_layout->addLayout(cat_buttons);
  tabs_->addTab(cat_page, QStringLiteral("Categories:"));

  auto* freq_page = new QWidget(tabs_);
  frequencies_ =
      check_list({QStringLiteral("Frequencies:"), QStringLiteral("Description:"),
                  QStringLiteral("SubCategory/Category:"), QStringLiteral("Subtone:"), QStringLiteral("Callsign:")},
                 freq_page);
  auto* freq_all = new QPushButton(QStringLiteral("Select All"), freq_page);
  auto* freq_none = new QPushButton(QStringLiteral("UnSelect All"), freq_page);
  auto* freq_preview = new QPushButton(QStringLiteral("Preview Frequencies"), freq_page);
  view_map_ = new QPushButton(QStringLiteral("View Map (CallSign required)"), freq_page);
  view_map_->setEnabled(false);
  auto* freq_buttons = new QHBoxLayout;
  for (QPushButton* b : {freq_all, freq_none, freq_preview, view_map_}) freq_buttons->addWidget(b);
  freq_buttons->addStretch();
  auto* freq_layout = new QVBoxLayout(freq_page);
  freq_layout->addWidget(frequencies_);
  freq_layout->addLayout(freq_buttons);
  tabs_->addTab(freq_page, QStringLiteral("Frequencies:"));
  settings_page_ = new rr_settings_page(settings_, client_, ws_.settings(), ws_.dialogs(), tabs_);
  tabs_->addTab(settings_page_, QStringLiteral("Settings:"));

  system_name_ = new QLineEdit(this);
  quick_key_ = new QComboBox(this);
  quick_key_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  create_ = new QPushButton(QStringLiteral("Create System"), this);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("Systemname:"), this));
  bottom->addWidget(system_name_);
  bottom->addWidget(new QLabel(QStringLiteral("System QuickKey:"), this));
  bottom->addWidget(quick_key_);
  bottom->addWidget(create_);

  status_ = new QLabel(this);
  link_ = new QLabel(this);
  progress_ = new QProgressBar(this);
  progress_->hide();
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setEnabled(false);
  auto* status_row = new QHBoxLayout;
  status_row->addWidget(status_, 1);
  status_row->addWidget(progress_);
  status_row->addWidget(link_);
  status_row->addWidget(cancel_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(account);
  layout->addLayout(where);
  layout->addWidget(panel_);
  layout->addWidget(tabs_, 1);
  layout->addLayout(bottom);
  layout->addLayout(status_row);
  resize(760, 560);

  connect(connect_, &QPushButton::clicked, this, &rr_form1_conv::connect_account);
  connect(user_, &QLineEdit::returnPressed, this, &rr_form1_conv::connect_account);
  connect(password_, &QLineEdit::returnPressed, this, &rr_form1_conv::connect_account);
  connect(state_, &QComboBox::currentIndexChanged, this, &rr_form1_conv::choose_state);
  connect(county_, &QComboBox::currentIndexChanged, this, &rr_form1_conv::choose_county);
  connect(state_agency_, &QComboBox::currentIndexChanged, this, &rr_form1_conv::choose_state_agency);
  connect(county_agency_, &QComboBox::currentIndexChanged, this, &rr_form1_conv::choose_county_agency);
  // On a placeholder entry, chosen() yields an empty id and open_page then opens nothing.
  connect(view_state_, &QPushButton::clicked, this, [this] { open_page(QStringLiteral("stid"), chosen(state_)); });
  connect(view_agency_, &QPushButton::clicked, this,
          [this] { open_page(QStringLiteral("aid"), chosen(state_agency_)); });
  connect(view_county_, &QPushButton::clicked, this, [this] { open_page(QStringLiteral("ctid"), chosen(county_)); });
  connect(view_map_, &QPushButton::clicked, this, [this] {
    if (!map_call_sign_.isEmpty()) open_(QUrl(rr::call_sign_page(settings_.url, map_call_sign_)));
  });
  connect(cat_all, &QPushButton::clicked, this, [this] { tick_categories(true); });
  connect(cat_none, &QPushButton::clicked, this, [this] { tick_categories(false); });
  connect(freq_all, &QPushButton::clicked, this, [this] { tick_frequencies(true); });
  connect(freq_none, &QPushButton::clicked, this, [this] { tick_frequencies(false); });
  connect(preview_button_, &QPushButton::clicked, this, &rr_form1_conv::start_preview);
  connect(freq_preview, &QPushButton::clicked, this, &rr_form1_conv::start_preview);
  // Any tick change in the categories marks the preview as stale, so Create runs a fresh preview
  // before it makes a system.
  connect(categories_, &QTreeWidget::itemChanged, this, [this] { preview_finished_ = false; });
  // A clicked frequency row supplies the callsign for View Map. A row without a callsign disables
  // the button.
  connect(frequencies_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    map_call_sign_ = item->text(call_sign_column).trimmed();
    view_map_->setEnabled(!map_call_sign_.isEmpty());
  });
  // rr::system_name_text filters the typed name. setText runs only when the filtered text differs,
  // so the slot re-enters once with text that already matches and then stops.
  connect(system_name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const QString kept = rr::system_name_text(text);
    if (kept != text) system_name_->setText(kept);
  });
  connect(create_, &QPushButton::clicked, this, &rr_form1_conv::create_system);
  connect(cancel_, &QPushButton::clicked, this, &rr_form1_conv::cancel_running);
}

QString rr_form1_conv::chosen(const QComboBox* list) const {
  // Index 0 is the placeholder, so it yields an empty id; otherwise the id is the item's data.
  return list->currentIndex() > 0 ? list->currentData().toString() : QString();
}

void rr_form1_conv::set_status(const QString& text) const { status_->setText(text); }

void rr_form1_conv::connect_account() {
  // A click is ignored while a request runs and Connect is disabled.
  if (client_.busy() && !connect_->isEnabled()) return;
  // The states request takes the client over: a preview under way ends here.
  preview_.cancel();
  create_after_preview_ = false;
  progress_->hide();
  client_.set_account(user_->text(), password_->text());
  connect_->setEnabled(false);
  set_status(QStringLiteral("Fill States"));
  client_.fetch(request_kind::states, country_->currentData().toString());
}

void rr_form1_conv::link_state_changed(rr::link_state s) {
  const bool waiting = rr::is_waiting(s);
  link_->setText(waiting ? QStringLiteral("WAIT ") + rr::state_text(s) : rr::state_text(s));
  // While the link is waiting, the four selection lists are disabled so the choice cannot change
  // under a running request. Connect becomes available again only once the link is disconnected.
  for (QComboBox* list : {state_, county_, state_agency_, county_agency_}) list->setEnabled(!waiting);
  if (s == rr::link_state::disconnected) connect_->setEnabled(true);
  // Cancel stays enabled while the client is busy or a creation is waiting for its preview.
  cancel_->setEnabled(client_.busy() || create_after_preview_);
}

void rr_form1_conv::replied(request_kind kind, const QByteArray& body) {
  // A reply that cannot be read reports its error and returns false, which keeps the panel's
  // palette as it is.
  auto unread = [this](const QString& error) {
    set_status(error);  // a reply that cannot be read leaves the lists as they are
    return false;
  };
  bool read = true;
  switch (kind) {
    case request_kind::states: {
      const auto states = rr::parse_states(body);
      if (!states.ok()) {
        read = unread(states.message());
        break;
      }
      QList<std::pair<QString, QString>> entries;
      for (const auto& s : states.value) entries.append({s.label(), s.stid});
      // refill blocks signals, so choose_state(0) is called directly to reset the panel to the
      // placeholder state.
      refill(state_, QStringLiteral("Select State"), entries);
      choose_state(0);
      set_status(QStringLiteral("Done"));
      break;
    }
    case request_kind::counties: {
      const auto counties = rr::parse_counties(body);
      if (!counties.ok()) {
        read = unread(counties.message());
        break;
      }
      refill(county_, QStringLiteral("   Select County"), named(counties.value, &rr::county::ctid));
      // The counties reply chains the statewide agencies request for the same state, so one state
      // choice loads both lists in turn.
      client_.fetch(request_kind::state_agencies, chosen(state_));
      break;
    }
    case request_kind::state_agencies: {
      auto agencies = rr::parse_state_agencies(body);
      if (!agencies.ok()) {
        read = unread(agencies.message());
        break;
      }
      // A stable sort keeps the server's order among agencies with equal names.
      std::stable_sort(agencies.value.begin(), agencies.value.end(),
                       [](const auto& a, const auto& b) { return a.name < b.name; });
      refill(state_agency_, QStringLiteral("   Select Agency"), named(agencies.value, &rr::agency::aid));
      set_status(QStringLiteral("Done"));
      break;
    }
    case request_kind::county: {
      const auto content = rr::parse_county(body);
      if (!content.ok()) {
        read = unread(content.message());
        break;
      }
      fill_categories(content.value.subcategories);
      refill(county_agency_, QStringLiteral("   Select Agency"), named(content.value.agencies, &rr::agency::aid));
      // The county agency list and its caption appear only when the county has agencies.
      county_agency_caption_->setVisible(!content.value.agencies.empty());
      county_agency_->setVisible(!content.value.agencies.empty());
      set_status(QStringLiteral("Waiting for County selection"));
      break;
    }
    case request_kind::agency: {
      const auto subs = rr::parse_agency(body);
      if (!subs.ok()) {
        read = unread(subs.message());
        break;
      }
      fill_categories(subs.value);
      set_status(QStringLiteral("Done"));
      break;
    }
    // Frequencies replies return before the palette reset because the preview job handles them.
    case request_kind::frequencies: return;  // the preview's
  }
  // A readable reply restores the default palette, which clears the red background show_failure
  // sets on a refused account.
  if (read) panel_->setPalette(QPalette());
}

void rr_form1_conv::show_failure(const rr::failure& why) {
  // An empty status line keeps the current status. Connect is re-enabled so the user can try
  // again.
  if (!why.status_line.isEmpty()) set_status(why.status_line);
  connect_->setEnabled(true);
  if (why.account_refused) {
    QPalette red = panel_->palette();
    red.setColor(QPalette::Window, QColor(255, 192, 192));
    panel_->setPalette(red);
  }
  ws_.dialogs().message(why.text, why.title);
}

// This drops everything derived from the previous selection. listed_ counts the preview entries
// already shown, so resetting it to 0 lets a new preview fill the list from its first entry.
void rr_form1_conv::discard_selection() {
  preview_.cancel();
  create_after_preview_ = false;
  preview_finished_ = false;
  progress_->hide();
  categories_->clear();
  frequencies_->clear();
  listed_ = 0;
  map_call_sign_.clear();
  view_map_->setEnabled(false);
}

// Index 0 hides the panel and disables Create. Otherwise the three lower lists are emptied and the
// counties are fetched, and that reply then fetches the statewide agencies.
void rr_form1_conv::choose_state(int index) {
  discard_selection();
  const bool chosen_one = index > 0;
  create_->setEnabled(chosen_one);
  view_state_->setEnabled(chosen_one);
  panel_->setVisible(chosen_one);
  if (!chosen_one) return;
  refill(county_, QStringLiteral("   Select County"), {});
  refill(state_agency_, QStringLiteral("   Select Agency"), {});
  refill(county_agency_, QStringLiteral("   Select Agency"), {});
  county_agency_caption_->hide();
  county_agency_->hide();
  client_.fetch(request_kind::counties, chosen(state_));
}

void rr_form1_conv::choose_county(int index) {
  // The placeholder does nothing. A real county becomes the default system name.
  if (index <= 0) return;
  system_name_->setText(county_->currentText());
  {
    // The statewide agency goes back to its placeholder with signals blocked, so
    // choose_state_agency does not run and fetch. A county and a statewide agency are never chosen
    // together.
    const QSignalBlocker quiet(state_agency_);
    state_agency_->setCurrentIndex(0);
  }
  discard_selection();
  tabs_->setCurrentIndex(categories_tab);
  client_.fetch(request_kind::county, chosen(county_));
}

void rr_form1_conv::choose_state_agency(int index) {
  if (index <= 0) return;
  // The county goes back to its placeholder without signals, and the county agencies are removed
  // because they belong to that county.
  system_name_->setText(state_agency_->currentText());
  {
    const QSignalBlocker quiet(county_);
    county_->setCurrentIndex(0);
  }
  refill(county_agency_, QStringLiteral("   Select Agency"), {});
  county_agency_caption_->hide();
  county_agency_->hide();
  discard_selection();
  tabs_->setCurrentIndex(categories_tab);
  client_.fetch(request_kind::agency, chosen(state_agency_));
}

void rr_form1_conv::choose_county_agency(int index) {
  // The county stays selected here, so make_system still takes the county page as the system's
  // website.
  if (index <= 0) return;
  system_name_->setText(county_agency_->currentText());
  discard_selection();
  tabs_->setCurrentIndex(categories_tab);
  client_.fetch(request_kind::agency, chosen(county_agency_));
}

void rr_form1_conv::fill_categories(const std::vector<rr::subcategory>& subs) {
  categories_->clear();
  // Each row keeps its subcategory id in column 0's UserRole. The rows are sorted by subcategory
  // name before the first rows are ticked.
  for (const auto& s : subs) checkable(categories_, {s.name, s.category})->setData(0, Qt::UserRole, s.scid);
  categories_->sortItems(0, Qt::AscendingOrder);
  fit_columns(categories_);
  tick_categories(true);
}

void rr_form1_conv::tick_categories(bool first_twenty) {
  // The argument true ticks only the first rr::max_import_groups rows in display order and unticks
  // the rest. The argument false unticks every row.
  for (int i = 0; i < categories_->topLevelItemCount(); ++i)
    categories_->topLevelItem(i)->setCheckState(
        0, first_twenty && i < rr::max_import_groups ? Qt::Checked : Qt::Unchecked);
  // This line also clears the flag when the list is empty and no itemChanged signal fires.
  preview_finished_ = false;
}

void rr_form1_conv::tick_frequencies(bool on) {
  for (int i = 0; i < frequencies_->topLevelItemCount(); ++i)
    frequencies_->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Each ticked row is rebuilt into a subcategory from its name, the id stored in UserRole and the
// category text. The progress bar counts ticked subcategories, from 0 up to their number.
void rr_form1_conv::start_preview() {
  std::vector<rr::subcategory> ticked;
  for (int i = 0; i < categories_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = categories_->topLevelItem(i);
    if (item->checkState(0) == Qt::Checked)
      ticked.push_back({item->text(0), item->data(0, Qt::UserRole).toString(), item->text(1)});
  }
  preview_.cancel();
  preview_finished_ = false;
  create_->setEnabled(false);
  frequencies_->clear();
  listed_ = 0;
  map_call_sign_.clear();
  view_map_->setEnabled(false);
  tabs_->setCurrentIndex(frequencies_tab);
  progress_->setRange(0, int(ticked.size()));
  progress_->setValue(0);
  progress_->show();
  set_status(QStringLiteral("Preview Frequencies"));
  preview_.start(ticked);
}

void rr_form1_conv::preview_progress(int done, int total) {
  const rr::preview& p = preview_.result();
  // Only entries past listed_ are added, so rows appear while the job runs. UserRole keeps the
  // entry's index in the result, which lets make_system find it after the user re-sorts the list.
  for (; listed_ < p.entries.size(); ++listed_) {
    const rr::preview_entry& e = p.entries[listed_];
    // e.group is used 1-based: group 1 takes labels[0].
    checkable(frequencies_, {e.f.freq_out, e.f.desc, p.labels[std::size_t(e.group - 1)], e.subtone, e.f.fcc})
        ->setData(0, Qt::UserRole, int(listed_));
  }
  fit_columns(frequencies_);
  progress_->setValue(done);
  set_status(QStringLiteral("Preview Frequencies %1/%2").arg(done).arg(total));
}

void rr_form1_conv::preview_done() {
  progress_->hide();
  // Every previewed frequency starts ticked. A beep signals that the result's counts differ.
  tick_frequencies(true);
  preview_finished_ = true;
  create_->setEnabled(state_->currentIndex() > 0);
  if (preview_.result().counts_differ()) QApplication::beep();
  set_status(QStringLiteral("Done"));
  // A Create that was waiting for this preview now continues.
  if (create_after_preview_) make_system();
}

void rr_form1_conv::create_system() {
  if (state_->currentIndex() <= 0) return;
  // Without a finished preview, the creation is marked pending and a preview starts. preview_done
  // then calls make_system, and Cancel stays enabled so the user can stop both.
  if (!preview_finished_) {
    create_after_preview_ = true;
    start_preview();
    cancel_->setEnabled(create_after_preview_);
    return;
  }
  make_system();
}

void rr_form1_conv::make_system() {
  create_after_preview_ = false;
  cancel_->setEnabled(client_.busy());
  // The ticks and the order of the frequencies list decide what becomes a channel.
  rr::preview p = preview_.result();
  std::vector<rr::preview_entry> in_list;
  for (int i = 0; i < frequencies_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = frequencies_->topLevelItem(i);
    rr::preview_entry e = p.entries.at(std::size_t(item->data(0, Qt::UserRole).toInt()));
    e.ticked = item->checkState(0) == Qt::Checked;
    in_list.push_back(e);
  }
  p.entries = std::move(in_list);
  QString website;
  // The website is the county page when a county is chosen, else the statewide agency page, else
  // empty.
  if (county_->currentIndex() > 0) website = rr::web_page(settings_.url, QStringLiteral("ctid"), chosen(county_));
  else if (state_agency_->currentIndex() > 0)
    website = rr::web_page(settings_.url, QStringLiteral("aid"), chosen(state_agency_));
  const int key = quick_key_->currentIndex();
  // Quick key index 0 means no key. Any other index is passed as its number, so index 3 becomes
  // "3".
  const rr::system_choice choice{system_name_->text(), key > 0 ? QString::number(key) : QString(), website};
  const import_result made = rr::create_system(ws_.model(), p, choice);

  QStringList notes;
  for (const auto& problem : made.problems) notes << problem.text();
  if (made.store_failed) notes << made.store_error;
  // When nothing was added, the problems and any store error are shown together. After a success
  // they are shown only when there are some.
  if (!made.added) {
    set_status(QStringLiteral("No system was created"));
    ws_.dialogs().message(notes.join(u'\n'), QStringLiteral("Create System"));
    return;
  }
  // The quick key list is rebuilt after a system is made, since the new system may change which
  // keys rr::quick_key_list offers.
  refresh_quick_keys();
  set_status(QStringLiteral("System %1 created").arg(made.name));
  if (!notes.isEmpty()) ws_.dialogs().message(notes.join(u'\n'), QStringLiteral("System ") + made.name);
  emit system_created(made.slot);
}

void rr_form1_conv::cancel_running() {
  // A pending creation is dropped along with both transfers, and Create is re-enabled only while a
  // state is chosen.
  create_after_preview_ = false;
  preview_.cancel();
  client_.cancel();
  progress_->hide();
  create_->setEnabled(state_->currentIndex() > 0);
  set_status(QStringLiteral("Cancelled"));
}

void rr_form1_conv::refresh_quick_keys() {
  // The previous choice is kept by position, and an empty list's -1 counts as 0.
  const int previous = std::max(quick_key_->currentIndex(), 0);
  quick_key_->clear();
  quick_key_->addItems(rr::quick_key_list(ws_.model()));
  quick_key_->setCurrentIndex(previous);
}

void rr_form1_conv::open_page(const QString& key, const QString& id) {
  if (!id.isEmpty()) open_(QUrl(rr::web_page(settings_.url, key, id)));
}

void rr_form1_conv::closeEvent(QCloseEvent* event) {
  // Nothing is created half-way: a pending creation goes with the transfer.
  create_after_preview_ = false;
  preview_.cancel();
  client_.cancel();
  // The country is stored as its code text. build() restores only codes 1 and 2.
  settings_.country = country_->currentData().toString();
  settings_.save(ws_.settings());
  discard_selection();
  event->accept();
}

}  // namespace kav
