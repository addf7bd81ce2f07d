// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/scanner_memory.h"

#include <algorithm>

namespace kav {
namespace {

// These are the type words CSY accepts. Only "CNV" and "RACE" are conventional; every other word
// makes a trunk system.
const QStringList type_words{"CNV", "M81S", "M81P", "M82S", "M82P", "M92",  "MV2",
                             "MU2", "EDN",  "EDW",  "EDS",  "LTR",  "RACE", "MP25"};

// What a scanner answers for a setting that was never set: its factory values.
QStringList factory_setting(const QString& key) {
  // The map is built once, on the first call, as a function-local static.
  static const QMap<QString, QStringList> values = [] {
    QMap<QString, QStringList> m{
        {"CSG", {"1111111111"}}, {"SCO", {"AUTO", "AUTO", "0", "2", "0", "0", "0", "0", "0"}},
        {"BLT", {"IF"}},         {"BSV", {"1"}},
        {"KBP", {"1"}},          {"PRI", {"0"}},
        {"OMS", {"", ""}},       {"CLC", {"0", "0", "B", "11111"}},
    };
    // These are ten default search ranges, each a low and a high frequency in eight digits. Entry
    // i is stored under "CSP" plus (i + 1) % 10, so the first is "CSP1", named "Range 1", and the
    // tenth is "CSP0".
    const char* ranges[][2] = {{"00250000", "00540000"}, {"01080000", "01369750"}, {"01370000", "01740000"},
                               {"02160000", "02250000"}, {"02250000", "03800000"}, {"04000000", "05120000"},
                               {"08060000", "09560000"}, {"12400000", "13000000"}, {"01620000", "01740000"},
                               {"00880000", "01080000"}};
    for (int i = 0; i < 10; ++i)
      m.insert(QStringLiteral("CSP") + QString::number((i + 1) % 10),
               {QStringLiteral("Range ") + QString::number(i + 1), ranges[i][0], ranges[i][1], "AUTO", "AUTO", "0", "2",
                "0"});
    return m;
  }();
  // Any key not in the map, such as "CNT" or a range number with no default, reads as the single
  // value "0".
  return values.value(key, {QStringLiteral("0")});
}

// A text that is not a number gives -2, the same value the callers use when the index field is
// missing.
int to_index(const QString& s) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v : -2;
}

QString join(const QString& word, const QStringList& values) { return word + u',' + values.join(u','); }

}  // namespace

bool known_type_word(const QString& word) { return type_words.contains(word); }
bool conventional_type_word(const QString& word) { return word == u"CNV" || word == u"RACE"; }

// Systems, groups, channels, IDs and trunk frequencies all draw from this one counter, so an index
// names one record across all the maps. The counter only rises, so deleted indices are not handed
// out again. The result is -1 once `used()` has reached `capacity_`.
int scanner_memory::allocate() { return used() < capacity_ ? next_index_++ : -1; }

// The result is -1 when `index` is not in the chain or is its last element. For the chain {5, 8,
// 9}, `next_of(8)` gives 9 and `next_of(9)` gives -1.
int scanner_memory::next_of(const std::vector<int>& chain, int index) {
  auto it = std::find(chain.begin(), chain.end(), index);
  return it == chain.end() || it + 1 == chain.end() ? -1 : *(it + 1);
}

int scanner_memory::prev_of(const std::vector<int>& chain, int index) {
  auto it = std::find(chain.begin(), chain.end(), index);
  return it == chain.end() || it == chain.begin() ? -1 : *(it - 1);
}

// An empty chain gives "-1", the value the replies use for "no link".
QString scanner_memory::first_of(const std::vector<int>& chain) {
  return QString::number(chain.empty() ? -1 : chain.front());
}

QString scanner_memory::last_of(const std::vector<int>& chain) {
  return QString::number(chain.empty() ? -1 : chain.back());
}

const scanner_memory::system* scanner_memory::find_system(int index) const {
  auto it = systems_.find(index);
  return it == systems_.end() ? nullptr : &it->second;
}
const scanner_memory::group* scanner_memory::find_group(int index) const {
  auto it = groups_.find(index);
  return it == groups_.end() ? nullptr : &it->second;
}
const scanner_memory::channel* scanner_memory::find_channel(int index) const {
  auto it = channels_.find(index);
  return it == channels_.end() ? nullptr : &it->second;
}
const scanner_memory::talk_id* scanner_memory::find_id(int index) const {
  auto it = ids_.find(index);
  return it == ids_.end() ? nullptr : &it->second;
}

