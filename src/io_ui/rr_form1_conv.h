// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The RadioReference importer: walks the service's states, counties and
// agencies, previews the frequencies of the ticked subcategories and creates a
// conventional system from the ticked frequencies. Requests and replies live
// in io/rr_client and io/rr_parser, the system in io/rr_import; this window
// shows them and holds the user's choices. The password stays in its box and
// the client, never in the settings.
#include <QWidget>

#include "io/rr_client.h"
#include "io/rr_import.h"
#include "io_ui/url_opener.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace kav {

class rr_settings_page;
class workspace;

// Holds the workspace by reference; its own service settings, client and preview job by value; and
// raw pointers to its child widgets. The public accessors hand out those pointers so callers can
// read or drive the widgets directly.
class rr_form1_conv : public QWidget {
  Q_OBJECT
 public:
  // The workspace is kept as a reference in ws_, so it must outlive this window.
  explicit rr_form1_conv(workspace& ws, QWidget* parent = nullptr);
  ~rr_form1_conv() override;

  // Replaces the function used to open pages. Until this is called, open_ is open_in_browser.
  void set_url_opener(url_opener open) { open_ = std::move(open); }
  // Returns the member client by reference. It lives exactly as long as this window.
  rr::client& service() { return client_; }

  // Each widget accessor returns its field as it stands. The fields start as nullptr, so each
  // returns null until its widget has been assigned.
  QLineEdit* user_box() const { return user_; }
  QLineEdit* password_box() const { return password_; }
  QPushButton* connect_button() const { return connect_; }
  QComboBox* country_list() const { return country_; }
  QComboBox* state_list() const { return state_; }
  QFrame* selection_panel() const { return panel_; }
  QComboBox* state_agency_list() const { return state_agency_; }
  QComboBox* county_list() const { return county_; }
  QComboBox* county_agency_list() const { return county_agency_; }
  QPushButton* view_state_button() const { return view_state_; }
  QPushButton* view_agency_button() const { return view_agency_; }
  QPushButton* view_county_button() const { return view_county_; }
  QTabWidget* tabs() const { return tabs_; }
  QTreeWidget* categories() const { return categories_; }
  QTreeWidget* frequencies() const { return frequencies_; }
  QPushButton* preview_button() const { return preview_button_; }
  QPushButton* view_map_button() const { return view_map_; }
  QLineEdit* system_name_box() const { return system_name_; }
  QComboBox* quick_key_list() const { return quick_key_; }
  QPushButton* create_button() const { return create_; }
  QPushButton* cancel_button() const { return cancel_; }
  QLabel* status_line() const { return status_; }
  QLabel* link_line() const { return link_; }
  // False from construction until the field is set.
  bool preview_finished() const { return preview_finished_; }
  rr_settings_page* settings_page() const { return settings_page_; }

 signals:
  void system_created(int slot);

 protected:
  // Overrides QWidget's close handling for this window.
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void connect_account();
  // Receives the kind of request a reply belongs to, together with the reply's raw body.
  void replied(rr::request_kind kind, const QByteArray& body);
  void show_failure(const rr::failure& why);
  void link_state_changed(rr::link_state s);
  void choose_state(int index);
  void choose_county(int index);
  void choose_state_agency(int index);
  void choose_county_agency(int index);
  void discard_selection();
  void fill_categories(const std::vector<rr::subcategory>& subs);
  void tick_categories(bool first_twenty);
  void tick_frequencies(bool on);
  void start_preview();
  void preview_progress(int done, int total);
  void preview_done();
  void create_system();
  void make_system();
  void cancel_running();
  void refresh_quick_keys();
  void open_page(const QString& key, const QString& id);
  QString chosen(const QComboBox* list) const;
  // Can be const and still change the label, because const only covers the status_ pointer, not
  // the QLabel it points to.
  void set_status(const QString& text) const;

  workspace& ws_;
  // settings_, client_ and preview_ are declared in this order, so they are constructed in this
  // order and destroyed in reverse. An initializer of client_ that reads settings_ therefore sees
  // it already built.
  rr::service_settings settings_;
  rr::client client_;
  rr::preview_job preview_;
  // The default opener, used until set_url_opener replaces it.
  url_opener open_ = open_in_browser;
  std::size_t listed_ = 0;  // preview entries already in the frequencies list
  bool preview_finished_ = false;
  bool create_after_preview_ = false;

  // Null until assigned, so settings_page() can return null.
  rr_settings_page* settings_page_ = nullptr;
  QLineEdit* user_ = nullptr;
  QLineEdit* password_ = nullptr;
  QPushButton* connect_ = nullptr;
  QComboBox* country_ = nullptr;
  QComboBox* state_ = nullptr;
  QFrame* panel_ = nullptr;
  QComboBox* state_agency_ = nullptr;
  QComboBox* county_ = nullptr;
  QLabel* county_agency_caption_ = nullptr;
  QComboBox* county_agency_ = nullptr;
  QPushButton* view_agency_ = nullptr;
  QPushButton* view_county_ = nullptr;
  QPushButton* view_state_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QTreeWidget* categories_ = nullptr;
  QTreeWidget* frequencies_ = nullptr;
  QPushButton* preview_button_ = nullptr;
  QPushButton* view_map_ = nullptr;
  // Plain text rather than a widget, empty at construction.
  QString map_call_sign_;
  QLineEdit* system_name_ = nullptr;
  QComboBox* quick_key_ = nullptr;
  QPushButton* create_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* link_ = nullptr;
};

}  // namespace kav
