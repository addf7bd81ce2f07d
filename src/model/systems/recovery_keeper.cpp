// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/systems/recovery_keeper.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include "model/base/text_file.h"
#include "model/data/channel_store.h"
#include "model/data/scanner_model.h"
#include "model/formats/recovery_copy.h"
#include "model/formats/system_file.h"
#include "model/rules/system_params_rules.h"

namespace kav {
namespace {

// The prefix and suffix are shared by copy_name and by the file filter at the end of write_now, so
// changing one without the other leaves old copies that are never found and removed.
const QString copy_prefix = QStringLiteral("system");
const QString copy_suffix = QStringLiteral(".mem");

// For example, slot 3 gives "system3.mem".
QString copy_name(int n) { return copy_prefix + QString::number(n) + copy_suffix; }

// An empty path stands for a system without a file, which never holds the bytes; the size check
// runs before readAll, so a file of another length is not read.
bool file_holds(const QString& path, const QByteArray& bytes) {
  if (path.isEmpty()) return false;
  QFile f(path);
  return f.open(QIODevice::ReadOnly) && f.size() == bytes.size() && f.readAll() == bytes;
}

}  // namespace

recovery_keeper::recovery_keeper(scanner_model& model, std::chrono::milliseconds settle, QObject* parent)
    : QObject(parent), model_(model), settle_(settle) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    const result<> r = write_now();
    if (!r.ok()) emit copy_failed(r.message());
  });
  connect(&model_, &scanner_model::system_changed, this, [this](int n) { changed(n); });
  connect(&model_, &scanner_model::system_added, this, &recovery_keeper::changed);
  // For each system open at start without a file, two forms are kept: its image now, and the form
  // its records take after a load_params/write_params round trip over the stored channel bytes;
  // write_now counts either one as unchanged.
  for (const int n : model_.systems()) {
    if (!model_.slot(n).file_name.isEmpty()) continue;
    // The parameters editor fills in defaults when it writes back what it loaded: that is no change either.
    system_slot written_back = model_.slot(n);
    system_params params;
    load_params(written_back, params);
    write_params(params, written_back, written_back.trs, written_back.trkfr);
    const result<QByteArray> as_is = image(n);
    const result<QByteArray> store = stored_channel_bytes(model_, n);
    // A store that cannot be read is no known state: the system counts as changed once touched.
    if (as_is.ok() && store.ok()) untouched_[n] = {as_is.value, system_file_bytes(written_back, store.value)};
  }
  // A system closed or saved needs no copy; the list follows at the next pass.
  const auto gone = [this](int n) {
    dirty_.erase(n);
    untouched_.erase(n);
    // Clearing the flag emits unsaved_changed for the slot, and the pass that schedule starts
    // rewrites the list without it.
    set_unsaved(n, false);
    schedule();
  };
  connect(&model_, &scanner_model::system_removed, this, gone);
  connect(&model_, &scanner_model::system_saved, this, gone);
  connect(&model_, &scanner_model::order_changed, this, &recovery_keeper::schedule);
  connect(&model_, &scanner_model::cleared, this, [this] {
    dirty_.clear();
    untouched_.clear();
    // The loop runs over a copy because set_unsaved erases from unsaved_ while it runs.
    for (const int n : std::set<int>(unsaved_)) set_unsaved(n, false);
    schedule();
  });
}

void recovery_keeper::input_changed(int n) {
  // Input for a slot that is no longer in use is ignored.
  if (model_.in_use(n)) changed(n);
}

void recovery_keeper::changed(int n) {
  dirty_.insert(n);
  schedule();
}

void recovery_keeper::schedule() {
  if (discarded_) return;
  // first_change_ restarts only when no pass is pending, so it measures from the first change not
  // yet copied.
  if (!timer_.isActive()) first_change_.start();
  const std::chrono::milliseconds waited(first_change_.elapsed());
  // With settle 2000 ms, a first change waits 2000; after 9000 ms of steady changes the wait is
  // 10000 - 9000 = 1000, and from 10000 on it clamps to 0, so the pass comes at once.
  timer_.start(std::clamp(5 * settle_ - waited, std::chrono::milliseconds(0), settle_));
}