const scanner_memory::trunk_freq* scanner_memory::find_trunk_frequency(int index) const {
  auto it = freqs_.find(index);
  return it == freqs_.end() ? nullptr : &it->second;
}

// A trunk system takes two indices, one for itself and one for its "Site" frequency-list group.
// Checking for both first keeps a system from being made without that group. The Site group is not
// put in `s.groups`, so it stays out of the ID-group chain.
int scanner_memory::add_system(const QString& type_word, const QString& name) {
  if (!known_type_word(type_word)) return -1;
  const bool trunk = !conventional_type_word(type_word);
  if (trunk && used() + 2 > capacity_) return -1;
  const int index = allocate();
  if (index < 0) return -1;
  system s;
  s.type = type_word;
  s.name = name;
  if (trunk) {
    const int fg = allocate();
    group g;
    g.system = index;
    g.trunk = true;
    g.frequency_list = true;
    g.name = QStringLiteral("Site");
    groups_[fg] = g;
    s.frequency_group = fg;
  }
  systems_[index] = s;
  system_order_.push_back(index);
  return index;
}

int scanner_memory::add_group(int sys, const QString& name) {
  auto it = systems_.find(sys);
  if (it == systems_.end()) return -1;
  const int index = allocate();
  if (index < 0) return -1;
  group g;
  g.system = sys;
  // A group is a trunk group exactly when its system's type is not conventional.
  g.trunk = !conventional_type_word(it->second.type);
  g.name = name;
  groups_[index] = g;
  it->second.groups.push_back(index);
  return index;
}

int scanner_memory::add_channel(int grp, const channel& c) {
  auto it = groups_.find(grp);
  // Channels go only into conventional groups.
  if (it == groups_.end() || it->second.trunk) return -1;
  const int index = allocate();
  if (index < 0) return -1;
  channels_[index] = c;
  owner_[index] = grp;
  it->second.members.push_back(index);
  return index;
}

int scanner_memory::add_id(int grp, const talk_id& t) {
  auto it = groups_.find(grp);
  // IDs go only into trunk groups other than the Site frequency list.
  if (it == groups_.end() || !it->second.trunk || it->second.frequency_list) return -1;
  const int index = allocate();
  if (index < 0) return -1;
  ids_[index] = t;
  owner_[index] = grp;
  it->second.members.push_back(index);
  return index;
}

int scanner_memory::add_trunk_frequency(int sys, const trunk_freq& f) {
  auto it = systems_.find(sys);
  // Trunk frequencies always go into the system's Site group; a system without one, a conventional
  // system, is refused.
  if (it == systems_.end() || it->second.frequency_group < 0) return -1;
  const int index = allocate();
  if (index < 0) return -1;
  freqs_[index] = f;
  owner_[index] = it->second.frequency_group;
  groups_[it->second.frequency_group].members.push_back(index);
  return index;
}

bool scanner_memory::delete_system(int index) {
  auto it = systems_.find(index);
  if (it == systems_.end()) return false;
  std::vector<int> groups = it->second.groups;
  // The copy lets the Site group be deleted together with the ID groups.
  if (it->second.frequency_group >= 0) groups.push_back(it->second.frequency_group);
  for (int g : groups) {
    // Each index is unique across the maps, so erasing a member from the maps that do not hold it
    // does nothing.
    for (int m : groups_[g].members) {
      channels_.erase(m);
      ids_.erase(m);
      freqs_.erase(m);
      owner_.erase(m);
    }
    groups_.erase(g);
  }
  systems_.erase(it);
  system_order_.erase(std::remove(system_order_.begin(), system_order_.end(), index), system_order_.end());
  return true;
}

void scanner_memory::clear() {
  // The loop walks a copy because `delete_system` removes entries from `system_order_` while it
  // runs.
  for (int s : std::vector<int>(system_order_)) delete_system(s);
}

