// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory of a scanner as the fake scanner and the simulator keep it:
// chains of systems, groups, channels, trunk IDs and trunk frequencies, each
// record under its own index, plus the scanner-wide settings, the global
// lockout list and the quick-key status. answer() replies to one command
// line the way the scanner's PC protocol does.
#include <QMap>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace kav {

class scanner_memory {
 public:
  struct channel {
    QString name, freq = QStringLiteral("00000000"), step = QStringLiteral("0"), mod = QStringLiteral("AUTO"),
                  tone = QStringLiteral("0"), tone_lockout = QStringLiteral("0"), lockout = QStringLiteral("0"),
                  priority = QStringLiteral("0"), attenuator = QStringLiteral("0"), alert = QStringLiteral("0");
  };
  struct talk_id {
    QString name, id = QStringLiteral("0"), lockout = QStringLiteral("0"), alert = QStringLiteral("0"),
                  level = QStringLiteral("0");
  };
  struct trunk_freq {
    QString freq, second = QStringLiteral("0");
  };
  struct group {
    int system = 0;
    bool trunk = false;
    bool frequency_list = false;  // the group of a trunk system that holds its frequencies
    QString name, quick_key = QStringLiteral("."), lockout = QStringLiteral("0");
    std::vector<int> members;  // channels, IDs or trunk frequencies, in chain order
  };
  struct system {
    QString type, name, quick_key = QStringLiteral("."), hold = QStringLiteral("2"), lockout = QStringLiteral("0"),
                        attenuator = QStringLiteral("0"), delay = QStringLiteral("2"), data_skip = QStringLiteral("0"),
                        alert = QStringLiteral("0"), group_qkeys = QStringLiteral("1111111111");
    int frequency_group = -1;  // trunk systems only
    std::vector<int> groups;   // conventional groups or ID groups, in chain order
  };

  explicit scanner_memory(int capacity = 25000) : capacity_(capacity) {}

  // The reply to one command line (without its carriage return), ending with
  // a carriage return; nothing when the scanner is switched off.
  std::optional<QString> answer(const QString& line);

  // Building a memory directly. Each gives the new index, or -1 when full or invalid.
  int add_system(const QString& type_word, const QString& name);
  int add_group(int system, const QString& name);
  int add_channel(int group, const channel& c);
  int add_id(int group, const talk_id& t);
  int add_trunk_frequency(int system, const trunk_freq& f);
  bool delete_system(int index);
  void clear();

  const std::vector<int>& system_order() const { return system_order_; }
  const system* find_system(int index) const;
  const group* find_group(int index) const;
  const channel* find_channel(int index) const;
  const talk_id* find_id(int index) const;
  const trunk_freq* find_trunk_frequency(int index) const;
  int used() const { return int(systems_.size() + groups_.size() + channels_.size() + ids_.size() + freqs_.size()); }
  int capacity() const { return capacity_; }
  void set_capacity(int c) { capacity_ = c; }
  bool program_mode() const { return program_mode_; }
  bool powered() const { return powered_; }
  void power_on() { powered_ = true; }

  QString model = QStringLiteral("USC230");
  QString firmware = QStringLiteral("1.00.02");
  QString system_qkeys = QString(100, u'1');  // ten blocks of ten
  QStringList lockouts;                       // global lockout frequencies, 8 digits
  QMap<QString, QStringList> settings;        // "CLC", "SCO", "CSP3" ...: the values of the last set
  // A channel name as sent -> the name stored instead, to play a scanner
  // that keeps something other than what it was told.
  QMap<QString, QString> stored_names;

 private:
  int allocate();
  QString reply_system(const QStringList& f);
  QString reply_group(const QStringList& f);
  QString reply_channel(const QStringList& f);
  QString reply_id(const QStringList& f);
  QString reply_tfq(const QStringList& f);
  QString reply_setting(const QString& word, const QStringList& f);
  QString reply_lockouts(const QString& word, const QStringList& f);
  static int next_of(const std::vector<int>& chain, int index);
  static int prev_of(const std::vector<int>& chain, int index);
  static QString first_of(const std::vector<int>& chain);
  static QString last_of(const std::vector<int>& chain);

  int capacity_;
  int next_index_ = 101;
  bool program_mode_ = false;
  bool powered_ = true;
  int lockout_cursor_ = 0;
  std::vector<int> system_order_;
  std::map<int, system> systems_;
  std::map<int, group> groups_;
  std::map<int, channel> channels_;
  std::map<int, talk_id> ids_;
  std::map<int, trunk_freq> freqs_;
  std::map<int, int> owner_;  // channel, ID or trunk frequency -> its group
};

// The type words the scanner knows ("CNV", "RACE", "M82S" ...).
bool known_type_word(const QString& word);
bool conventional_type_word(const QString& word);

}  // namespace kav
