// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/formats/system_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/base/cp1252.h"
#include "model/base/fields.h"
#include "model/base/text_file.h"
#include "model/data/channel_store.h"
#include "model/data/records.h"
#include "model/data/scanner_model.h"

namespace kav {
namespace {

const QString race_marker = QStringLiteral("KAV330R MEM V1.00");
const QString current_marker = QStringLiteral("KAV246 MEM V1.03A");
const QString notice =
    QStringLiteral(" - IMPORTANT: this file is written by the program; edit it with the program only.");

struct version {
  int level = -1;  // -1: refused
  bool race_layout = false;
  int trkfr_fields = 0;  // 0: no trunk-frequency lines are read
};

version version_of(const QString& header) {
  if (header.contains(u"KAV246 MEM V1.00")) return {0, false, 0};
  if (header.contains(u"KAV246 MEM V1.01")) return {1, false, 3};
  if (header.contains(u"KAV230 MEM V1.02")) return {1, true, 0};
  if (header.contains(u"KAV330R MEM V1.00")) return {2, true, 0};
  if (header.contains(u"KAV246 MEM V1.03")) return {2, false, 5};
  return {};
}

QString piece(const QStringList& pieces, int i) { return i < pieces.size() ? pieces[i] : QString(); }

// Older files lack the "Alert Level" value (and, for trunk lines, "Priority").
QString upgrade_channel_line(const QString& line, QChar kind) {
  const QStringList p = split_reply(line);
  QStringList out{QStringLiteral("CHN")};
  if (kind == u'T') {
    for (int i = 1; i <= 4; ++i) out << piece(p, i);
    out << QStringLiteral("\"\"") << QStringLiteral("\"\"") << piece(p, 5);
  } else {
    for (int i = 1; i <= 7; ++i) out << piece(p, i);
    out << QStringLiteral("\"\"");
    for (int i = 8; i <= 11; ++i) out << piece(p, i);
  }
  return out.join(u',');
}

QString strip_quotes(const QString& s) { return s.size() >= 2 ? s.mid(1, s.size() - 2) : QString(); }

// A store for a slot that never had one: the count lines from the groups in use.
QStringList empty_store_lines(const system_slot& s, QChar kind) {
  const int groups = groups_for_kind(kind);
  std::vector<int> rows(groups, 20), used(groups);
  QStringList chn;
  const QStringList empty(values_for_kind(kind), QString());
  for (int g = 1; g <= groups; ++g) {
    used[g - 1] = s.groups[g][groupdata::in_use] == u"1" ? 1 : 0;
    if (used[g - 1]) chn << quoted_line(QStringLiteral("CHN"), empty);
  }
  return QStringList{count_line(kind, rows), count_line(kind, used)} + chn;
}

QStringList record_values(const auto& record, int first, int last) {
  QStringList v;
  for (int f = first; f <= last; ++f) v << record[f];
  return v;
}

int failure_code(const QString& path) {
  const QFileInfo info(path);
  if (info.fileName().isEmpty() || info.isDir()) return 52;
  if (!info.absoluteDir().exists()) return 76;
  return 75;
}

// Appends the failure to the log and writes the emergency copy; the problem of a copy that failed too.
result<> log_failure(const scanner_model& model, int slot, const QString& path, int code, const QByteArray& bytes) {
  const app_paths& paths = model.paths();
  const QString folder = paths.emergency();
  QDir().mkpath(folder);
  const QDateTime now = QDateTime::currentDateTime();
  QFile log(folder + QStringLiteral("/save.err"));
  if (log.open(QIODevice::Append)) {
    const QStringList lines{QStringLiteral("date=") + now.date().toString(QStringLiteral("dd-MM-yyyy")),
                            QStringLiteral("time=") + now.time().toString(QStringLiteral("HH:mm:ss")),
                            QStringLiteral("err=") + QString::number(code),
                            QStringLiteral("file=") + path,
                            QStringLiteral("app_path=") + paths.home(),
                            QStringLiteral("index=") + QString::number(slot)};
    log.write(crlf_bytes(lines));
  }
  QString stamp =
      now.time().toString(QStringLiteral("HHmmss")) + u'D' + now.date().toString(QStringLiteral("ddMMyyyy"));
  return save_file(folder + QStringLiteral("/back") + stamp + QStringLiteral(".mem"), bytes);
}

}  // namespace

QString not_found_text(const QString& path) { return QStringLiteral("Not found: ") + path; }

QString not_a_file_text(const QString& path) {
  const QFileInfo info(path);
  return path + (info.isDir() ? QStringLiteral(": is a folder, not a system file")
                              : QStringLiteral(": is not a plain file (a pipe or a device), not a system file"));
}

QString store_failed_text(const scanner_model& model, const QString& path) {
  return path + QStringLiteral(": its channels could not be written to the working folder ") + model.paths().temp();
}

result<QByteArray> stored_channel_bytes(const scanner_model& model, int slot) {
  const system_slot& s = model.slot(slot);
  // Only a slot that never had a store is given an empty one: a store that
  // exists but cannot be read would lose its channels. A store is copied as it
  // stands: it already holds the file's text.
  const QString store_path = model.store_path(slot);
  if (!QFileInfo::exists(store_path))
    return crlf_bytes(empty_store_lines(s, kind_for_class(s.sys[sysdata::sys_class])));
  return read_bytes(store_path);
}

result<QByteArray> system_file_bytes(const scanner_model& model, int slot) {
  const auto store = stored_channel_bytes(model, slot);
  if (!store.ok()) return result<QByteArray>::failed(store);
  return system_file_bytes(model.slot(slot), store.value);
}

QByteArray system_file_bytes(const system_slot& s, QByteArrayView store) {
  const bool race = s.sys[sysdata::sys_class] == sys_class::race;
  QStringList lines;
  lines << (race ? race_marker : current_marker) + notice;
  lines << quoted_line(QStringLiteral("SYSDATA#"), record_values(s.sys, 1, sysdata::count));
  lines << quoted_line(QStringLiteral("TRSDATA#"), record_values(s.trs, 1, trsdata::count));
  const int groups = race ? race_groups : conv_groups;
  for (int g = 1; g <= groups; ++g)
    lines << quoted_line(QStringLiteral("GROUPDATA#"), record_values(s.groups[g], 1, groupdata::count));
  QStringList trunk_lines;
  if (!race)
    for (int r = 1; r <= trkfr_rows; ++r)
      trunk_lines << quoted_line(QStringLiteral("TRKFR#") + QString::number(r),
                                 record_values(s.trkfr[r], 1, trkfr::count));
  const QByteArray head = crlf_bytes(lines);
  const QByteArray tail = crlf_bytes(trunk_lines);
  // One allocation for the whole file: growing a buffer of this size copies it and faults in fresh pages.
  QByteArray bytes;
  bytes.reserve(head.size() + store.size() + 2 + tail.size());
  bytes += head;
  append_crlf_lines(bytes, store);
  bytes += tail;
  return bytes;
}

namespace {

// Says why a system could not be saved: when silent, the path and the system's
// reason; otherwise the message for the user, once the failure is logged and
// the emergency copy written.
void report_failed_save(const scanner_model& model, int slot, const file_to_save& file, const result<>& saved,
                        bool silent, result<QString>& out) {
  const QString& written = file.path;
  if (silent) {
    out.add(written, saved.what());
    return;
  }
  const int code = failure_code(written);
  QString message = written + QStringLiteral(" NOT SAVED! Error while saving:") + QString::number(code);
  if (code == 76 || code == 52)
    message +=
        code == 76 ? QStringLiteral(" Selected Path/Folder does not exist.") : QStringLiteral(" Bad Filename/number.");
  message += u'\n' + saved.what();
  // The backup is only announced once it is written.
  if (const auto backup = log_failure(model, slot, written, code, file.content); !backup.ok())
    message += QStringLiteral("\nThe backup file could not be saved either: ") + backup.message();
  else if (code == 76 || code == 52)
    message += QStringLiteral("\nA backup file was saved in ") + QDir::toNativeSeparators(model.paths().emergency()) +
               QStringLiteral(" .");
  out.add({}, message);
}

}  // namespace

std::vector<result<QString>> write_system_files(const scanner_model& model, const std::vector<system_to_write>& systems,
                                                bool silent) {
  std::vector<result<QString>> results;
  results.reserve(systems.size());
  std::vector<file_to_save> files;
  std::vector<std::size_t> system_of_file;
  for (std::size_t i = 0; i < systems.size(); ++i) {
    const QString& path = systems[i].path;
    result<QString>& out = results.emplace_back(path);
    if (path.size() == 4 && path.startsWith(u'.'))
      out.value = QDir::current().filePath(QStringLiteral("dar246") + path);
    auto bytes = system_file_bytes(model, systems[i].slot);
    if (!bytes.ok()) {
      out.add(silent ? out.value : QString(), silent ? bytes.message() : not_saved_message(out.value, bytes.message()));
      continue;
    }
    files.push_back({out.value, std::move(bytes.value)});
    system_of_file.push_back(i);
  }
  const std::vector<result<>> saved = save_files(files);
  for (std::size_t k = 0; k < files.size(); ++k) {
    const std::size_t i = system_of_file[k];
    if (!saved[k].ok()) report_failed_save(model, systems[i].slot, files[k], saved[k], silent, results[i]);
  }
  return results;
}

result<QString> write_system_file(const scanner_model& model, int slot, const QString& path, bool silent) {
  return std::move(write_system_files(model, {{slot, path}}, silent).front());
}

namespace {

// Reads a system file's records into `s` and its channel section, as the
// store holds it, into `store`; the problems are those of read_system_file.
result<> parse_system_file(const QString& path, system_slot& s, QByteArray& store) {
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) return result<>::failed({}, not_a_file_text(path));
  const auto bytes = read_bytes(path);
  if (!bytes.ok()) return result<>::failed({}, not_found_text(path));
  // One pass over the bytes: only the record lines are decoded; the channel
  // section of a current file goes to the store as it stands.
  byte_lines in(bytes.value);
  const version v = version_of(from_cp1252(in.next()));
  if (v.level < 0) return result<>::failed(path, QString::fromUtf16(incompatible_text));
  // Each record is one line: a value too many or too few spoils that record only.
  const auto read_record = [&in](auto& record, int fields) {
    value_reader line(from_cp1252(in.next()));
    line.next();
    for (int f = 1; f <= fields; ++f) record[f] = line.next();
  };
  read_record(s.sys, sysdata::count);
  read_record(s.trs, trsdata::count);
  const int groups = v.race_layout ? race_groups : conv_groups;
  for (int g = 1; g <= groups; ++g) read_record(s.groups[g], groupdata::count);

