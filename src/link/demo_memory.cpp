// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/demo_memory.h"

namespace kav {
namespace {

// Feeds the memory one command line as the scanner would receive it, framed by PRG and, only when
// program mode was off beforehand, EPG. The memory's program mode therefore ends as the caller
// left it.
void set(scanner_memory& m, const QString& line) {
  const bool was = m.program_mode();
  m.answer(QStringLiteral("PRG"));
  m.answer(line);
  if (!was) m.answer(QStringLiteral("EPG"));
}

// Builds a channel from its five text fields. Fields not listed here, such as priority, alert and
// lockout, keep the defaults of scanner_memory::channel. Tone and step default to "0" and
// modulation to "FM".
scanner_memory::channel make(const QString& name, const QString& freq, const QString& mod = QStringLiteral("FM"),
                             const QString& tone = QStringLiteral("0"), const QString& step = QStringLiteral("0")) {
  scanner_memory::channel c;
  c.name = name;
  c.freq = freq;
  c.mod = mod;
  c.tone = tone;
  c.step = step;
  return c;
}

}  // namespace

void fill_demo_memory(scanner_memory& m, bool with_trunk) {
  // add_system returns the system's number, and the SIN and QGL lines address the system by it.
  // Its settings are set through the memory's own command parser rather than by field.
  const int fire = m.add_system(QStringLiteral("CNV"), QStringLiteral("Demo Fire"));
  set(m, QStringLiteral("SIN,%1,Demo Fire,1,3,0,0,2,0,0").arg(fire));
  set(m, QStringLiteral("QGL,%1,1212111111").arg(fire));
  // The group number from add_group is what the following GIN line addresses.
  const int disp = m.add_group(fire, QStringLiteral("Dispatch"));
  set(m, QStringLiteral("GIN,%1,Dispatch,1,0").arg(disp));
  m.add_channel(disp, make(QStringLiteral("County Fire"), QStringLiteral("01540000"), QStringLiteral("FM"),
                           QStringLiteral("64")));
  auto c = make(QStringLiteral("Mutual Aid"), QStringLiteral("01552500"), QStringLiteral("NFM"), QStringLiteral("127"));
  c.priority = QStringLiteral("1");
  c.alert = QStringLiteral("1");
  m.add_channel(disp, c);
  // Assigning a fresh make() replaces the whole channel, so the priority and alert set for "Mutual
  // Aid" do not carry over to "Tac 3".
  c = make(QStringLiteral("Tac 3"), QStringLiteral("04600125"), QStringLiteral("AUTO"), QStringLiteral("128"),
           QStringLiteral("1250"));
  c.lockout = QStringLiteral("1");
  c.attenuator = QStringLiteral("1");
  c.tone_lockout = QStringLiteral("1");
  m.add_channel(disp, c);
  // This group gets no channels: it is the empty group of the demo.
  const int empty = m.add_group(fire, QStringLiteral("Spare"));
  set(m, QStringLiteral("GIN,%1,Spare,0,1").arg(empty));
  const int air = m.add_group(fire, QStringLiteral("Air"));
  m.add_channel(air, make(QStringLiteral("Tower"), QStringLiteral("01187000"), QStringLiteral("AM")));

  const int marine = m.add_system(QStringLiteral("CNV"), QStringLiteral("Demo Marine"));
  set(m, QStringLiteral("SIN,%1,Demo Marine,.,2,1,0,5,1,0").arg(marine));
  const int ch = m.add_group(marine, QStringLiteral("Channels"));
  m.add_channel(ch, make(QStringLiteral("Ch 16"), QStringLiteral("01568000")));
  m.add_channel(ch, make(QStringLiteral("Ch 9"), QStringLiteral("01564500")));

  const int race = m.add_system(QStringLiteral("RACE"), QStringLiteral("Demo Speedway"));
  for (int car = 1; car <= 3; ++car) {
    const int g = m.add_group(race, QStringLiteral("Car %1").arg(car));
    // The frequency is padded to eight digits: car 1 gives 4615000 + 250 = 4615250, written
    // "04615250", and car 3 gives "04615750".
    m.add_channel(g, make(QStringLiteral("Driver %1").arg(car),
                          QStringLiteral("%1").arg(4615000 + car * 250, 8, 10, QChar(u'0'))));
  }

  // Without the trunk system the memory holds only the two conventional systems and the race
  // system.
  if (!with_trunk) return;
  const int county = m.add_system(QStringLiteral("M82S"), QStringLiteral("Demo County"));
  m.add_trunk_frequency(county, {QStringLiteral("08510125"), QStringLiteral("1")});
  m.add_trunk_frequency(county, {QStringLiteral("08512625"), QStringLiteral("0")});
  const int police = m.add_group(county, QStringLiteral("Police"));
  m.add_id(police, {QStringLiteral("Dispatch"), QStringLiteral("1234"), QStringLiteral("0"), QStringLiteral("1"),
                    QStringLiteral("0")});
  m.add_id(police, {QStringLiteral("Tac"), QStringLiteral("1250"), QStringLiteral("1"), QStringLiteral("0"),
                    QStringLiteral("0")});
}

void fill_bulk_memory(scanner_memory& m, int channels) {
  const int s = m.add_system(QStringLiteral("CNV"), QStringLiteral("Bulk"));
  // group is always set before the first add_channel, because i = 0 meets i % 50 == 0. With
  // channels <= 0 the system gets no group at all.
  int group = -1;
  for (int i = 0; i < channels; ++i) {
    // A new group starts every 50 channels: i = 0..49 go to "Block 1" and i = 50 to "Block 2".
    // Channel i = 79 gets 4500000 + 79 * 125 = "04509875".
    if (i % 50 == 0) group = m.add_group(s, QStringLiteral("Block %1").arg(i / 50 + 1));
    // 12.5 kHz channels from 450 MHz: on their band's raster.
    m.add_channel(group, make(QStringLiteral("Ch %1").arg(i + 1),
                              QStringLiteral("%1").arg(4500000 + i * 125, 8, 10, QChar(u'0')), QStringLiteral("NFM")));
  }
}

}  // namespace kav
