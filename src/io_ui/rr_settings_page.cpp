// SPDX-License-Identifier: GPL-3.0-or-later
#include "io_ui/rr_settings_page.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "model/user_dialogs.h"

namespace kav {

// The page keeps references to the settings, client, store and dialogs, so all four must outlive
// it. The boxes start from settings.url and settings.ca_file, and every child is parented to the
// page so Qt deletes it with the page.
rr_settings_page::rr_settings_page(rr::service_settings& settings, rr::client& client, settings_store& store,
                                   user_dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      client_(client),
      store_(store),
      dialogs_(dialogs),
      address_(new QLineEdit(settings.url, this)),
      ca_file_(new QLineEdit(settings.ca_file, this)),
      browse_(new QPushButton(QStringLiteral("..."), this)),
      apply_(new QPushButton(QStringLiteral("Apply"), this)) {
  address_->setPlaceholderText(QStringLiteral("https://host[:port]"));
  ca_file_->setPlaceholderText(QStringLiteral("only for a service with its own certificate"));
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(ca_file_, 1);
  file_row->addWidget(browse_);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Service address:"), address_);
  form->addRow(QStringLiteral("Certificate authority file:"), file_row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(apply_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral("The address is checked before it is used: https, or http to this "
                                              "computer only. The file holds PEM certificates."),
                               this));
  layout->addLayout(buttons);
  layout->addStretch(1);

  // The file dialog opens in the folder of whatever the box holds; for a bare file name
  // QFileInfo::path gives ".". An empty result, as on cancel, leaves the box unchanged.
  connect(browse_, &QPushButton::clicked, this, [this] {
    const QString chosen =
        dialogs_.open_file(QStringLiteral("Certificate Authority File"), QFileInfo(ca_file_->text()).path(),
                           QStringLiteral("PEM Certificates|*.pem;*.crt|All Files|*.*"));
    if (!chosen.isEmpty()) ca_file_->setText(chosen);
  });
  connect(apply_, &QPushButton::clicked, this, &rr_settings_page::apply);
}

// Checks run in order: address first, then the certificate file. The settings, base URL and store
// are touched only after both have passed.
bool rr_settings_page::apply() {
  const QString address = address_->text().trimmed();
  // address_problem returns an empty string for an acceptable URL. The "no URL" answer is turned
  // into a message quoting what was typed; any other problem is shown as returned.
  if (const QString problem = rr::address_problem(QUrl(address)); !problem.isEmpty()) {
    dialogs_.message(problem == u"no URL" ? QStringLiteral("\"%1\" is no address of a service.").arg(address) : problem,
                     QStringLiteral("Settings"));
    return false;
  }
  const QString file = ca_file_->text().trimmed();
  // The file is checked by handing it to the client itself. The client reports the reason when it
  // refuses, and that reason is shown to the user.
  if (const auto trusted = client_.set_ca_file(file); !trusted.ok()) {
    dialogs_.message(trusted.what(), QStringLiteral("Settings"));
    return false;
  }
  // Both values pass, so they go to the settings, the client's base URL and then the store, in
  // that order.
  settings_.url = address;
  settings_.ca_file = file;
  client_.set_base_url(address);
  settings_.save(store_);
  address_->setText(address);
  ca_file_->setText(file);
  return true;
}

}  // namespace kav
