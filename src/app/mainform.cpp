// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainform.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QUrl>

#include "app/default_path_dialog.h"
#include "app/editor_host.h"
#include "app/file_commands.h"
#include "app/profile_creator_dialog.h"
#include "app/qview_commands.h"
#include "comm/save_settings.h"
#include "app/scanner_commands.h"
#include "app/software_setup_dialog.h"
#include "app/start_page.h"
#include "app/system_browser.h"
#include "comm/close_call_window.h"
#include "editor/form_freq.h"
#include "editor/system_creator_dialog.h"
#include "io_ui/csv_tools.h"
#include "io_ui/fcclook.h"
#include "io_ui/rr_form1_conv.h"
#include "model/base/text_file.h"
#include "model/formats/profile.h"
#include "model/formats/recovery_copy.h"
#include "model/formats/system_file.h"
#include "model/screen_rules/frame_rules.h"
#include "model/systems/recovery_keeper.h"
#include "model/systems/system_tools.h"
#include "model/user_dialogs.h"
#include "model/workspace.h"
#include "sysedit/form_general.h"

namespace kav {
namespace {

// The backup timer fires every 60000 ms, so with 21 ticks backup_tick makes a silent quick save
// every 21 minutes.
constexpr int backup_every_ticks = 21;
const QString manual_name = QStringLiteral("kav230usc.pdf ");  // the name ends with a blank

}  // namespace

// The order is needed: connect_menus uses the command objects build_window creates, and startup's
// new system exists before the recovery keeper starts watching.
mainform::mainform(workspace& ws, QWidget* parent) : QMainWindow(parent), ws_(ws) {
  build_window();
  connect_menus();
  startup();
  keep_recovery_copy();
}

mainform::~mainform() = default;

void mainform::build_window() {
  setWindowTitle(start_caption());
  menus_ = main_menus::build(menuBar());

  // The editors come first, since the browser and the command objects are built on them. The page
  // stack starts with the start page, the parameters editor and the table editor; the
  // configuration page joins it on first use.
  editors_ = new editor_host(ws_, this);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  browser_ = new system_browser(ws_, *editors_, splitter_);
  pages_ = new QStackedWidget(splitter_);
  start_ = new start_page(pages_);
  pages_->addWidget(start_);
  pages_->addWidget(editors_->general_window());
  pages_->addWidget(editors_->table_window());
  splitter_->addWidget(browser_);
  splitter_->addWidget(pages_);
  // Only the page side grows with the window; the browser keeps its width.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setChildrenCollapsible(false);
  const double dpi = logicalDpiX();
  // 135 twips is 3/32 inch, about 9 pixels at 96 dpi.
  splitter_->setHandleWidth(twips_to_px(135, dpi));
  splitter_->setStyleSheet(QStringLiteral(
      "QSplitter::handle { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #f4f6fa, stop:0.5 #dfe5ee, "
      "stop:1 #f4f6fa); }"));
  // The splitter stays 1000 twips away from both window edges.
  browser_->setMinimumWidth(twips_to_px(pane_width_min, dpi));
  pages_->setMinimumWidth(twips_to_px(1000, dpi));
  setCentralWidget(splitter_);

  firmware_line_ = new QLabel(this);
  statusBar()->addPermanentWidget(firmware_line_);
  // The status bar stays hidden until a message shows it; the firmware line sits in it as a
  // permanent widget.
  statusBar()->hide();

  // The file and scanner commands share the browser and the editors; the CSV tools act on the
  // editors' document.
  commands_ = new file_commands(ws_, *browser_, *editors_, this);
  scanner_ = new scanner_commands(ws_, *browser_, *editors_, this);
  csv_ = new csv_tools(ws_, editors_->document(), this);
  csv_->add_entries(editors_->table_editor()->editor_menus().at(1));  // the editor's Tools menu
  // An imported system is the one the editors show and the file commands act on.
  connect(csv_, &csv_tools::system_created, browser_, &system_browser::show_system);
  // Relies on the profile path being set before the signal, so Close Profile is enabled exactly
  // while a profile is open.
  connect(commands_, &file_commands::caption_changed, this, [this](const QString& caption) {
    setWindowTitle(caption);
    menus_.close_profile->setEnabled(!ws_.profile_path.isEmpty());
  });
  connect(commands_, &file_commands::editors_hidden, this, [this] { show_page(start_); });
  // Hides the table editor only when it is the page shown; the parameters editor is left in place.
  connect(commands_, &file_commands::table_hidden, this, [this] {
    if (current_page() == editors_->table_window()) show_page(start_);
  });
  connect(commands_, &file_commands::system_editor_view, this, &mainform::show_system_editor_view);
  connect(browser_, &system_browser::show_general, this, [this] { show_page(editors_->general_window()); });
  connect(browser_, &system_browser::show_table, this, [this] { show_page(editors_->table_window()); });
  connect(browser_, &system_browser::show_configuration, this, [this] { show_page(start_); });
  // Deleting a system from the browser goes through Close System, with its silent backup and its
  // Save question.
  connect(browser_, &system_browser::delete_system_requested, commands_, &file_commands::close_system);
  connect(browser_, &system_browser::status_message, this, [this](const QString& text) {
    statusBar()->show();
    statusBar()->showMessage(text, 10000);
  });
  connect(splitter_, &QSplitter::splitterMoved, browser_, &system_browser::mark_refresh);
  connect(editors_, &editor_host::system_renamed, browser_, &system_browser::show_typed_name);
  connect(editors_, &editor_host::labels_changed, browser_, &system_browser::mark_refresh);
  connect(editors_, &editor_host::default_path_requested, this, &mainform::default_path);
  form_freq* table = editors_->table_editor();
  auto* overviews = new qview_commands(ws_, *browser_, *editors_, this);
  // The table editor's toolbar gets the frame's own actions, so they trigger the same commands as
  // the menu entries.
  table->set_frame_actions({menus_.open_system, menus_.save_system, menus_.read_data, menus_.send_data, menus_.manual,
                            menus_.system_editor, editors_->print_group_action(), overviews->editor_overview_action()});
  // Undo and redo act on whichever page a step was made from, the parameters editor's too.
  addActions({table->undo_action(), table->redo_action()});
  connect(table, &form_freq::software_options_requested, this, &mainform::software_options);
  connect(table, &form_freq::fcc_lookup_requested, this, &mainform::fcc_lookup);
  connect(editors_->general_editor(), &form_general::fcc_lookup_requested, this, &mainform::fcc_lookup);
  connect(browser_, &system_browser::overview_requested, overviews, &qview_commands::overview_per_system);
  connect(browser_, &system_browser::overview_per_key_requested, overviews, &qview_commands::overview_per_key);
  connect(editors_->general_editor(), &form_general::overview_requested, overviews,
          &qview_commands::overview_per_system);
  connect(editors_->general_editor(), &form_general::status_requested, scanner_, &scanner_commands::system_quickkeys);
  // The overview entries are connected here because the overview commands are made here;
  // connect_menus handles the rest of the menu bar.
  connect(menus_.overview_per_system, &QAction::triggered, overviews, &qview_commands::overview_per_system);
  connect(menus_.overview_per_key, &QAction::triggered, overviews, &qview_commands::overview_per_key);
}

void mainform::connect_menus() {
  const main_menus& m = menus_;
  system_browser* b = browser_;
  file_commands* c = commands_;
  // New Trunk System, Trunk Systems and Virtual Control get no connection.
  connect(m.new_conv, &QAction::triggered, b, [b] { b->new_system(sys_class::conventional); });
  connect(m.new_race, &QAction::triggered, b, [b] { b->new_system(sys_class::race); });
  connect(m.new_group, &QAction::triggered, b, &system_browser::add_group);
  connect(m.quick_save, &QAction::triggered, c, &file_commands::quick_save_all_systems);
  connect(m.open_system, &QAction::triggered, c, &file_commands::open_system);
  connect(m.save_system, &QAction::triggered, c, &file_commands::save_system);
  connect(m.save_system_as, &QAction::triggered, c, &file_commands::save_system_as);
  connect(m.close_system, &QAction::triggered, c, &file_commands::close_system);
  connect(m.open_profile, &QAction::triggered, c, &file_commands::open_profile);
  connect(m.save_profile, &QAction::triggered, c, &file_commands::save_profile);
  connect(m.save_profile_as, &QAction::triggered, c, &file_commands::save_profile_as);
  connect(m.close_profile, &QAction::triggered, c, &file_commands::close_profile);
  connect(m.close_all, &QAction::triggered, c, &file_commands::close_all_systems);
  connect(m.import_csv, &QAction::triggered, csv_, &csv_tools::open_mapper);
  connect(m.import_mem_batch, &QAction::triggered, c, &file_commands::mem_batch_import);
  connect(m.import_uasd, &QAction::triggered, c, &file_commands::uasd_file);
  connect(m.import_uasd_batch, &QAction::triggered, c, &file_commands::uasd_batch);
  connect(m.profile_creator, &QAction::triggered, this, &mainform::profile_creator);
  connect(m.clear_backups, &QAction::triggered, c, &file_commands::clear_all_backups);
  connect(m.create_systems, &QAction::triggered, this, &mainform::create_systems);
  // Exit goes through close(), so it takes the same path as the window's close button, closeEvent
  // included.
  connect(m.exit, &QAction::triggered, this, &QWidget::close);
  connect(m.read_data, &QAction::triggered, scanner_, &scanner_commands::read_data);
  connect(m.send_data, &QAction::triggered, scanner_, &scanner_commands::send_data);
  connect(m.backup_whole, &QAction::triggered, scanner_, &scanner_commands::backup_whole_scanner);
  connect(m.restore_whole, &QAction::triggered, scanner_, &scanner_commands::restore_whole_scanner);
  connect(m.system_editor, &QAction::triggered, this, &mainform::show_system_editor_view);
  connect(m.configuration_editor, &QAction::triggered, this, &mainform::show_configuration_editor_view);
  connect(m.software_options, &QAction::triggered, this, &mainform::software_options);
  connect(m.comm_setup, &QAction::triggered, scanner_, &scanner_commands::rs232_setup);
  connect(m.search_lockouts, &QAction::triggered, scanner_, &scanner_commands::global_lockouts);
  connect(m.system_qkey_status, &QAction::triggered, scanner_, &scanner_commands::system_quickkeys);
  connect(m.rr_conventional, &QAction::triggered, this, &mainform::radio_reference);
  connect(m.manual, &QAction::triggered, this, &mainform::open_manual);
  connect(m.about, &QAction::triggered, this, &mainform::about);
}

void mainform::startup() {
  settings_store& store = ws_.settings();
  // The general settings are read once here; the folders, the pane width and the window state are
  // taken from them before the start page shows.
  const general_settings general = general_settings::load(store, ws_.paths().home(), documents_folder());
  browser_->set_show_configuration(general.browser_showset);
  browser_->set_labels_shown(true);
  ws_.model().set_qkey_status(scanner_model::default_qkey_status());
  ws_.options = option_flags::load(store);
  setWindowTitle(start_caption());
  menus_.scanner->setTitle(product::scanner_model);
  ws_.bands.load(ws_.paths().file(band_plan_file_name));
  ws_.defaults = default_data::read(ws_.paths().file(QStringLiteral("defdata.ini")));
  browser_->set_autosort(general.autosort);
  ws_.data_dir = general.datadir;
  ws_.uasd_dir = general.uasddir;
  editors_->set_default_path(ws_.data_dir);
  ws_.sort_methods = load_sort_methods(store);
  save_settings(store, ws_.dialogs());
  start_pane_twips_ = general.pane_width;
  start_state_ = general.window_state;
  // The splitter may have no width yet; show_at_start sets the pane width again once the window
  // has its size.
  set_pane_width_twips(general.pane_width);
  show_page(start_);
  // A refused entry is told when the scanner is reached, where it matters.
  ws_.link = link_settings::read(ws_.paths().file(QStringLiteral("com246.ini"))).value;

  // The temporary folder is emptied before the folders are made, then old backups are tidied.
  ws_.paths().purge_temp();
  for (const QString& folder : {ws_.paths().temp(), ws_.paths().data(), ws_.paths().backup()}) QDir().mkpath(folder);
  tidy_backups(ws_.paths());

  scanner_model& model = ws_.model();
  // Every start opens with one new conventional system in slot 1; a recovery or a profile read
  // later replaces it.
  model.fill_new_system(QStringLiteral("New System "), 10, 1, sys_class::conventional);
  model.add_system(1);
  browser_->load_system(1);

  load_last_ = general.load_last;
  last_profile_ = general.last_profile;
  commands_->save_profile_method = general.save_profile_method;

  // The blink timer toggles the firmware line every 1.5 s. The end timer is not started here; when
  // it fires it clears the line and stops both itself and the blinking.
  connect(&backup_timer_, &QTimer::timeout, this, &mainform::backup_tick);
  connect(&blink_timer_, &QTimer::timeout, this, [this] { firmware_line_->setVisible(!firmware_line_->isVisible()); });
  connect(&firmware_end_timer_, &QTimer::timeout, this, [this] {
    firmware_line_->clear();
    blink_timer_.stop();
    firmware_end_timer_.stop();
  });
  backup_timer_.start(60000);
  blink_timer_.start(1500);
}

void mainform::keep_recovery_copy() {
  // Started after the start-up's new system: a system nobody touched needs no copy.
  keeper_ = new recovery_keeper(ws_.model(), recovery_keeper::settle_time, this);
  // The keeper watches the editors' input; its unsaved state marks systems in the browser, and a
  // failed copy shows in the status bar for 10 s.
  keeper_->set_input(editors_);
  connect(editors_, &editor_host::input_changed, keeper_, &recovery_keeper::input_changed);
  connect(keeper_, &recovery_keeper::unsaved_changed, browser_, &system_browser::set_unsaved);
  connect(keeper_, &recovery_keeper::copy_failed, this, [this](const QString& problem) {
    statusBar()->show();
    statusBar()->showMessage(tr("The recovery copy cannot be written: ") + problem, 10000);
  });
}

// Each run left behind is handled in turn: an empty list or an answer of No removes it, so a
// refused copy is gone. Problems from every run are collected and shown in one message at the end;
// the result tells open_at_start whether systems were restored.
bool mainform::offer_recovery() {
  scanner_model& model = ws_.model();
  bool restored = false;
  problem_report problems;
  for (const QString& run : ws_.paths().left_behind()) {
    const QString folder = app_paths::recovery_in(run);
    const result<recovery_list> list = read_recovery_list(folder);
    problems.add(list);
    if (list.value.empty()) {
      ws_.paths().remove_left_behind(run);
      continue;
    }
    if (ws_.dialogs().ask(recovery_question(list.value), product::label, dialog_buttons::yes_no,
                          dialog_icon::question) != answer::yes) {
      ws_.paths().remove_left_behind(run);
      continue;
    }
    // The restored systems take the place of the start-up's new system.
    if (!restored) model.clear_everything();
    const result<std::vector<int>> r = restore_recovery(model, folder, list.value);
    problems.add(r);
    restored = restored || !r.value.empty();
    // The old copy goes only once the restored systems are safe in this instance's own.
    const result<> kept = keeper_->write_now();
    problems.add(kept);
    if (kept.ok()) ws_.paths().remove_left_behind(run);
  }
  if (!problems.ok()) ws_.dialogs().message(problems.message());
  if (restored) browser_->show_system(model.systems().front());
  return restored;
}

void mainform::show_at_start(const QStringList& files) {
  const window_geometry stored = read_geometry(ws_.settings(), u"win");
  // Without a screen, 1024×768 pixels is used. The stored geometry and the screen size go to
  // place_window in twips, and the result comes back to pixels.
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  const double dpi = logicalDpiX();
  const window_placement p =
      place_window(start_state_, stored, px_to_twips(screen.width(), dpi), px_to_twips(screen.height(), dpi));
  setGeometry(twips_to_px(p.geometry.left, dpi), twips_to_px(p.geometry.top, dpi), twips_to_px(p.geometry.width, dpi),
              twips_to_px(p.geometry.height, dpi));
  if (p.state == window_state::maximised) showMaximized();
  else showNormal();
  set_pane_width_twips(start_pane_twips_);
  // Once the window is up, so that the question, what the files bring, and any message about them, show over it.
  QTimer::singleShot(0, this, [this, files] { open_at_start(files, offer_recovery()); });
  activateWindow();
}

// Files named at start take precedence over the last profile, which is loaded only when nothing
// was restored, loading the last profile is on, and the stored name is neither "0" nor empty.
void mainform::open_at_start(const QStringList& files, bool restored) {
  if (!files.isEmpty()) {
    commands_->open_files(files);
  } else if (!restored && load_last_ && last_profile_ != u"0" && !last_profile_.isEmpty()) {
    // The waiting caption stays up for the 200 ms delay and returns to the start caption just
    // before the profile is read.
    setWindowTitle(QStringLiteral("Wait... Loading Profile"));
    const QString path = last_profile_;
    QTimer::singleShot(200, this, [this, path] {
      setWindowTitle(start_caption());
      commands_->read_profile(path);
    });
  }
}

QWidget* mainform::browser_pane() const { return browser_; }
QWidget* mainform::current_page() const { return pages_->currentWidget(); }

// Pages not in the stack, and null, are ignored. system_page_ remembers the last non-configuration
// page so that View > System Editor returns to it.
void mainform::show_page(QWidget* page) {
  if (!page || pages_->indexOf(page) < 0) return;
  pages_->setCurrentWidget(page);
  // The configuration page stands alone; any other page (a read or a click
  // showing a system) is the system editor's view, with the browser beside it.
  const bool configuration = close_call_ && page == close_call_;
  if (!configuration) system_page_ = page;
  browser_->setVisible(!configuration);
  menus_.system_editor->setChecked(!configuration);
  menus_.configuration_editor->setChecked(configuration);
  // The shown editor's own menus stand in the menu bar before "View".
  const bool table = page == editors_->table_window();
  QList<QMenu*> menus{editors_->general_menu()};
  menus += editors_->table_menus();
  // Each editor menu is inserted before View, so the table editor's menus keep their list order; a
  // menu already present is not inserted twice.
  for (QMenu* menu : menus) {
    const bool wanted = menu == editors_->general_menu() ? page == editors_->general_window() : table;
    const bool present = menuBar()->actions().contains(menu->menuAction());
    if (wanted && !present) menuBar()->insertMenu(menus_.view->menuAction(), menu);
    if (!wanted && present) menuBar()->removeAction(menu->menuAction());
  }
  form_freq* editor = editors_->table_editor();
  for (auto [menu, action] :
       {std::pair{menus_.view, editor->reset_width_action()}, std::pair{menus_.help, editor->shortcuts_action()}}) {
    // The table editor's reset-width and shortcuts entries join View and Help only while its page
    // shows; a widget holds an action at most once, so repeated calls add nothing.
    if (table) menu->addAction(action);
    else menu->removeAction(action);
  }
}

// Before any system page was shown it falls back to the start page.
void mainform::show_system_editor_view() { show_page(system_page_ ? system_page_ : start_); }

// The configuration page is built on first use and then kept in the stack.
void mainform::show_configuration_editor_view() {
  if (!close_call_) {
    close_call_ = scanner_->close_call_page(pages_);
    pages_->addWidget(close_call_);
  }
  show_page(close_call_);
}

int mainform::pane_width_twips() const { return px_to_twips(browser_->width(), logicalDpiX()); }

void mainform::set_pane_width_twips(int twips) {
  const double dpi = logicalDpiX();
  // The width is clamped to the pane limits, and the total is at least the pane plus 1000 twips,
  // so at start, with a splitter of width 0, the page side still gets its minimum.
  const int pane = twips_to_px(std::clamp(twips, pane_width_min, pane_width_max), dpi);
  const int total = std::max(splitter_->width(), pane + twips_to_px(1000, dpi));
  splitter_->setSizes({pane, total - pane});
  browser_->resize(pane, browser_->height());
}

void mainform::backup_tick() {
  // The counter is incremented before the test: the 21st tick resets it to 0 and saves.
  if (++backup_ticks_ < backup_every_ticks) return;
  backup_ticks_ = 0;
  commands_->quick_save(true);
}

void mainform::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // A window pushed off the top of the screen comes back.
  if (!isMaximized() && px_to_twips(y(), logicalDpiY()) < -200) move(x(), twips_to_px(100, logicalDpiY()));
}

