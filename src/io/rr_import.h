// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From chosen RadioReference subcategories to a conventional system: the
// preview of their frequencies (one group per subcategory), the rules that
// turn a frequency into a channel line, and the creation through the shared
// import step. The window and kavctl both create systems here.
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "io/rr_client.h"
#include "io/rr_parser.h"
#include "model/formats/import_step.h"

namespace kav {
class scanner_model;
}

namespace kav::rr {

// The groups one import can create; further subcategories are listed only.
constexpr int max_import_groups = 20;

struct preview_entry {
  frequency f;
  int group = 0;    // 1.. in the order of the ticked subcategories
  QString subtone;  // the tone without "PL", "CSQ" and "NA"
  bool ticked = true;
};

struct preview {
  std::vector<QString> labels;         // label of group g at g - 1
  std::vector<int> lines;              // frequency lines the service sent per group
  std::vector<preview_entry> entries;  // listed frequencies in list order
  // Some lines had no frequency above 0 (the window beeps).
  bool counts_differ() const;
};

// Adds the frequencies of the next ticked subcategory as the next group.
void add_to_preview(preview& p, const subcategory& s, const frequency_list& list);

// "PL 100.0" -> " 100.0": the tone as the frequency list shows it.
QString preview_subtone(const QString& tone);
// The tone as a channel stores it: digits, "." and "/" only; empty when its value is 0.
QString stored_subtone(const QString& subtone);
// The channel name of a description: no blanks; past 16 characters common
// words are shortened ("South County Fire Dispatch" -> "SCountyFDDisp."), then cut to 16.
QString channel_name(const QString& description);
// What the system name box keeps of a typed text: no blanks, ";" for ",", 16 characters.
QString system_name_text(const QString& typed);
// The service's web page of a state, agency or county ("stid", "aid", "ctid")
// on the host of the service's address.
QString web_page(const QString& base, const QString& key, const QString& id);
// The service's licence page of a call sign.
QString call_sign_page(const QString& base, const QString& call_sign);
// The "System QuickKey:" list: "None", then keys 0..9, "k    /Free" when no
// system of `model` uses key k; position k + 1 is key k.
QStringList quick_key_list(const scanner_model& model);

struct system_choice {
  QString name;       // as the system name box holds it
  QString quick_key;  // list position of the system quick key; empty for "None"
  QString website;    // field 12: page of the chosen county, else of the statewide agency
};

// The records of the system the preview's ticked frequencies make.
import_system plan_system(const preview& p, const system_choice& choice);

// Creates the system in the lowest free slot; the result's slot is 0 (and
// nothing is created) when every slot is taken.
import_result create_system(scanner_model& model, const preview& p, const system_choice& choice);

// Fetches the frequencies of ticked subcategories one after the other and
// builds the preview. Ends with finished() or failed(); cancel() stops it
// with neither, and nothing has been created.
class preview_job : public QObject {
  Q_OBJECT
 public:
  explicit preview_job(client& c, QObject* parent = nullptr);
  void start(const std::vector<subcategory>& ticked);
  void cancel();
  const rr::preview& result() const { return preview_; }

 signals:
  void progress(int done, int total);
  void finished();
  void failed(const kav::rr::failure& why);

 private:
  void next();
  client& client_;
  std::vector<subcategory> todo_;
  std::size_t done_ = 0;
  bool running_ = false;
  rr::preview preview_;
};

}  // namespace kav::rr
