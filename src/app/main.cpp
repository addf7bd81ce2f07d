// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the window program: kav230lt [--home DIR] [FILE...]
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QSplashScreen>
#include <QPainter>
#include <QTextStream>
#include <QTimer>
#include <csignal>

#include "app/mainform.h"
#include "app/qt_dialogs.h"
#include "link/stop_signals.h"
#include "model/screen_rules/frame_rules.h"
#include "model/workspace.h"

namespace {

QPixmap splash_image() {
  QPixmap pm(420, 160);
  pm.fill(QColor(217, 255, 255));
  QPainter p(&pm);
  p.setPen(QColor(20, 40, 90));
  QFont f = p.font();
  f.setPointSize(14);
  f.setBold(true);
  p.setFont(f);
  p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("KAV230 software for Uniden USC230XLT"));
  return pm;
}

// The options of the program; --help and --version come with the parser.
struct start_options {
  QCommandLineParser parser;
  QCommandLineOption home{QStringLiteral("home"),
                          QStringLiteral("Program folder (default: $KAV230_HOME, else the per-user data folder)."),
                          QStringLiteral("DIR")};
  start_options() {
    QCoreApplication::setApplicationName(QStringLiteral("kav230lt"));
    QCoreApplication::setApplicationVersion(kav::product::version);
    parser.setApplicationDescription(kav::start_caption());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(home);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("System files (.mem, .usd) and profiles (.pfl) to open; a profile opens first, as Open Profile "
                       "does, and the system files join it."),
        QStringLiteral("[FILE...]"));
  }
  // Absolute, as the window stores them: as the last profile, or to save a system back to.
  QStringList files() const {
    QStringList paths;
    for (const QString& f : parser.positionalArguments()) paths << QFileInfo(f).absoluteFilePath();
    return paths;
  }
};

// --version and --help answer (and exit) before the QApplication exists, so they need no display.
// Every other option waits for the QApplication, which first takes out its own (-platform, -style ...).
void answer_help_and_version(int argc, char** argv) {
  QCoreApplication core(argc, argv);
  start_options options;
  options.parser.parse(core.arguments());
  if (options.parser.isSet(QStringLiteral("version"))) options.parser.showVersion();
  if (options.parser.isSet(QStringLiteral("help"))) options.parser.showHelp();
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit then fails with its reason instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  answer_help_and_version(argc, argv);
  QApplication app(argc, argv);
  // Lets the desktop match the windows to the installed entry and its icon (dist/).
  QGuiApplication::setDesktopFileName(QStringLiteral("org.kav230lt.kav230lt"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/org.kav230lt.kav230lt.svg")));
  start_options options;
  options.parser.process(app);

  QSplashScreen splash(splash_image());
  splash.show();
  QTimer::singleShot(1000, &splash, &QWidget::close);

  kav::qt_dialogs dialogs;
  kav::workspace ws(dialogs, options.parser.value(options.home));
  if (!ws.paths().problem().isEmpty()) {
    splash.close();
    QMessageBox::critical(nullptr, kav::start_caption(), ws.paths().problem());
    return 1;
  }
  kav::mainform window(ws);
  dialogs.set_parent(&window);

  // SIGINT, SIGTERM and SIGHUP end the program through its normal exit, without questions:
  // it goes on without saving the open system files (the exit's silent backup keeps them);
  // from here on, as the splash screen runs the event loop while it waits for the window.
  kav::stop_signals stops;
  QTextStream err(stderr);
  kav::unattended_dialogs unattended(err);
  bool stopped = false;
  QObject::connect(&stops, &kav::stop_signals::stop_requested, &window, [&] {
    dialogs.hand_over(unattended);
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    window.close();
    stopped = true;
    QApplication::exit(1);
  });

  window.show_at_start(options.files());
  splash.finish(&window);
  // A stop while the splash screen waited had no main loop to end.
  return stopped ? 1 : app.exec();
}
