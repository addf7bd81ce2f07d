// SPDX-License-Identifier: GPL-3.0-or-later
// The scanner failing one command at a time (an error word, "NG", "-1" or
// silence, every time or only the n-th time) during an erasing send or a
// read. A send either completes or ends having erased nothing that its backup
// does not hold; a read either holds every system of the scanner in full or
// says that it does not.
#include <QRegularExpression>
#include <iostream>
#include <map>
#include <set>

#include "link/guarded_send.h"
#include "model/formats/profile.h"
#include "model/formats/system_file.h"
#include "session_fixture.h"

using namespace kav;
using namespace kav::test;

namespace {

const QString disp = R"(CHN,"154.4300","Disp","Off","67.0","Off","Off","Off","","12.5","FM","PRI","")";
const QString tac = R"(CHN,"462.5625","Tac","On","","Off","On","On","","Auto","Auto","","")";
const QDateTime when(QDate(2026, 3, 13), QTime(14, 30, 5));

enum class failure { err, ng, minus_one, silence };
constexpr failure failures[] = {failure::err, failure::ng, failure::minus_one, failure::silence};
constexpr int every_time = -1;

struct fault {
  QString word;
  failure how;
  int nth;  // the n-th command of the word, from 0; every_time for all of them

  std::string name() const {
    const char* what[] = {"ERR", "NG", "-1", "silence"};
    return (word + u' ' + QString::fromLatin1(what[int(how)]) + u' ' +
            (nth == every_time ? QStringLiteral("always") : QStringLiteral("#%1").arg(nth + 1)))
        .toStdString();
  }

  void apply(fake_scanner& fake) const {
    const QString reply = how == failure::err         ? word + QStringLiteral(",ERR")
                          : how == failure::ng        ? word + QStringLiteral(",NG")
                          : how == failure::minus_one ? word + QStringLiteral(",-1")
                                                      : QString();
    const bool line_end = how != failure::silence;
    if (nth == every_time) fake.force(word, reply, 100000, line_end);
    else fake.force_nth(word, nth, reply, line_end);
  }
};

// Three systems: conventional, race and trunk.
void fill(scanner_memory& memory) {
  add_conventional_to(memory, "Fire Dept", {2, 1});
  add_conventional_to(memory, "Daytona", {2}, "RACE");
  const int county = memory.add_system("M82S", "County");
  memory.add_trunk_frequency(county, {"08510125", "1"});
  const int police = memory.add_group(county, "Police");
  memory.add_id(police, {"Disp", "1234", "0", "0", "0"});
}

// The bytes of a slot's system file, as a read left it.
QByteArray file_of(const scanner_model& model, int slot) {
  const auto bytes = system_file_bytes(model, slot);
  EXPECT_TRUE(bytes.ok()) << bytes.message().toStdString();
  return bytes.value;
}

struct outcome_tally {
  int completed = 0;
  int failed = 0;
  int failed_after_erasing = 0;  // exits 1 with erased systems that the backup holds
};

struct fault_table : ::testing::Test {
  fault_table() { app(); }

  session_options options(const fake_scanner& fake) const {
    session_options o;
    o.device = fake.device;
    o.baud = fake.baud;
    return o;
  }

  // A session on `fake` into `model` that reads every system it lists; the
  // session has closed when it returns. True when it claims a full read as
  // kavctl read does: connected, no problem, no message, no stall, and the
  // system quick-key status reported.
  bool read_all(fake_scanner& fake, scanner_model& model, const link_timing& with) {
    refuse_questions reading_only;
    comm_session s(fake, model, with, options(fake), reading_only);
    bool connected = false, stalled = false, said = false;
    QObject::connect(&s, &comm_session::list_ready, [&] {
      if (connected) return;
      connected = true;
      s.read(all_rows(s.scanner_list()), false);
    });
    QObject::connect(&s, &comm_session::stalled, [&] {
      stalled = true;
      s.close();
    });
    QObject::connect(&s, &comm_session::message, [&] { said = true; });
    s.connect_to_scanner();
    const bool ended = run_until(
        [&] {
          if (s.state() == comm_session::phase::idle) s.close();
          return s.state() == comm_session::phase::closed;
        },
        30000);
    EXPECT_TRUE(ended);
    return ended && connected && !stalled && !said && s.report().ok() && !s.scanner_qkey_status().isEmpty();
  }

