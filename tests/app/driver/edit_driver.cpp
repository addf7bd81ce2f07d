// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program as the recovery tests need it in a process of its own:
// started on --home as kav230lt starts, it edits three systems as a user
// would (one is then saved, one written back by moving on to the next, one is
// left in the editors), waits until its recovery copy is up to date, writes
// what it holds into --witness (one system file per system in browser order,
// and files.txt with their file names) and prints "ready". Then it waits to
// be killed, or with --close closes its window as a user does.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

#include "app/editor_host.h"
#include "app/file_commands.h"
#include "app/mainform.h"
#include "app/system_browser.h"
#include "editor/form_freq.h"
#include "model/formats/system_file.h"
#include "model/systems/recovery_keeper.h"
#include "model/workspace.h"
#include "scripted_dialogs.h"
#include "sysedit/form_general.h"

namespace {

void type_channel(kav::form_freq& table, const QString& frequency, const QString& name) {
  table.document().edit(QStringLiteral("Typing"), [&](const kav::system_tables& t) {
    t.grid.groups[0].rows[0][0] = frequency;
    t.grid.groups[0].rows[0][1] = name;
  });
  // As on leaving the group: what the check would change on a write-back is changed now.
  table.check_memtab(0);
}

bool write_witness(kav::workspace& ws, const QString& folder) {
  kav::scanner_model& model = ws.model();
  QStringList files;
  int i = 0;
  for (const int n : model.systems()) {
    const auto bytes = kav::system_file_bytes(model, n);
    QFile out(folder + QStringLiteral("/%1.mem").arg(++i));
    if (!bytes.ok() || !out.open(QIODevice::WriteOnly) || out.write(bytes.value) < 0) return false;
    files << model.slot(n).file_name;
  }
  QFile list(folder + QStringLiteral("/files.txt"));
  return list.open(QIODevice::WriteOnly) && list.write(files.join(u'\n').toUtf8()) >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  const QCommandLineOption home(QStringLiteral("home"), QString(), QStringLiteral("DIR"));
  const QCommandLineOption witness(QStringLiteral("witness"), QString(), QStringLiteral("DIR"));
  const QCommandLineOption close(QStringLiteral("close"));
  parser.addOptions({home, witness, close});
  parser.process(app);

  kav::test::scripted_dialogs dialogs;
  dialogs.answers = {kav::answer::no};  // "Quick Save System Files First?" on closing
  kav::workspace ws(dialogs, parser.value(home));
  kav::mainform window(ws);
  window.show_at_start();
  kav::editor_host& editors = window.editors();
  kav::form_freq& table = *editors.table_editor();
  QLineEdit& name_box = *editors.general_editor()->name_box();

  QTimer::singleShot(100, &window, [&] {
    type_channel(table, QStringLiteral("154.4300"), QStringLiteral("Dispatch"));
    window.commands().save_system();
    window.browser().new_system(kav::sys_class::conventional);
    type_channel(table, QStringLiteral("460.1250"), QStringLiteral("Police"));
    name_box.setText(QStringLiteral("Police Dept"));
    window.browser().new_system(kav::sys_class::conventional);
    type_channel(table, QStringLiteral("156.8000"), QStringLiteral("Harbour"));
    name_box.setText(QStringLiteral("Harbour Master"));
  });
  auto* poll = new QTimer(&window);
  QObject::connect(poll, &QTimer::timeout, &window, [&] {
    const kav::recovery_keeper& keeper = window.recovery();
    if (ws.model().systems().size() != 3 || keeper.due() || keeper.unsaved_count() != 2) return;
    poll->stop();
    // What a write-back would put into the model is what the copy must hold.
    const int shown = window.browser().shown_system();
    editors.write_back(shown);
    editors.apply_general(shown);
    if (!write_witness(ws, parser.value(witness))) QApplication::exit(2);
    std::printf("ready\n");
    std::fflush(stdout);
    if (parser.isSet(close)) window.close();
  });
  poll->start(50);
  return app.exec();
}