// After POF there is no answer at all until `powered_` is set again. Outside program mode, only
// MDL, VER, KEY, PRG, EPG and POF work; every other known word gets "word,NG". An unknown word in
// program mode gets a bare "ERR". Every reply that is given ends in "\r".
std::optional<QString> scanner_memory::answer(const QString& raw) {
  if (!powered_) return std::nullopt;
  QString line = raw;
  line.remove(u'\r').remove(u'\n');
  const QStringList f = line.split(u',');
  // `split` always returns at least one element, so `f[0]` exists even for an empty line.
  const QString word = f[0].trimmed();
  QString reply;
  if (word == u"MDL") reply = join(word, {model});
  else if (word == u"VER") reply = join(word, {firmware});
  else if (word == u"KEY") reply = join(word, {"OK"});
  else if (word == u"PRG") {
    program_mode_ = true;
    reply = join(word, {"OK"});
  } else if (word == u"EPG") {
    program_mode_ = false;
    reply = join(word, {"OK"});
  } else if (word == u"POF") {
    program_mode_ = false;
    powered_ = false;
    return QStringLiteral("POF,OK\r");
  } else if (!program_mode_) {
    reply = join(word, {"NG"});
  } else if (word == u"SCT") {
    reply = join(word, {QString::number(system_order_.size())});
  } else if (word == u"SIH") {
    reply = join(word, {first_of(system_order_)});
  } else if (word == u"MEM") {
    // The value is the percentage used, found by integer division: 37 used out of 500 gives 7. A
    // capacity of 0 reports 100.
    reply = join(word, {QString::number(capacity_ > 0 ? used() * 100 / capacity_ : 100)});
  } else if (word == u"SIN") {
    reply = reply_system(f);
  } else if (word == u"GIN") {
    reply = reply_group(f);
  } else if (word == u"CIN") {
    reply = reply_channel(f);
  } else if (word == u"TIN") {
    reply = reply_id(f);
  } else if (word == u"TFQ") {
    reply = reply_tfq(f);
  } else if (word == u"QGL") {
    // "QGL,idx" reads the system's group quick keys. Any further field stores up to ten characters
    // of field 2.
    auto it = systems_.find(f.size() > 1 ? to_index(f[1]) : -2);
    if (it == systems_.end()) reply = join(word, {"ERR"});
    else if (f.size() == 2) reply = join(word, {it->second.group_qkeys});
    else {
      it->second.group_qkeys = f[2].trimmed().left(10);
      reply = join(word, {"OK"});
    }
  } else if (word == u"QSL") {
    if (f.size() == 1) {
      QStringList blocks;
      // The stored status is answered as ten blocks of ten characters.
      for (int i = 0; i < 10; ++i) blocks.append(system_qkeys.mid(i * 10, 10));
      reply = join(word, blocks);
    } else {
      QString all;
      // Each block sent is cut or filled with "1" to ten characters, and the whole is then filled
      // to 100. "QSL,12" therefore stores "12" followed by 98 copies of "1".
      for (int i = 1; i < f.size() && i <= 10; ++i) all += f[i].trimmed().leftJustified(10, u'1', true);
      system_qkeys = all.leftJustified(100, u'1', true);
      reply = join(word, {"OK"});
    }
  } else if (word == u"CSY") {
    // The reply carries the new index, or -1 when memory is full.
    const QString type = f.value(1).trimmed();
    if (!known_type_word(type)) reply = join(word, {"ERR"});
    else reply = join(word, {QString::number(add_system(type, QString()))});
  } else if (word == u"AGC" || word == u"AGT") {
    auto it = systems_.find(f.size() > 1 ? to_index(f[1]) : -2);
    // AGC must name a conventional system and AGT a trunk system; a mismatch gets ERR.
    if (it == systems_.end() || (word == u"AGC") != conventional_type_word(it->second.type))
      reply = join(word, {"ERR"});
    else reply = join(word, {QString::number(add_group(it->first, QString()))});
  } else if (word == u"ACC" || word == u"ACT") {
    const int g = f.size() > 1 ? to_index(f[1]) : -2;
    auto it = groups_.find(g);
    // ACC needs a conventional group and ACT a trunk ID group; the Site group refuses both. The
    // new record starts with empty fields.
    if (it == groups_.end() || it->second.frequency_list || (word == u"ACT") != it->second.trunk)
      reply = join(word, {"ERR"});
    else reply = join(word, {QString::number(word == u"ACC" ? add_channel(g, channel{}) : add_id(g, talk_id{}))});
  } else if (word == u"DSY") {
    reply = join(word, {delete_system(f.size() > 1 ? to_index(f[1]) : -2) ? "OK" : "ERR"});
  } else if (word == u"GLF" || word == u"ULF" || word == u"LOF") {
    reply = reply_lockouts(word, f);
  } else if (QStringList{"CLC", "SCO", "CSG", "CSP", "CNT", "OMS", "BLT", "BSV", "KBP", "PRI"}.contains(word)) {
    reply = reply_setting(word, f);
  } else {
    reply = QStringLiteral("ERR");
  }
  return reply + u'\r';
}

