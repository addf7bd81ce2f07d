// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/settings_exchange.h"

namespace kav {
namespace {

QString outcome(const QString& done, const QStringList& rejected) {
  return rejected.isEmpty()
             ? done
             : done + QStringLiteral("; not accepted by the scanner: ") + rejected.join(QStringLiteral(" "));
}

}  // namespace

bool settings_exchange::read(const scanner_settings& current) {
  if (busy()) return false;
  settings_ = current;
  return begin(0, [this] {
    emit status(QStringLiteral("Reading settings from scanner"));
    read_steps();
  });
}

void settings_exchange::read_steps() {
  const int q = io_.timing().settings_pause;
  using apply_fn = bool (*)(scanner_settings&, const QString&);
  auto get = [this, q](const QString& command, apply_fn apply, int progress = -1) {
    return step{command, q,
                [this, command, apply](const QString& reply) {
                  if (!apply(settings_, reply)) reject(command);
                },
                progress};
  };
  std::vector<step> steps{
      get(QStringLiteral("CSG"), apply_csg, 10),
      get(QStringLiteral("SCO"), apply_sco, 15),
      get(QStringLiteral("MDL"), apply_mdl),
      step{QStringLiteral("VER"), q,
           [this](const QString& reply) {
             if (!apply_ver(settings_, reply)) reject(QStringLiteral("VER"));
             else if (settings_.firmware.size() >= 4) emit firmware_read(settings_.firmware);
           }},
      get(QStringLiteral("BLT"), apply_blt),
      get(QStringLiteral("BSV"), apply_bsv),
      get(QStringLiteral("KBP"), apply_kbp, 20),
      get(QStringLiteral("PRI"), apply_pri),
      get(QStringLiteral("OMS"), apply_oms),
      get(QStringLiteral("CLC"), apply_clc),
  };
  for (int row = 1; row <= range_count; ++row) {
    const QString command = QStringLiteral("CSP,") + QString::number(range_number(row));
    steps.push_back(step{command, q,
                         [this, row, command](const QString& reply) {
                           if (!apply_csp(settings_, row, reply)) reject(command);
                         },
                         56 + 4 * row});
  }
  run(std::move(steps), [this] {
    leave(io_.timing().short_pause, [this] {
      emit progress(100);
      finish(rejected().isEmpty(), outcome(QStringLiteral("Settings read"), rejected()));
    });
  });
}

bool settings_exchange::send(const scanner_settings& s) {
  if (busy()) return false;
  settings_ = tidy_for_send(s);
  return begin(0, [this] {
    emit status(QStringLiteral("Sending settings to scanner"));
    send_steps();
  });
}

void settings_exchange::send_steps() {
  const int q = io_.timing().settings_pause;
  const int brief = io_.timing().short_pause;
  const scanner_settings& s = settings_;
  std::vector<step> steps{
      {sco_command(s), q},     {clc_command(s), q},     {cnt_command(s), q},     {csg_command(s), q},
      {oms_command(s), brief}, {blt_command(s), brief}, {bsv_command(s), brief}, {kbp_command(s), brief},
  };
  if (const QString pri = pri_command(s); !pri.isEmpty()) steps.push_back({pri, brief});
  for (int row = 1; row <= range_count; ++row)
    if (const QString csp = csp_command(s, row); !csp.isEmpty()) steps.push_back({csp, q});
  const int count = int(steps.size());
  for (int i = 0; i < count; ++i) steps[i].progress = (i + 1) * 95 / count;
  run(std::move(steps), [this, brief] {
    io_.pause(brief, [this, brief] {
      io_.flush();
      leave(brief, [this] {
        emit progress(100);
        finish(rejected().isEmpty(), outcome(QStringLiteral("Settings sent"), rejected()));
      });
    });
  });
}

}  // namespace kav
