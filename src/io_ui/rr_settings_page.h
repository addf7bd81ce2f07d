// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The importer's "Settings:" page: the service's address and a file of
// certificate authorities for a service with its own certificate. Both are
// checked when set; only a pair that passes reaches the client and the store.
#include <QWidget>

#include "io/rr_client.h"

class QLineEdit;
class QPushButton;

namespace kav {

class settings_store;
class user_dialogs;

class rr_settings_page : public QWidget {
  Q_OBJECT
 public:
  rr_settings_page(rr::service_settings& settings, rr::client& client, settings_store& store, user_dialogs& dialogs,
                   QWidget* parent = nullptr);

  QLineEdit* address_box() const { return address_; }
  QLineEdit* ca_file_box() const { return ca_file_; }
  QPushButton* browse_button() const { return browse_; }
  QPushButton* apply_button() const { return apply_; }

  // Checks the boxes and takes them; false, and nothing changed, when one is refused (the user is told why).
  bool apply();

 private:
  rr::service_settings& settings_;
  rr::client& client_;
  settings_store& store_;
  user_dialogs& dialogs_;
  QLineEdit* address_;
  QLineEdit* ca_file_;
  QPushButton* browse_;
  QPushButton* apply_;
};

}  // namespace kav