void mainform::closeEvent(QCloseEvent* event) {
  // The timer stops so no backup runs while the question is open; the silent quick save comes
  // first, so a copy exists whatever the answer.
  backup_timer_.stop();
  commands_->quick_save(true);
  if (browser_->node_count() > 0) {
    const answer a = ws_.dialogs().ask(QStringLiteral("Quick Save System Files First?"), QStringLiteral("Warning"),
                                       dialog_buttons::yes_no_cancel, dialog_icon::error);
    if (a == answer::cancel) {
      // Staying open keeps the automatic backups running.
      backup_timer_.start(60000);
      event->ignore();
      return;
    }
    // Yes writes every open system to its own file; No closes without that. The question is asked
    // only while the browser holds any node.
    if (a == answer::yes) commands_->quick_save(false);
  }
  // Closed properly: there is nothing to recover at the next start.
  keeper_->discard();
  ws_.paths().purge_temp();
  const QString defaults_file = ws_.paths().file(QStringLiteral("defdata.ini"));
  // A defaults file that cannot be written is reported, but the window still closes.
  if (const auto written = ws_.defaults.write(defaults_file); !written.ok())
    ws_.dialogs().message(not_saved_message(defaults_file, written.what()));
  // The column widths and the channel names met go with the settings.
  editors_->table_editor()->close_editor();
  // The web windows store their settings as they close.
  for (QWidget* w : std::initializer_list<QWidget*>{importer(), fcc_window()})
    if (w) w->close();
  write_settings();
  blink_timer_.stop();
  scanner_->close_window();
  event->accept();
}

