// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/rr_import.h"

#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

#include "model/data/records.h"
#include "model/data/scanner_model.h"
#include "model/rules/system_params_rules.h"

namespace kav::rr {
namespace {

// Channel names and system names are cut to this many characters.
constexpr int name_length = 16;

QString without_blanks(QString s) { return s.remove(u' '); }

}  // namespace

// Sums the per-group line counts and compares the sum with every listed entry, ticked or not. For
// example, lines {3, 2} with 4 entries differ because one line had no frequency above 0.
bool preview::counts_differ() const {
  int all = 0;
  for (int n : lines) all += n;
  return all != int(entries.size());
}

// The group number is the new size of labels, so the first subcategory added becomes group 1,
// which matches labels[group - 1]. Every entry starts ticked.
void add_to_preview(preview& p, const subcategory& s, const frequency_list& list) {
  p.labels.push_back(s.label());
  p.lines.push_back(list.lines);
  const int group = int(p.labels.size());
  for (const frequency& f : list.listed) p.entries.push_back({f, group, preview_subtone(f.tone), true});
}

// Each word is removed wherever it occurs, and the blanks around it stay.
QString preview_subtone(const QString& tone) {
  QString t = tone;
  for (const char* word : {"PL", "CSQ", "NA"}) t.remove(QLatin1String(word));
  return t;
}

// Keeps only digits, "." and "/". For example, " 100.0" becomes "100.0", while "0.0" has the
// leading value 0 and gives an empty text.
QString stored_subtone(const QString& subtone) {
  QString kept;
  for (QChar c : subtone)
    if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'/') kept += c;
  return leading_value(kept) == 0 ? QString() : kept;
}

// Blanks go first, so the replacements work on the joined text. They run only when that text is
// longer than 16 characters. For example, "West Tactical Channel" becomes "WestTacticalChannel"
// (19 characters), then "WTacticalChannel", "WTacChannel" and finally "WTacCh.".
QString channel_name(const QString& description) {
  QString name = without_blanks(description);
  if (name.size() > name_length) {
    static const std::pair<const char*, const char*> shorter[] = {
        {"East", "E"},    {"West", "W"},         {"North", "N"},        {"South", "S"},
        {"Police", "PD"}, {"Fire", "FD"},        {"Tactical", "Tac"},   {"Channel", "Ch."},
        {"Chan.", "Ch."}, {"Dispatch", "Disp."}, {"Operations", "Ops."}};
    // The pairs are applied in list order, each to every place its word occurs. Because "Channel"
    // is shortened before "Chan." is tried, "Chan." matches only where the description already had
    // it.
    for (const auto& [word, abbreviation] : shorter) name.replace(QLatin1String(word), QLatin1String(abbreviation));
  }
  // A name still longer than 16 characters after shortening is cut here.
  return name.left(name_length);
}

// For example, "North Ridge, Fire" becomes "NorthRidge;Fire".
QString system_name_text(const QString& typed) { return without_blanks(typed).replace(u',', u';').left(name_length); }

namespace {

QString modules_page(const QString& base, const QList<std::pair<QString, QString>>& items) {
  QUrl page = QUrl(base.trimmed()).resolved(QUrl(QStringLiteral("/modules.php")));
  page.setUserInfo({});  // the page is stored and shown: never with an account in it
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("name"), QStringLiteral("RR"));
  for (const auto& [key, value] : items) query.addQueryItem(key, value);
  page.setQuery(query);
  return page.toString();
}

}  // namespace

QString web_page(const QString& base, const QString& key, const QString& id) { return modules_page(base, {{key, id}}); }

QString call_sign_page(const QString& base, const QString& call_sign) {
  return modules_page(base, {{QStringLiteral("action"), QStringLiteral("fcc")}, {QStringLiteral("cs"), call_sign}});
}

// Collects the record of every occupied system slot. quick_key_users gives a count per key 0..9,
// and a key with count 0 is marked "/Free".
QStringList quick_key_list(const scanner_model& model) {
  std::vector<const system_record*> records;
  for (int slot : model.systems()) records.push_back(&model.slot(slot).sys);
  const std::array<int, 10> users = quick_key_users(records);
  QStringList out{QStringLiteral("None")};
  for (int k = 0; k <= 9; ++k)
    out << (users[k] > 0 ? QString::number(k) : QString::number(k) + QStringLiteral("    /Free"));
  return out;
}

