#pragma once
// The one door into the core for the front-ends (window and command-line
// tool): the program folder, the open systems and everything read at start-up.
#include <QString>

#include "model/app_paths.h"
#include "model/scanner_model.h"

namespace kav {

class user_dialogs;

class workspace {
 public:
  explicit workspace(const QString& home = {}) : paths_(home), model_(paths_) {}
  workspace(const workspace&) = delete;
  workspace& operator=(const workspace&) = delete;

  app_paths& paths() { return paths_; }
  scanner_model& model() { return model_; }

  // The folder of system files and profiles in force (a profile may set it).
  QString data_dir;
  // Path of the open profile; empty when none.
  QString profile_path;

  user_dialogs* dialogs = nullptr;

 private:
  app_paths paths_;
  scanner_model model_;
};

}  // namespace kav