  store.reserve(bytes.value.size() - in.position());
  QByteArrayView held;
  QChar kind = u'C';
  while (!in.at_end()) {
    const QByteArrayView line = in.next();
    // The section ends at the first trunk-frequency line; a channel may hold the letters anywhere else.
    if (line.startsWith("TRKFR")) {
      held = line;
      break;
    }
    const QByteArrayView head = line.first(std::min<qsizetype>(2, line.size()));
    if (head == "R,") s.sys[sysdata::type] = QStringLiteral("12");
    if (head == "C," || head == "T," || head == "R,") kind = QChar(head[0]);
    const bool old_channel = v.level < 2 && line.contains("CHN,");
    if (v.level == 1 && old_channel) {
      store.append(to_cp1252(upgrade_channel_line(from_cp1252(line), kind)));
    } else {
      store.append(line);
      if (old_channel) store.append(",\"\"");
    }
    store.append("\r\n");
  }
  if (v.trkfr_fields > 0 && !held.isEmpty()) {
    const QStringList p = split_reply(from_cp1252(held));
    for (int f = 1; f <= v.trkfr_fields; ++f) s.trkfr[1][f] = strip_quotes(piece(p, f));
    for (int r = 2; r <= trkfr_rows && !in.at_end(); ++r) read_record(s.trkfr[r], v.trkfr_fields);
  }