// Preview group g becomes groups[g - 1]. Only the first max_import_groups groups are planned, and
// ticked entries of later groups are counted per group in left_out.
import_system plan_system(const preview& p, const system_choice& choice) {
  import_system s;
  s.found = true;
  s.name = system_name_text(choice.name);
  s.type_code = QStringLiteral("0");
  s.sys_class = sys_class::conventional;
  s.quick_key = choice.quick_key;
  s.spare_rows = 5;  // as the channel table editor leaves room to add channels
  const int groups = std::min<int>(int(p.labels.size()), max_import_groups);
  for (int g = 1; g <= groups; ++g) s.groups.push_back({without_blanks(p.labels[g - 1]), p.labels[g - 1], {}});
  std::vector<int> left_out(p.labels.size());
  for (const preview_entry& e : p.entries) {
    // Unticked entries become neither a channel nor a problem.
    if (!e.ticked) continue;
    if (e.group > groups) {
      ++left_out[e.group - 1];
      continue;
    }
    const QString name = channel_name(e.f.desc);
    const QString label = p.labels[e.group - 1];
    // Starts with conv_values empty fields. Field 0 holds the frequency, field 1 the name, field 3
    // the stored tone, and the last field holds "name/label".
    QStringList values(conv_values);
    values[0] = e.f.freq_out.trimmed();
    values[1] = name;
    values[3] = stored_subtone(e.subtone);
    values[conv_values - 1] = name + u'/' + label;
    s.groups[e.group - 1].channels.push_back({values, label + QStringLiteral(": ") + e.f.desc});
  }
  // Lines the service sent for a group, minus that group's entries (ticked or not), are the lines
  // without a frequency above 0. For example, 5 lines and 3 entries give "2 frequency line(s)
  // without a frequency left out".
  for (std::size_t g = 0; g < p.labels.size(); ++g) {
    const int unlisted = p.lines[g] - int(std::count_if(p.entries.begin(), p.entries.end(),
                                                        [&](const preview_entry& e) { return e.group == int(g) + 1; }));
    if (unlisted > 0)
      s.problems.push_back(
          {p.labels[g], QStringLiteral("%1 frequency line(s) without a frequency left out").arg(unlisted)});
    if (left_out[g] > 0)
      s.problems.push_back(
          {p.labels[g], QStringLiteral("%1 frequencies not imported: one import creates at most %2 groups")
                            .arg(left_out[g])
                            .arg(max_import_groups)});
  }
  return s;
}

import_result create_system(scanner_model& model, const preview& p, const system_choice& choice) {
  import_result none;
  // A failed request leaves nothing to take: an empty system would only look like an import.
  if (std::none_of(p.entries.begin(), p.entries.end(), [](const preview_entry& e) { return e.ticked; })) {
    none.problems.push_back({QString(), QStringLiteral("no frequency was fetched or ticked; nothing was created")});
    return none;
  }
  const int slot = model.find_free_slot();
  if (slot == 0) {
    none.problems.push_back({QString(), QStringLiteral("no free system slot; nothing was created")});
    return none;
  }
  const import_system plan = plan_system(p, choice);
  import_result result = import_into_slot(model, slot, plan);
  // What this import sets differently from the shared step: unused groups stay
  // empty records, used ones get group quick keys 1..10 in turn, and the
  // system links to its web page.
  system_slot& s = model.slot(slot);
  int next_key = 0;
  // A planned group all of whose entries were unticked has no channels and is reset like an unused
  // one.
  for (int g = 1; g <= max_import_groups; ++g) {
    auto& rec = s.groups[g];
    const bool used = g <= int(plan.groups.size()) && !plan.groups[g - 1].channels.empty();
    if (!used) {
      rec[groupdata::name] = QString();
      rec[groupdata::channel_count] = QStringLiteral("0");
      rec[groupdata::quick_key] = QString();
      rec[groupdata::lockout] = QStringLiteral("0");
      rec[groupdata::in_use] = QStringLiteral("0");
      continue;
    }
    // next_key counts only the groups that are used, so the keys stay consecutive. For example,
    // used groups 1, 3 and 4 get keys 1, 2 and 3, and an 11th used group wraps back to key 1.
    rec[groupdata::quick_key] = QString::number(next_key % 10 + 1);
    ++next_key;
  }
  s.sys[sysdata::website] = choice.website;
  s.sys[sysdata::trunk_mode] = QString();
  // Listeners hear of the slot only when the shared step reports something added.
  if (result.added) model.notify_changed(slot);
  return result;
}

// Both handlers drop signals while no job runs, so replies after cancel() or to other users of the
// shared client are ignored. The replied handler also drops every kind but frequencies.
preview_job::preview_job(client& c, QObject* parent) : QObject(parent), client_(c) {
  connect(&client_, &client::replied, this, [this](request_kind kind, const QByteArray& body) {
    if (!running_ || kind != request_kind::frequencies) return;
    const subcategory& s = todo_[done_];
    const auto list = parse_frequencies(body);
    if (!list.ok()) {
      running_ = false;
      // A reply that cannot be parsed ends the job: the message carries the subcategory's label,
      // the status line gets the bare message, and the account is not marked as refused.
      emit failed({{}, s.label() + QStringLiteral(": ") + list.message(), list.message(), false});
      return;
    }
    add_to_preview(preview_, s, list.value);
    ++done_;
    emit progress(int(done_), int(todo_.size()));
    next();
  });
  connect(&client_, &client::failed, this, [this](request_kind, const failure& why) {
    if (!running_) return;
    running_ = false;
    emit failed(why);
  });
}

// Cancelling first aborts a running request, so its reply cannot be taken for the new list. With
// an empty list, next() emits finished() at once.
void preview_job::start(const std::vector<subcategory>& ticked) {
  cancel();
  todo_ = ticked;
  done_ = 0;
  preview_ = {};
  running_ = true;
  next();
}

// client::cancel() emits neither replied() nor failed(), so the job ends without any signal.
void preview_job::cancel() {
  if (!running_) return;
  running_ = false;
  client_.cancel();
}

void preview_job::next() {
  if (done_ >= todo_.size()) {
    running_ = false;
    emit finished();
    return;
  }
  client_.fetch(request_kind::frequencies, todo_[done_].scid);
}

}  // namespace kav::rr