  // The file bytes of every system of `fake`, as a clean read gives them, by system name.
  std::map<QString, QByteArray> files_of(fake_scanner& fake) {
    test_home other;
    EXPECT_TRUE(read_all(fake, other.model, timing));
    std::map<QString, QByteArray> files;
    for (int slot : other.model.systems())
      files[other.model.slot(slot).sys[sysdata::name]] = file_of(other.model, slot);
    return files;
  }

  // The faults of each word: each failure every time, and an error word the
  // first and the last time the word goes out in each session (each opens
  // with "MDL") of a clean run.
  static std::vector<fault> faults(const QStringList& words, const QStringList& clean_run) {
    std::vector<fault> all;
    for (const QString& word : words) {
      for (failure how : failures) all.push_back({word, how, every_time});
      const QRegularExpression command(QStringLiteral("^%1(,|$)").arg(word));
      int seen = 0;
      std::set<int> picked;
      int first_in_session = -1, last_in_session = -1;
      const auto pick = [&] {
        if (first_in_session >= 0) picked.insert({first_in_session, last_in_session});
        first_in_session = last_in_session = -1;
      };
      for (const QString& line : clean_run) {
        if (line == u"MDL") pick();
        if (!command.match(line).hasMatch()) continue;
        if (first_in_session < 0) first_in_session = seen;
        last_in_session = seen++;
      }
      pick();
      EXPECT_GT(seen, 0) << word.toStdString() << " is not sent";
      for (int n : picked) all.push_back({word, failure::err, n});
    }
    return all;
  }

  void check_sends(comm_session::clear_mode clear, const QStringList& words);

  link_timing timing = fast_timing();
  // Requests that get no reply are repeated sooner: silence is what these cases are about.
  link_timing fault_timing = [] {
    link_timing t = fast_timing();
    t.watchdog = 60;
    t.assembly_limit = t.read_timeout = t.csy_wait = t.agc_wait = 120;
    return t;
  }();
  yes_no questions;
};

QStringList erased_names(comm_session::clear_mode clear, const QStringList& before) {
  return clear == comm_session::clear_mode::all ? before : QStringList{"Fire Dept"};
}

}  // namespace

