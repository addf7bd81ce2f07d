// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/formats/profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/base/app_paths.h"
#include "model/base/cp1252.h"
#include "model/base/text_file.h"
#include "model/data/records.h"
#include "model/data/scanner_model.h"
#include "model/formats/system_file.h"

namespace kav {
namespace {

// The prefix of the data-folder line; the line is written as "DATADIR#:" plus the folder, so
// readers take the folder with mid(9), past the eight tag characters and the colon.
const QString datadir_tag = QStringLiteral("DATADIR#");
// The prefix of the quick-key line, written as "SYSQKEYS#:" plus the status; its nine characters
// and the colon make the value start at index 10.
const QString qkeys_tag = QStringLiteral("SYSQKEYS#");

// A plain substring test, so the name anywhere in the path counts, in a folder name as well as the
// file name.
bool is_temp_profile(const QString& path) { return path.contains(u"tempprof.pfl"); }

// Each listed character becomes "_", and with with_quote a double quote too; spaces stay. Example:
// "Fire/EMS: 1" gives "Fire_EMS_ 1". The length never changes.
QString replace_unsafe(QString text, bool with_quote) {
  static const QString unsafe = QStringLiteral(",-:;/\\?*><");
  for (QChar& c : text)
    if (unsafe.contains(c) || (with_quote && c == u'"')) c = u'_';
  return text;
}

// Numbers a path that an earlier one of the same run already took: the second
// FIRE_EMS.mem becomes FIRE_EMS_1.mem, the third FIRE_EMS_1_2.mem.
QString numbered_path(QString path, const QStringList& earlier) {
  // j counts the matches and each match renames the path, so later entries are compared with the
  // new name. With earlier = [A.mem, A_1.mem], A.mem matches the first and becomes A_1.mem, then
  // matches the second and becomes A_1_2.mem.
  int j = 0;
  for (const QString& e : earlier) {
    if (e != path) continue;
    ++j;
    // Drops the last four characters, which are taken to be ".mem", before the number is added.
    path.chop(4);
    path += u'_' + QString::number(j) + QStringLiteral(".mem");
  }
  return path;
}

}  // namespace

QStringList profile_lines(const scanner_model& model, const QString& path, const QString& save_method,
                          const QString& data_dir) {
  QStringList lines{QString::fromUtf16(profile_header)};
  // "1" gives one line per slot 1..max_slots, including empty names of free slots; any other value
  // lists only the open systems.
  if (save_method == u"1") {
    for (int n = 1; n <= max_slots; ++n) lines << model.slot(n).file_name;
  } else {
    for (int n : model.systems()) lines << model.slot(n).file_name;
  }
  // A temporary profile ends after the system lines, with no data-folder or quick-key line.
  if (!is_temp_profile(path)) {
    lines << QStringLiteral("DATADIR#:") + data_dir;
    lines << QStringLiteral("SYSQKEYS#:") + model.qkey_status();
  }
  return lines;
}

result<> write_profile(const scanner_model& model, const QString& path, const QString& save_method,
                       const QString& data_dir) {
  const QStringList lines = profile_lines(model, path, save_method, data_dir);
  for (const QString& l : lines) {
    // The first line that does not fit stops the write. For the data-folder line the problem names
    // the folder itself, without the "DATADIR#:" prefix.
    if (fits_cp1252(l)) continue;
    return result<>::failed(l.startsWith(datadir_tag) ? l.mid(9) : l,
                            QStringLiteral("this path holds characters that a profile cannot store; profile ") + path +
                                QStringLiteral(" not written"));
  }
  return save_lines(path, lines);
}

result<QStringList> write_system_folder(scanner_model& model, const QString& folder, const QString& profile_name) {
  QStringList files;
  for (int slot : model.systems()) {
    // chopped(4) removes the ".mem" added by file_name_from_system_name, leaving the base to
    // number.
    const QString base = file_name_from_system_name(model.slot(slot).sys[sysdata::name]).chopped(4);
    QString path = folder + u'/' + base + QStringLiteral(".mem");
    // Numbering starts at 2 and counts up until the path is unused: a third "Fire" becomes
    // Fire_3.mem.
    for (int n = 2; files.contains(path); ++n) path = folder + QStringLiteral("/%1_%2.mem").arg(base).arg(n);
    const auto written = write_system_file(model, slot, path, true);
    // The first failure stops the loop: files already written stay on disk, their slots keep the
    // new names, and no profile is written.
    if (!written.ok()) return result<QStringList>::failed(written);
    // The slot takes the new name before the profile is written, because profile_lines lists the
    // slots' file names.
    model.slot(slot).file_name = written.value;
    files.append(written.value);
  }
  const QString profile = folder + u'/' + profile_name;
  if (const auto written = write_profile(model, profile, QStringLiteral("0"), folder); !written.ok())
    return result<QStringList>::failed(written);
  files.append(profile);
  return files;
}

result<QStringList> read_profile_lines(const QString& path) {
  // These texts name the file themselves.
  if (QFileInfo::exists(path) && !QFileInfo(path).isFile())
    return result<QStringList>::failed({}, not_a_file_text(path));
  QFile f(path);
  // Every open failure is reported as not found.
  if (!f.open(QIODevice::ReadOnly)) return result<QStringList>::failed({}, not_found_text(path));
  const QByteArray bytes = f.readAll();
  // A profile is text: control characters (NUL bytes of UTF-16 among them) mean another kind of file.
  for (char b : bytes) {
    // Only bytes below 0x20 are refused; bytes of 0x80 and above are valid code-page characters.
    if (static_cast<unsigned char>(b) < 0x20 && b != '\r' && b != '\n' && b != '\t')
      return result<QStringList>::failed(path, QStringLiteral("not a profile (not text in the profile's code page)"));
  }
  return split_lines(from_cp1252(bytes));
}

QStringList profile_system_lines(const QString& path) {
  QStringList out;
  // A failed read leaves the value empty, so a file that is not a profile gives no lines.
  const auto read = read_profile_lines(path);
  const QStringList& lines = read.value;
  // Starts at 1 to skip the header line.
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QString& l = lines.at(i);
    if (l.isEmpty() || l.startsWith(datadir_tag) || l.startsWith(qkeys_tag) || !l.contains(u".mem")) continue;
    out << l;
  }
  return out;
}