void recovery_keeper::set_unsaved(int n, bool on) {
  // Listeners hear only real transitions, never a repeat of the same flag.
  if (unsaved(n) == on) return;
  if (on) unsaved_.insert(n);
  else unsaved_.erase(n);
  emit unsaved_changed(n, on);
}

// Unwritten editor records overlay the model's slot; editor tables, when there are any, replace
// the stored channel bytes, and otherwise a failed read of the store makes the whole image fail.
result<QByteArray> recovery_keeper::image(int n) const {
  system_slot records = model_.slot(n);
  const channel_grid* tables = nullptr;
  if (input_) {
    input_->records(n, records);
    tables = input_->tables(n);
  }
  if (tables) return system_file_bytes(records, crlf_bytes(store_lines(*tables)));
  const result<QByteArray> store = stored_channel_bytes(model_, n);
  if (!store.ok()) return result<QByteArray>::failed(store);
  return system_file_bytes(records, store.value);
}

result<> recovery_keeper::write_now() {
  // Stopping the timer first lets a direct call take the place of a pending pass.
  timer_.stop();
  result<> r;
  if (discarded_) return r;
  const QString folder = model_.paths().recovery();
  std::set<int> retry;
  for (const int n : dirty_) {
    // A slot closed since its change is skipped and is not kept for a retry.
    if (!model_.in_use(n)) continue;
    const result<QByteArray> image_of = image(n);
    if (!image_of.ok()) {
      // Whatever copy there is stays; the system is tried again with the next change.
      retry.insert(n);
      r.add(image_of);
      continue;
    }
    const QByteArray& bytes = image_of.value;
    const QString& file = model_.slot(n).file_name;
    const auto before = untouched_.find(n);
    // A fileless system known from the start is compared against both untouched forms; any other
    // system is compared with its file, so a new fileless system always differs.
    const bool differs = file.isEmpty() && before != untouched_.end()
                             ? std::find(before->second.begin(), before->second.end(), bytes) == before->second.end()
                             : !file_holds(file, bytes);
    if (differs) {
      // A copy that cannot be written keeps the one before; it is tried again with the next change.
      const result<> written = write_recovery_file(folder, copy_name(n), bytes);
      if (!written.ok()) retry.insert(n);
      r.add(written);
    }
    set_unsaved(n, differs);
  }
  // Only failed slots stay dirty, and nothing reschedules them here: they wait for the next
  // change.
  dirty_ = std::move(retry);
  if (unsaved_.empty()) {
    // With nothing unsaved, the folder goes along with the list and every copy in it.
    QDir(folder).removeRecursively();
    return r;
  }
  recovery_list list;
  QStringList copies;
  for (const int n : model_.systems()) {
    const system_slot& s = model_.slot(n);
    // Every open system is listed with its file name and quick-saved flag; only an unsaved one
    // names a copy.
    list.push_back({s.file_name, unsaved(n) ? copy_name(n) : QString(), s.quick_saved});
    if (unsaved(n)) copies << copy_name(n);
  }
  const result<> listed = write_recovery_list(folder, list);
  r.add(listed);
  // Copies of systems saved or closed since go once the list no longer names them.
  if (listed.ok())
    for (const QString& name : QDir(folder).entryList({copy_prefix + u'*' + copy_suffix}, QDir::Files))
      if (!copies.contains(name)) QFile::remove(folder + u'/' + name);
  return r;
}

void recovery_keeper::discard() {
  timer_.stop();
  discarded_ = true;
  // Dropping every model connection and setting discarded_ stops both schedule and write_now from
  // doing anything again.
  disconnect(&model_, nullptr, this, nullptr);
  QDir(model_.paths().recovery()).removeRecursively();
}

}  // namespace kav