// The read form answers with the stored fields, a "0", the next system in order, then the first
// group and the last ID group. For a trunk system the first group is the Site group. The write
// form needs exactly ten fields. Its name is cut to 16 characters, and the type cannot be changed.
QString scanner_memory::reply_system(const QStringList& f) {
  const int index = f.size() > 1 ? to_index(f[1]) : -2;
  auto it = systems_.find(index);
  if (it == systems_.end()) return QStringLiteral("SIN,ERR");
  system& s = it->second;
  if (f.size() == 2) {
    return join(QStringLiteral("SIN"),
                {s.type, s.name, s.quick_key, s.hold, s.lockout, s.attenuator, s.delay, s.data_skip, s.alert,
                 QStringLiteral("0"), QString::number(next_of(system_order_, index)),
                 s.frequency_group >= 0 ? QString::number(s.frequency_group) : first_of(s.groups), last_of(s.groups)});
  }
  if (f.size() != 10) return QStringLiteral("SIN,ERR");
  s.name = f[2].left(16);
  s.quick_key = f[3];
  s.hold = f[4];
  s.lockout = f[5];
  s.attenuator = f[6];
  s.delay = f[7];
  s.data_skip = f[8];
  s.alert = f[9];
  return QStringLiteral("SIN,OK");
}

QString scanner_memory::reply_group(const QStringList& f) {
  const int index = f.size() > 1 ? to_index(f[1]) : -2;
  auto it = groups_.find(index);
  if (it == groups_.end()) return QStringLiteral("GIN,ERR");
  group& g = it->second;
  // A group's system exists as long as the group does, because `delete_system` removes its groups
  // along with it.
  const system& s = systems_[g.system];
  if (f.size() == 2) {
    // The frequency-list group of a trunk system leads to its first ID group.
    const int next = g.frequency_list ? (s.groups.empty() ? -1 : s.groups.front()) : next_of(s.groups, index);
    const int prev = g.frequency_list ? -1 : prev_of(s.groups, index);
    return join(QStringLiteral("GIN"), {g.trunk ? QStringLiteral("T") : QStringLiteral("C"), g.name, g.quick_key,
                                        g.lockout, QString::number(prev), QString::number(next),
                                        QString::number(g.system), first_of(g.members), last_of(g.members)});
  }
  // The Site group cannot be renamed.
  if (f.size() != 5 || g.frequency_list) return QStringLiteral("GIN,ERR");
  g.name = f[2].left(16);
  g.quick_key = f[3];
  g.lockout = f[4];
  return QStringLiteral("GIN,OK");
}

QString scanner_memory::reply_channel(const QStringList& f) {
  const int index = f.size() > 1 ? to_index(f[1]) : -2;
  auto it = channels_.find(index);
  if (it == channels_.end()) return QStringLiteral("CIN,ERR");
  channel& c = it->second;
  // `owner_` names the group, and the channel's prev and next are taken from that group's member
  // order.
  const int grp = owner_[index];
  const std::vector<int>& chain = groups_[grp].members;
  if (f.size() == 2) {
    return join(QStringLiteral("CIN"),
                {c.name, c.freq, c.step, c.mod, c.tone, c.tone_lockout, c.lockout, c.priority, c.attenuator, c.alert,
                 QString::number(prev_of(chain, index)), QString::number(next_of(chain, index)), QString::number(grp)});
  }
  if (f.size() != 12) return QStringLiteral("CIN,ERR");
  const QString freq = f[3].trimmed();
  // The frequency must be eight characters and a positive number. Text that is not a number reads
  // as 0 and is refused, and nothing is stored.
  if (freq.size() != 8 || freq.toLongLong() <= 0) return QStringLiteral("CIN,ERR");
  // `stored_names` maps a sent name to the name kept, otherwise the sent name stands; either is
  // cut to 16 characters. The other nine fields are stored exactly as sent.
  c = {stored_names.value(f[2], f[2]).left(16), freq, f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11]};
  return QStringLiteral("CIN,OK");
}