result<profile_contents> read_profile(scanner_model& model, const QString& path) {
  // The model is cleared first, so a profile that cannot be read leaves it empty.
  model.clear_everything();
  const auto lines = read_profile_lines(path);
  if (!lines.ok()) return result<profile_contents>::failed(lines);
  result<profile_contents> out;
  profile_contents& contents = out.value;
  contents.found = true;
  for (const QString& l : lines.value) {
    if (l.startsWith(datadir_tag)) contents.data_dir = l.mid(9);
    if (l.startsWith(qkeys_tag)) {
      // The status is cut to qkey_status_length and padded from the default status: with a length
      // of 10 and four characters read, characters 5 to 10 come from the default.
      QString status = l.mid(10, qkey_status_length);
      status += model.default_qkey_status().mid(status.size());
      model.set_qkey_status(status);
      contents.qkey_status_read = true;
    }
  }
  int slot = 0;
  for (const QString& file : profile_system_lines(path)) {
    // Lines beyond max_slots are ignored.
    if (slot >= max_slots) break;
    ++slot;
    model.clear_slot(slot);
    if (const auto read = read_system_file(model, slot, file); !read.ok()) {
      // Cleared again so that records read before the failure do not stay. The slot number is
      // still used up.
      model.clear_slot(slot);
      for (const auto& p : read.problems) out.add({}, listed_text(p));
      continue;
    }
    model.slot(slot).file_name = file;
    model.add_system(slot);
    contents.filled.push_back(slot);
  }
  return out;
}

QStringList profile_creator_lines(const QStringList& entries, const QString& folder) {
  QStringList lines{QString::fromUtf16(profile_header)};
  lines << entries.mid(0, max_slots);
  while (lines.size() < max_slots + 1) lines << QString();
  lines << QStringLiteral("DATADIR#:") + folder;
  return lines;
}

QString file_name_from_system_name(const QString& name) {
  QString file = replace_unsafe(name + QStringLiteral(".mem"), true);
  // replace_unsafe keeps the length, so only an empty name gives ".mem".
  if (file == u".mem") file = QStringLiteral("unknown.mem");
  return file;
}

QString backup_folder_name(const QDateTime& when) {
  // Day 5 at 14:30:05 gives "D5_T14:30:05", and the colons become "_". Only the day of the month
  // is used, so the same day and time in another month gives the same name.
  const QString raw = u'D' + QString::number(when.date().day()) + QStringLiteral("_T") +
                      when.time().toString(QStringLiteral("HH:mm:ss"));
  return replace_unsafe(raw, false);
}

result<quick_saved> quick_save_all(scanner_model& model, const QString& data_dir, bool silent, const QDateTime& when) {
  result<quick_saved> out;
  QStringList& paths = out.value.paths;
  QString folder;
  if (silent) {
    folder = model.paths().backup() + u'/' + backup_folder_name(when);
    QDir().mkpath(folder);
    out.value.backup_folder = folder;
  } else {
    QDir().mkpath(data_dir);
    folder = data_dir;
  }
  std::vector<system_to_write> systems;
  for (int n : model.systems()) {
    const system_slot& s = model.slot(n);
    // A silent save ignores the systems' own file names, so a backup never overwrites them.
    QString path = silent ? QString() : s.file_name;
    if (path.isEmpty()) path = folder + u'/' + file_name_from_system_name(s.sys[sysdata::name]);
    // Systems whose names give the same path get "_1", "_2" … as in numbered_path.
    path = numbered_path(path, paths);
    systems.push_back({n, path});
    paths << path;
  }
  const std::vector<result<QString>> written = write_system_files(model, systems, silent);
  for (std::size_t i = 0; i < systems.size(); ++i) {
    const result<QString>& w = written[i];
    out.add(w);
    if (!silent) {
      system_slot& s = model.slot(systems[i].slot);
      // Takes the path that write_system_files used, whether or not the write succeeded.
      // quick_saved is set for every system.
      s.file_name = w.value;
      s.quick_saved = QStringLiteral("1");
      if (w.ok()) {
        // Only a successful write clears the partial mark and sends the saved notice.
        model.set_partial(systems[i].slot, false);
        model.notify_saved(systems[i].slot);
      }
    }
  }
  return out;
}

void tidy_backups(const app_paths& paths) {
  QDir backup(paths.backup());
  QStringList automatic = backup.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // Before-send folders are left out of the count and are never removed here.
  automatic.removeIf([](const QString& name) { return name.startsWith(QStringView(before_send_prefix)); });
  // With 21 or more folders, all of them are removed, not only the oldest.
  if (automatic.size() >= 21)
    for (const QString& name : automatic) QDir(backup.filePath(name)).removeRecursively();
  // Creates the backup folder again in case it is missing.
  QDir().mkpath(paths.backup());
}

void clear_backups(const app_paths& paths) {
  // Removes the before-send folders too.
  QDir(paths.backup()).removeRecursively();
  QDir().mkpath(paths.backup());
}

}  // namespace kav
