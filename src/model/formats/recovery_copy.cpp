// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/formats/recovery_copy.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "model/base/text_file.h"
#include "model/data/scanner_model.h"
#include "model/formats/system_file.h"
#include "model/screen_rules/frame_rules.h"

namespace kav {
namespace {

// UTF-8 text, so that any file name the system allows comes back as it was.
const QString list_name = QStringLiteral("systems.json");
// Keys of the JSON list: {"systems": [{"file", "quick_saved", "copy"?}, ...]}.
const QString systems_key = QStringLiteral("systems");
const QString file_key = QStringLiteral("file");
const QString copy_key = QStringLiteral("copy");
const QString quick_saved_key = QStringLiteral("quick_saved");

}  // namespace

result<> write_recovery_file(const QString& folder, const QString& name, const QByteArray& bytes) {
  // A folder that cannot be created is a problem, and no write is tried.
  if (!QDir().mkpath(folder)) return result<>::failed(folder, QStringLiteral("cannot be created"));
  return write_scratch_file(folder + u'/' + name, bytes);
}

result<> write_recovery_list(const QString& folder, const recovery_list& list) {
  QJsonArray systems;
  for (const recovery_entry& e : list) {
    QJsonObject o{{file_key, e.file_name}, {quick_saved_key, e.quick_saved}};
    // The copy key is written only for unsaved entries. On reading, a missing key gives an empty
    // copy, which means saved.
    if (e.unsaved()) o.insert(copy_key, e.copy);
    systems.append(o);
  }
  return write_recovery_file(folder, list_name, QJsonDocument(QJsonObject{{systems_key, systems}}).toJson());
}

result<recovery_list> read_recovery_list(const QString& folder) {
  const QString path = folder + u'/' + list_name;
  QFile in(path);
  // The problem names the list path and gives the open error.
  if (!in.open(QIODevice::ReadOnly)) return result<recovery_list>::failed(path, in.errorString());
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &error);
  // A parse error gives the parser's message; valid JSON with the wrong shape gives "is not a
  // recovery list".
  if (!doc.isObject() || !doc.object().value(systems_key).isArray())
    return result<recovery_list>::failed(
        path, error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("is not a recovery list"));
  result<recovery_list> r;
  for (const QJsonValue& v : doc.object().value(systems_key).toArray()) {
    // A non-object entry becomes an empty object, which gives empty strings.
    const QJsonObject o = v.toObject();
    // A copy is a plain name inside the folder, never a path leading out of it.
    QString copy = o.value(copy_key).toString();
    // An entry whose copy holds "/" is left out and reported; the other entries are still read.
    if (copy.contains(u'/')) {
      r.add(path, QStringLiteral("a copy named ") + copy + QStringLiteral(" is not in the recovery folder"));
      continue;
    }
    r.value.push_back({o.value(file_key).toString(), copy, o.value(quick_saved_key).toString()});
  }
  return r;
}

QString recovery_question(const recovery_list& list) {
  // Counts the entries with a copy, that is, those with unsaved changes.
  const auto unsaved = std::count_if(list.begin(), list.end(), [](const recovery_entry& e) { return e.unsaved(); });
  return product::label +
         QStringLiteral(" did not close properly. Restore the %1 systems that were open (%2 with unsaved changes)?")
             .arg(list.size())
             .arg(unsaved);
}

result<std::vector<int>> restore_recovery(scanner_model& model, const QString& folder, const recovery_list& list) {
  result<std::vector<int>> r;
  for (const recovery_entry& e : list) {
    // An unsaved entry is read from its copy in the folder, a saved one from its own file.
    const QString from = e.unsaved() ? folder + u'/' + e.copy : e.file_name;
    const int n = model.find_free_slot();
    // 0 means no free slot. The entry is reported and the loop goes on, so each remaining entry
    // gets the same problem.
    if (n == 0) {
      r.add(from, QStringLiteral("no free place for another system"));
      continue;
    }
    model.clear_slot(n);
    const result<> read =
        from.isEmpty() ? result<>::failed({}, not_found_text(from)) : read_system_file(model, n, from);
    if (!read.ok()) {
      // Clears the records read before the failure so the slot stays free.
      model.clear_slot(n);
      r.add(read);
      continue;
    }
    // The slot keeps its own file name even when read from the copy, so the next save goes to its
    // own file.
    model.slot(n).file_name = e.file_name;
    model.slot(n).quick_saved = e.quick_saved;
    model.add_system(n);
    r.value.push_back(n);
  }
  return r;
}

}  // namespace kav