void mainform::write_settings() {
  settings_store& store = ws_.settings();
  ws_.options.save(store);
  // The data folder is stored only while no profile is open, and the last profile only while one
  // is; otherwise the stored value stays.
  if (ws_.profile_path.isEmpty()) store.put(QStringLiteral("datadir"), ws_.data_dir);
  store.put(QStringLiteral("uasddir"), ws_.uasd_dir);
  store.put(QStringLiteral("panewidth"), QString::number(pane_width_twips()));
  // normalGeometry keeps the restored size of a maximised window. The state is stored as "2" for
  // maximised, "1" for minimised and "0" otherwise.
  const QRect g = normalGeometry();
  const double dpi = logicalDpiX();
  write_geometry(
      store, u"win",
      {px_to_twips(g.x(), dpi), px_to_twips(g.y(), dpi), px_to_twips(g.width(), dpi), px_to_twips(g.height(), dpi)});
  store.put(QStringLiteral("winstate"), isMaximized()   ? QStringLiteral("2")
                                        : isMinimized() ? QStringLiteral("1")
                                                        : QStringLiteral("0"));
  store.put(QStringLiteral("autosort"), browser_->autosort() ? QStringLiteral("True") : QStringLiteral("False"));
  if (!ws_.profile_path.isEmpty()) store.put(QStringLiteral("lastprofile"), ws_.profile_path);
  save_settings(store, ws_.dialogs());
}

