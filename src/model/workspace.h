// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one door into the core for the front-ends (window and command-line
// tool): the program folder, the open systems and everything read at start-up.
#include <QString>

#include "model/base/app_paths.h"
#include "model/data/scanner_model.h"
#include "model/rules/band_plan.h"
#include "model/settings/default_data.h"
#include "model/settings/link_settings.h"
#include "model/settings/settings_store.h"
#include "model/user_dialogs.h"

namespace kav {

class workspace {
 public:
  // `dialogs` answers the user's part for every front-end (message boxes, kavctl's
  // flags and stderr, a test's script); it outlives the workspace.
  explicit workspace(user_dialogs& dialogs, const QString& home = {})
      : dialogs_(dialogs), paths_(home), model_(paths_), settings_(paths_.file(QStringLiteral("settings.ini"))) {}
  workspace(const workspace&) = delete;
  workspace& operator=(const workspace&) = delete;

  app_paths& paths() { return paths_; }
  scanner_model& model() { return model_; }
  // The preferences store; it lives in the program folder.
  settings_store& settings() { return settings_; }
  user_dialogs& dialogs() { return dialogs_; }

  // The folder of system files and profiles in force (a profile may set it).
  QString data_dir;
  // Path of the open profile; empty when none.
  QString profile_path;

  // Read at start-up, written at exit.
  option_flags options = option_flags::defaults();
  default_data defaults;
  link_settings link;
  band_plan bands;
  std::array<QString, 8> sort_methods;  // in the order of kav::sort_methods()
  // Folder of the UASD database files.
  QString uasd_dir;

 private:
  user_dialogs& dialogs_;
  app_paths paths_;
  scanner_model model_;
  settings_store settings_;
};

}  // namespace kav
