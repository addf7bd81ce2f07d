// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Profiles (".pfl": a list of system files opened together), quick save of
// all open systems, and the automatic backups made with it.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "model/base/result.h"

namespace kav {

class scanner_model;
class app_paths;

inline constexpr char16_t profile_header[] = u"KAV396 PRF V1.01";

// The lines of a profile. save_method "1" lists the file of every slot 1..200;
// any other value lists the open systems in browser order. A path holding
// "tempprof.pfl" gets no data folder and no quick-key line.
QStringList profile_lines(const scanner_model& model, const QString& path, const QString& save_method,
                          const QString& data_dir);
// Writes the profile. A listed path (or the data folder) that the profile's
// code page cannot hold would not be found again: then nothing is written and
// the problem names the path. A failed write is the problem of the save.
result<> write_profile(const scanner_model& model, const QString& path, const QString& save_method,
                       const QString& data_dir);

// Writes every system of the model into `folder` as a system file named
// after the system ("_2", "_3" ... where names give the same file), then the
// profile `profile_name` there listing them with the model's quick-key status.
// The files written, the profile last; the file names are kept in the model.
result<QStringList> write_system_folder(scanner_model& model, const QString& folder, const QString& profile_name);

// The lines of a profile file, or the problem when it cannot be read or is
// not a profile at all (binary data, UTF-16 text).
result<QStringList> read_profile_lines(const QString& path);

struct profile_contents {
  bool found = false;             // the profile file could be read
  QString data_dir;               // empty when the profile names none
  std::vector<int> filled;        // slots filled, in order
  bool qkey_status_read = false;  // the profile holds a system quick-key status
};

// Clears the model, then opens every system file the profile lists into
// slots 1, 2, 3... in order; a missing file uses up its slot all the same.
// Sets the system quick-key status from the profile. The problems, in order:
// a profile that cannot be read, then the files not found or refused.
result<profile_contents> read_profile(scanner_model& model, const QString& path);

// The system lines of a profile, for the profile creator's list; none for a
// file that is not a profile.
QStringList profile_system_lines(const QString& path);

// A profile made by the profile creator: header, entries, empty lines up to
// 200 entries, and the folder of the chosen files.
QStringList profile_creator_lines(const QStringList& entries, const QString& folder);

// "name.mem" with the characters that cannot stand in a file name replaced by
// "_"; "unknown.mem" for an empty name.
QString file_name_from_system_name(const QString& name);

// The backup folder name of a moment: D15_T14_30_05.
QString backup_folder_name(const QDateTime& when);

struct quick_saved {
  QStringList paths;      // one per system, in browser order
  QString backup_folder;  // silent mode: the folder the backup went to
};

// Writes every open system to its own file in browser order. Not silent: to
// its file name, or one built from its name in data_dir, remembering the
// path. Silent (a backup): into a new dated folder under the backup folder.
// Each system not saved is a problem: the message for the user, or in silent
// mode the file and the system's reason.
result<quick_saved> quick_save_all(scanner_model& model, const QString& data_dir, bool silent,
                                   const QDateTime& when = QDateTime::currentDateTime());

// Backup folders of the systems a send erased start with this; they are the
// user's only copy, so the start-up tidy leaves them alone.
inline constexpr char16_t before_send_prefix[] = u"before-send ";

// At start-up: with 21 or more automatic backup folders, they are all removed.
void tidy_backups(const app_paths& paths);

// Deletes the backup folder with everything in it and creates it again empty.
void clear_backups(const app_paths& paths);

}  // namespace kav