void mainform::software_options() {
  setup_values v;
  v.flags = ws_.options;
  v.data_dir = ws_.data_dir;
  v.uasd_dir = ws_.uasd_dir;
  v.load_last = read_setting(ws_.settings(), u"loadlast") == u"1";
  // Any stored value but "0" counts as backing up before sending.
  v.backup_before_send = read_setting(ws_.settings(), u"com_backupsend") != u"0";
  software_setup_dialog dialog(v, ws_.dialogs(), this);
  // A cancelled dialog changes nothing; an accepted one is applied, and the editors get the data
  // folder it may have changed.
  if (dialog.exec() != QDialog::Accepted) return;
  software_setup_dialog::apply(ws_, dialog.values());
  editors_->set_default_path(ws_.data_dir);
}

void mainform::profile_creator() {
  profile_creator_dialog dialog(ws_, this);
  dialog.exec();
}

void mainform::default_path() {
  default_path_dialog dialog(ws_, this);
  dialog.exec();
  // The editors get the data folder again whether or not the dialog was accepted.
  editors_->set_default_path(ws_.data_dir);
}

void mainform::radio_reference() {
  // The window is made on first use, deletes itself when closed, and otherwise is brought back to
  // the front.
  if (!importer_) {
    importer_ = new rr_form1_conv(ws_, this);
    importer_->setAttribute(Qt::WA_DeleteOnClose);
    importer_->set_url_opener(open_url_);
    connect(importer_, &rr_form1_conv::system_created, browser_, &system_browser::show_system);
  }
  importer_->show();
  importer_->raise();
  importer_->activateWindow();
}

