// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the scanner holds in one folder, and back again: the systems
// (system files and the profile scanner.pfl with the system quick-key status),
// the scanner-wide settings (scanner.cgf), the global lockout list
// (lockouts.txt, one frequency a line) and manifest.txt (when, firmware,
// counts). Each part is read or sent by the engine its own window uses, one
// part after another on the same port, so the window and kavctl run the same
// sequence.
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <memory>

#include "link/guarded_send.h"
#include "link/lockout_exchange.h"
#include "link/scanner_settings.h"
#include "link/settings_exchange.h"

namespace kav {

struct whole_scanner_result {
  QStringList files;      // backup: every file written, the manifest last
  QString backup_folder;  // restore: where the erased systems were kept first
  QStringList problems;   // every failure and difference, one a line
  // Restore: what the scanner holds after a part failed; empty when all went through.
  QStringList holdings;
  int systems = 0;           // backup: the systems written; restore: the systems of the backup
  int lockouts = 0;          // the same for the global lockout list
  bool interrupted = false;  // stop() ended the sequence
  bool declined = false;     // restore: the erase was refused, nothing was erased or sent
  QString summary;           // one line on what came of it, once over (the last status)
  bool ok() const { return problems.isEmpty() && !interrupted && !declined; }
};

class whole_scanner : public QObject {
  Q_OBJECT
 public:
  enum class part { idle, systems, settings, lockouts, done };
  Q_ENUM(part)
  static constexpr int part_count = 3;

  // The file names inside a backup folder.
  static const QString profile_name;
  static const QString settings_name;
  static const QString lockouts_name;
  static const QString manifest_name;

  // Port and questions are used by reference and must outlive this object;
  // `home` is where the working folders of the scratch models go and where
  // the before-restore backup of the erased systems is kept.
  whole_scanner(scanner_port& port, const QString& home, const link_timing& timing, session_options options,
                link_questions& questions, QObject* parent = nullptr);
  ~whole_scanner() override;

  // Reads every part into `folder` (made when missing).
  void backup(const QString& folder, const QDateTime& when = QDateTime::currentDateTime());
  // Sends every part of `folder`: the scanner's systems are erased first
  // (after reading them into a backup unless `keep_erased` is false, and
  // after asking: the question says how many systems the scanner loses and
  // where they are kept), each part is read back and compared. A part that
  // fails ends the sequence and the result says what the scanner holds. A
  // trunk system's frequencies cannot be sent: they are listed as problems,
  // and the settings and the lockouts are restored all the same.
  void restore(const QString& folder, bool keep_erased);
  // Ends the running part as closing its window does; no later part starts.
  void stop();

  part current_part() const { return part_; }
  const whole_scanner_result& result() const { return result_; }

 signals:
  void part_changed(kav::whole_scanner::part p);
  void progress(int value, int maximum);  // over all parts
  void status(const QString& text);
  void message(const QString& text);
  void finished();

 private:
  // The erase of a restore put to the caller's questions in the restore's own words.
  class erase_question : public link_questions {
   public:
    explicit erase_question(whole_scanner& whole) : whole_(whole) {}
    bool confirm(const QString& title, const QString& text) override;

   private:
    whole_scanner& whole_;
  };

  void set_part(part p);
  void part_progress(int percent);
  void fail(const QString& text);
  // The running part has a problem of its own (not one carried over from the systems).
  bool part_failed() const;
  QString summary() const;
  void end();
  // Sets the part and makes its exchange, on the device, reporting through this object.
  template <class exchange_type>
  exchange_type& start_part(part p, std::unique_ptr<exchange_type>& slot);

  void read_systems();
  void systems_read();
  void read_settings();
  void read_lockouts();
  void write_manifest();

  void send_systems();
  void send_settings();
  void check_settings();
  void send_lockouts();
  void lockouts_sent();

  scanner_port& port_;
  QString home_;
  link_timing timing_;
  session_options options_;
  link_questions& questions_;
  erase_question erase_question_{*this};
  int erase_count_ = 0;  // the systems the restore's erase takes, as the send chose them
  refuse_questions reading_only_;
  part part_ = part::idle;
  int progress_ = 0;  // the last figure over all parts
  bool restoring_ = false;
  bool keep_erased_ = true;
  bool stopping_ = false;
  // The problems of a restore's systems that only the scanner's keypad can
  // mend: the other parts go on after them, and count only their own.
  qsizetype keypad_lines_ = 0;
  QString folder_;
  QDateTime when_;
  QString firmware_;
  bool systems_connected_ = false;
  bool systems_stalled_ = false;
  whole_scanner_result result_;

  scanner_settings settings_;
  QStringList lockouts_;  // eight digits each
  std::unique_ptr<app_paths> scratch_paths_;
  std::unique_ptr<scanner_model> scratch_;
  std::unique_ptr<comm_session> session_;
  std::unique_ptr<guarded_send> send_;
  std::unique_ptr<settings_exchange> settings_exchange_;
  std::unique_ptr<lockout_exchange> lockout_exchange_;
};

}  // namespace kav
