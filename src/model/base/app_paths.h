// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program keeps its files. The program folder is per user
// (overridable with --home or KAV230_HOME); the working folder that holds the
// channel stores is private to this running instance.
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace kav {

class instance_lock;

class app_paths {
 public:
  // home empty: the KAV230_HOME environment variable, else the per-user data folder.
  // Creates the working folder of this instance and removes those of instances
  // that are no longer running, except those that left a recovery copy: they
  // are kept, locked by this instance, until remove_left_behind().
  explicit app_paths(const QString& home = {});
  ~app_paths();
  app_paths(const app_paths&) = delete;
  app_paths& operator=(const app_paths&) = delete;

  static QString default_home();

  // Why the program folder or the working folder cannot be used; empty when both can.
  const QString& problem() const { return problem_; }

  const QString& home() const { return home_; }  // the program folder
  const QString& temp() const { return temp_; }  // working folder of this instance
  QString data() const;                          // default folder of system files and profiles
  QString backup() const;                        // automatic backups
  QString emergency() const;                     // failure log and emergency copies of failed saves
  QString file(const QString& name) const;       // a file in the program folder
  QString temp_file(const QString& name) const;  // a file in the working folder

  // Deletes the working files of this instance (channel stores and scratch files).
  void purge_temp() const;

  // The recovery copy of the instance whose working folder is `run`.
  static QString recovery_in(const QString& run);
  QString recovery() const { return recovery_in(temp_); }
  // Working folders of instances that ended without closing, each holding a recovery copy.
  QStringList left_behind() const;
  // Removes such a folder once its copy is restored or declined.
  void remove_left_behind(const QString& run);

 private:
  void remove_abandoned_runs(const QString& runs);

  QString home_;
  QString temp_;
  QString problem_;
  // Held while this instance runs: it tells a working folder in use from an abandoned one.
  std::unique_ptr<instance_lock> lock_;
  // Held so that no other instance offers the same copy meanwhile.
  std::vector<std::pair<QString, std::unique_ptr<instance_lock>>> left_behind_;
};

}  // namespace kav