rr_form1_conv* mainform::importer() const { return importer_; }
fcclook* mainform::fcc_window() const { return fcc_window_; }

void mainform::fcc_lookup(const QString& frequency) {
  // Built once like the importer; each request looks up the given frequency in the same window.
  if (!fcc_window_) {
    fcc_window_ = new fcclook(ws_.settings(), this);
    fcc_window_->setAttribute(Qt::WA_DeleteOnClose);
    fcc_window_->set_url_opener(open_url_);
  }
  fcc_window_->look_up(frequency);
}

void mainform::create_systems() {
  system_creator_dialog dialog(load_creator_choice(ws_.settings()), ws_.dialogs(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The new systems replace the open ones, edits and all.
  if (!commands_->offer_quick_save()) return;
  const creator_choice choice = dialog.choice();
  store_creator_choice(ws_.settings(), choice);
  if (const auto created = kav::create_systems(ws_.model(), choice); !created.ok())
    ws_.dialogs().message(not_saved_message(QStringLiteral("New system"), created.problems.front().where));
  browser_->show_system(1);
}

void mainform::open_manual() {
  const QString path = ws_.paths().file(manual_name);
  // A missing manual is reported and nothing is opened.
  if (!QFileInfo::exists(path)) {
    ws_.dialogs().message(not_found_text(path));
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void mainform::about() {
  ws_.dialogs().message(product::label + QStringLiteral(" software for ") + product::scanner_name +
                            QStringLiteral("\nVersion ") + product::version,
                        QStringLiteral("About"));
}

}  // namespace kav