QString scanner_memory::reply_id(const QStringList& f) {
  const int index = f.size() > 1 ? to_index(f[1]) : -2;
  auto it = ids_.find(index);
  if (it == ids_.end()) return QStringLiteral("TIN,ERR");
  talk_id& t = it->second;
  const int grp = owner_[index];
  const std::vector<int>& chain = groups_[grp].members;
  if (f.size() == 2) {
    // The fields come in a different order from CIN: prev follows lockout, and the group index
    // comes before next.
    return join(QStringLiteral("TIN"), {t.name, t.id, t.lockout, QString::number(prev_of(chain, index)), t.alert,
                                        t.level, QString::number(grp), QString::number(next_of(chain, index))});
  }
  // The write form takes six fields; the alert level cannot be written.
  if (f.size() != 6) return QStringLiteral("TIN,ERR");
  t.name = f[2].left(16);
  t.id = f[3];
  t.lockout = f[4];
  t.alert = f[5];
  return QStringLiteral("TIN,OK");
}

QString scanner_memory::reply_tfq(const QStringList& f) {
  const int index = f.size() > 1 ? to_index(f[1]) : -2;
  auto it = freqs_.find(index);
  // Trunk frequencies can only be read here; any extra field gets ERR.
  if (it == freqs_.end() || f.size() != 2) return QStringLiteral("TFQ,ERR");
  const std::vector<int>& chain = groups_[owner_[index]].members;
  const int next = next_of(chain, index);
  const int prev = prev_of(chain, index);
  return join(QStringLiteral("TFQ"),
              {it->second.freq, it->second.second, QString::number(prev), QString::number(next)});
}

QString scanner_memory::reply_setting(const QString& word, const QStringList& f) {
  // "CSP" carries the number of the search range as its first field.
  const bool indexed = word == u"CSP";
  // "CSP,3" reads and writes the key "CSP3", and its values start at field 2.
  const QString key = indexed ? word + f.value(1).trimmed() : word;
  const int first_value = indexed ? 2 : 1;
  if (indexed && f.size() < 2) return word + QStringLiteral(",ERR");
  // With no values sent, this is a read of the held values, or of the factory values when none are
  // held.
  if (f.size() <= first_value) {
    const QStringList values = settings.value(key, factory_setting(key));
    return join(word, values);
  }
  // A field sent empty leaves the value the scanner holds.
  const QStringList held = settings.value(key, factory_setting(key));
  QStringList values = f.mid(first_value);
  // Only places the held list has are filled from it. "BLT," sends one empty value, which keeps
  // "IF".
  for (qsizetype i = 0; i < values.size() && i < held.size(); ++i)
    if (values[i].isEmpty()) values[i] = held[i];
  settings[key] = values;
  return join(word, {"OK"});
}

QString scanner_memory::reply_lockouts(const QString& word, const QStringList& f) {
  if (word == u"GLF") {
    if (f.value(1).trimmed() == u"START") {
      lockout_cursor_ = 0;
      return QStringLiteral("GLF,OK");
    }
    // After "GLF,START", each GLF gives the next entry and then "GLF,-1" once the list is
    // exhausted. Without START, reading goes on from where the cursor stopped.
    if (lockout_cursor_ >= lockouts.size()) return QStringLiteral("GLF,-1");
    return join(word, {lockouts[lockout_cursor_++]});
  }
  const QString freq = f.value(1).trimmed();
  // LOF and ULF need an eight-character frequency.
  if (freq.size() != 8) return word + QStringLiteral(",ERR");
  // LOF adds no duplicates, while ULF removes every copy of the frequency.
  if (word == u"LOF" && !lockouts.contains(freq)) lockouts.append(freq);
  if (word == u"ULF") lockouts.removeAll(freq);
  return join(word, {"OK"});
}

}  // namespace kav