  // Conventional and race systems edit as type 0 or 12 only. A trunk system
  // keeps its trunk type: without it the system would no longer be the one
  // that was imported.
  QString& type = s.sys[sysdata::type];
  bool numeric = false;
  const int code = type.toInt(&numeric);
  const bool trunk_type = numeric && ((code >= 1 && code <= 11) || code == 13);
  const bool keep = type == u"0" || type == u"12" || (s.sys[sysdata::sys_class] == sys_class::trunk && trunk_type);
  if (!keep) type = QStringLiteral("0");
  return {};
}

}  // namespace

result<> read_system_file(scanner_model& model, int slot, const QString& path) {
  QByteArray store;
  if (auto read = parse_system_file(path, model.slot(slot), store); !read.ok()) return read;
  if (!write_scratch_file(model.store_path(slot), store).ok())
    return result<>::failed({}, store_failed_text(model, path));
  return {};
}

result<system_file_content> read_system_content(const QString& path) {
  result<system_file_content> read;
  if (const auto parsed = parse_system_file(path, read.value.records, read.value.channels); !parsed.ok())
    return result<system_file_content>::failed(parsed);
  return read;
}

result<int> add_system_from_file(scanner_model& model, const QString& path) {
  if (!QFileInfo::exists(path)) return result<int>::failed({}, not_found_text(path));
  if (!QFileInfo(path).isFile()) return result<int>::failed({}, not_a_file_text(path));
  const int slot = model.find_free_slot();
  if (slot == 0) return result<int>::failed({}, QStringLiteral("No free system slot"));
  model.clear_slot(slot);
  if (const auto read = read_system_file(model, slot, path); !read.ok()) {
    model.clear_slot(slot);
    return result<int>::failed(read);
  }
  model.slot(slot).file_name = path;
  model.add_system(slot);
  return slot;
}

QString listed_text(const problem& p) { return p.where.isEmpty() ? p.what : p.where + u'\n' + p.what; }

}  // namespace kav