// The send of "Fire Dept" that erases first as `clear` says, with a backup
// and a read back, under each fault of `words`.
void fault_table::check_sends(comm_session::clear_mode clear, const QStringList& words) {
  std::map<QString, QByteArray> expected;
  {
    fake_scanner clean;
    fill(clean.memory);
    expected = files_of(clean);
    ASSERT_EQ(expected.size(), 3u);
  }
  const QStringList before{"Fire Dept", "Daytona", "County"};
  // Runs the send with the fault (none without one); the commands the scanner received.
  const auto run_send = [&](const fault* f, outcome_tally& tally) {
    SCOPED_TRACE(f ? f->name() : std::string("no fault"));
    test_home home;
    fake_scanner fake;
    fill(fake.memory);
    if (f) f->apply(fake);
    const std::vector<int> indexes = fake.memory.system_order();
    make_system(home.model, 1, "Fire Dept", {disp, tac});
    guarded_send send(fake, home.model, f ? fault_timing : timing, options(fake), questions);
    send.start({{1}, clear, true, true}, when);
    EXPECT_TRUE(run_until([&] { return send.current_stage() == guarded_send::stage::done; }, 60000));
    const guarded_send_result& r = send.result();
    EXPECT_FALSE(fake.memory.program_mode());

    // Every system gone from the scanner is in the backup, byte for byte.
    const std::vector<int>& left = fake.memory.system_order();
    bool erased_any = false;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
      if (std::find(left.begin(), left.end(), indexes[i]) != left.end()) continue;
      erased_any = true;
      const QString kept = r.backup_folder + u'/' + file_name_from_system_name(before[qsizetype(i)]);
      EXPECT_FALSE(r.backup_folder.isEmpty()) << before[qsizetype(i)].toStdString();
      EXPECT_EQ(file_bytes(kept), expected[before[qsizetype(i)]]) << kept.toStdString();
    }
    // Nothing is created next to a system the erase should have taken.
    if (!fake.received().filter(QRegularExpression("^CSY,")).isEmpty()) {
      for (std::size_t i = 0; i < indexes.size(); ++i) {
        if (!erased_names(clear, before).contains(before[qsizetype(i)])) continue;
        EXPECT_EQ(std::find(left.begin(), left.end(), indexes[i]), left.end()) << before[qsizetype(i)].toStdString();
      }
    }

    if (r.ok()) {
      ++tally.completed;
      const QStringList expected_left = clear == comm_session::clear_mode::all
                                            ? QStringList{"Fire Dept"}
                                            : QStringList{"Daytona", "County", "Fire Dept"};
      EXPECT_EQ(system_names(fake.memory), expected_left);
      EXPECT_TRUE(r.verified);
    } else {
      ++tally.failed;
      if (erased_any) ++tally.failed_after_erasing;
      // What kavctl prints for a send that is not ok.
      EXPECT_TRUE(!r.stopped.isEmpty() || !r.report.ok() || !r.messages.isEmpty() || r.stalled ||
                  !r.verify_failure.isEmpty() || !r.difference_lines.isEmpty());
    }
    return fake.received();
  };

  outcome_tally clean_tally;
  const QStringList clean_run = run_send(nullptr, clean_tally);
  ASSERT_EQ(clean_tally.completed, 1) << "without a fault the send completes";
  outcome_tally tally;
  const std::vector<fault> table = faults(words, clean_run);
  for (const fault& f : table) run_send(&f, tally);
  std::cout << (clear == comm_session::clear_mode::all ? "send --clear-all: " : "send --overwrite: ") << table.size()
            << " faults: " << tally.completed << " completed, " << tally.failed << " exit 1 ("
            << tally.failed_after_erasing << " of them after erasing systems kept in the backup)\n";
}

TEST_F(fault_table, a_send_that_clears_all_completes_or_erases_only_what_its_backup_holds) {
  check_sends(comm_session::clear_mode::all,
              {"SCT", "SIH", "SIN", "QGL", "QSL", "GIN", "CIN", "TIN", "TFQ", "DSY", "CSY", "AGC", "ACC"});
}

// Only the system of the same name is backed up and erased: no trunk system is read.
TEST_F(fault_table, a_send_that_overwrites_completes_or_erases_only_what_its_backup_holds) {
  check_sends(comm_session::clear_mode::same_names,
              {"SCT", "SIH", "SIN", "QGL", "QSL", "GIN", "CIN", "DSY", "CSY", "AGC", "ACC"});
}

TEST_F(fault_table, a_read_holds_every_system_in_full_or_says_it_does_not) {
  std::map<QString, QByteArray> expected;
  QStringList clean_run;
  {
    fake_scanner clean;
    fill(clean.memory);
    expected = files_of(clean);
    clean_run = clean.received();
  }
  outcome_tally tally;
  const std::vector<fault> table = faults({"SCT", "SIH", "SIN", "QGL", "QSL", "GIN", "CIN", "TIN", "TFQ"}, clean_run);
  for (const fault& f : table) {
    SCOPED_TRACE(f.name());
    test_home home;
    fake_scanner fake;
    fill(fake.memory);
    f.apply(fake);
    if (!read_all(fake, home.model, fault_timing)) {
      ++tally.failed;
      continue;
    }
    ++tally.completed;
    std::map<QString, QByteArray> read;
    for (int slot : home.model.systems()) read[home.model.slot(slot).sys[sysdata::name]] = file_of(home.model, slot);
    EXPECT_EQ(read, expected);
  }
  std::cout << "read: " << table.size() << " faults: " << tally.completed << " completed, " << tally.failed
            << " exit 1\n";
}
