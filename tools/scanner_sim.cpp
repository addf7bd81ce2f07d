// SPDX-License-Identifier: GPL-3.0-or-later
// A scanner on a pseudo-terminal, for trying the program without a scanner and
// for end-to-end tests through a real serial port. Prints the device path on
// its first line of output, then answers until it is stopped.
//
//   kav_scanner_sim [--empty] [--no-trunk] [--bulk N] [--baud RATE] [--capacity N]
//                   [--delay MS] [--trace] [--reply WORD[#N]=TEXT]...
//   kav_scanner_sim --help | --version
// --delay holds every reply back (a slow scanner); --trace prints every line
// received on stderr, so a test can see what reached the scanner; --reply
// answers every command WORD (or only the N-th, counting from 1) with TEXT
// instead (no answer at all when TEXT is empty), to show how the program
// copes with a scanner that refuses.
#include <QCoreApplication>
#include <QMap>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/prctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "link/demo_memory.h"
#include "link/scanner_memory.h"
#include "model/screen_rules/frame_rules.h"

namespace {

struct options {
  bool empty = false;
  bool trunk = true;
  int bulk = 0;
  int baud = 0;  // 0: no line pacing
  int capacity = 25000;
  QMap<QString, QString> replies;                 // command word -> forced reply
  QMap<QString, QMap<int, QString>> nth_replies;  // command word -> the reply to its n-th command (from 1)
  int delay = 0;
  bool trace = false;
};

constexpr char usage_text[] =
    "Usage: kav_scanner_sim [--empty] [--no-trunk] [--bulk N] [--baud RATE] [--capacity N]\n"
    "                       [--delay MS] [--trace] [--reply WORD[#N]=TEXT]...\n"
    "       kav_scanner_sim --help | --version\n";
// The manual page is made from this text: one option a line, its description beside it.
constexpr char help_text[] =
    "Usage: kav_scanner_sim [options]\n"
    "Plays a USC230 scanner on a pseudo-terminal, for trying KAV230 LT and kavctl without\n"
    "a scanner. Prints the device it listens on (for example /dev/pts/3) on its first line,\n"
    "then answers every command until it is stopped (Ctrl+C).\n"
    "\n"
    "Options:\n"
    "  --empty            An empty scanner to send systems to (default: demo systems,\n"
    "                     conventional, race and trunk).\n"
    "  --no-trunk         Leave the trunk system out of the demo.\n"
    "  --bulk N           One system of N channels instead of the demo.\n"
    "  --capacity N       How many records fit (default 25000); a full scanner answers\n"
    "                     \"-1\" to create commands.\n"
    "  --baud RATE        Pace every exchange like a line of this speed: the reply begins\n"
    "                     once the command would have come through and arrives in pieces.\n"
    "  --delay MS         Hold every reply back MS milliseconds (a slow scanner).\n"
    "  --trace            Print every line received on standard error.\n"
    "  --reply WORD=TEXT  Answer every command WORD with TEXT instead (nothing at all\n"
    "                     when TEXT is empty), e.g. --reply GIN=GIN,NG; WORD#N=TEXT\n"
    "                     answers only the N-th command WORD (from 1), e.g. SIN#2=SIN,ERR.\n"
    "  -h, --help         Show this help.\n"
    "  -v, --version      Show the version.\n";

options parse(const QStringList& args) {
  options o;
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    auto number = [&] { return i + 1 < args.size() ? args[++i].toInt() : 0; };
    if (a == u"--empty") o.empty = true;
    else if (a == u"--no-trunk") o.trunk = false;
    else if (a == u"--bulk") o.bulk = number();
    else if (a == u"--baud") o.baud = number();
    else if (a == u"--capacity") o.capacity = number();
    else if (a == u"--delay") o.delay = number();
    else if (a == u"--trace") o.trace = true;
    else if (a == u"--reply" && i + 1 < args.size() && args[i + 1].contains(u'=')) {
      const QString rule = args[++i];
      const QString word = rule.section(u'=', 0, 0);
      const QString text = rule.section(u'=', 1);
      bool counted = false;
      const int n = word.section(u'#', 1).toInt(&counted);
      if (word.contains(u'#') && counted && n > 0) o.nth_replies[word.section(u'#', 0, 0)][n] = text;
      else o.replies.insert(word, text);
    } else if (a == u"--version" || a == u"-v") {
      std::printf("kav_scanner_sim %s\n", qPrintable(kav::product::version));
      std::exit(0);
    } else {
      const bool asked = a == u"--help" || a == u"-h";
      std::fputs(asked ? help_text : usage_text, asked ? stdout : stderr);
      std::exit(asked ? 0 : 2);
    }
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const options opt = parse(app.arguments());

  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    std::perror("kav_scanner_sim: pseudo-terminal");
    return 1;
  }
  const char* name = ptsname(master);
  if (!name) {
    std::perror("kav_scanner_sim: ptsname");
    return 1;
  }
  const QByteArray device(name);
  // Holding the other end open keeps the line up between the program's
  // sessions; raw mode, so nothing is echoed or translated.
  const int slave = ::open(device.constData(), O_RDWR | O_NOCTTY);
  if (slave >= 0) {
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

  kav::scanner_memory memory(opt.capacity);
  if (!opt.empty) {
    if (opt.bulk > 0) kav::fill_bulk_memory(memory, opt.bulk);
    else kav::fill_demo_memory(memory, opt.trunk);
  }

  std::printf("%s\n", device.constData());
  std::fflush(stdout);

  QByteArray input;
  QMap<QString, int> received;  // commands so far, by word
  // Time characters take on the wire at the given rate (10 bits a character).
  auto wire = [&](qsizetype bytes) { return std::chrono::nanoseconds(bytes * 10 * 1'000'000'000LL / opt.baud); };
  // A line hands on what it received in pieces of about this many characters.
  constexpr qsizetype piece = 16;
  // Wake from those waits on time, not up to the default 50 us later.
  if (opt.baud > 0) prctl(PR_SET_TIMERSLACK, 1UL);
  auto write_all = [master](const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
      if (n > 0) done += n;
      else if (n < 0 && errno != EAGAIN && errno != EINTR) return;
      else usleep(1000);
    }
  };

  QSocketNotifier notifier(master, QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
    char buf[4096];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) {
      if (n < 0 && errno == EIO) usleep(20000);  // no program on the line right now
      return;
    }
    input.append(buf, n);
    qsizetype cr;
    while ((cr = input.indexOf('\r')) >= 0) {
      const QByteArray line = input.left(cr);
      input.remove(0, cr + 1);
      if (opt.trace) {
        std::fprintf(stderr, "%s\n", line.constData());
        std::fflush(stderr);
      }
      const QString text = QString::fromLatin1(line);
      const QString word = text.section(u',', 0, 0).trimmed();
      const int n = ++received[word];
      const auto nth = opt.nth_replies.value(word);
      std::optional<QString> forced;
      if (nth.contains(n)) forced = nth[n];
      else if (opt.replies.contains(word)) forced = opt.replies[word];
      std::optional<QString> reply;
      if (!forced) reply = memory.answer(text);
      else if (!forced->isEmpty()) reply = *forced + u'\r';
      if (!reply) continue;
      const QByteArray bytes = reply->toLatin1();
      const qsizetype command_size = line.size() + 1;
      auto deliver = [&, bytes, command_size] {
        if (opt.baud <= 0) {
          write_all(bytes);
          return;
        }
        // As on a line: the reply begins once the command has come through and
        // arrives in pieces, each when its last character would. One exchange
        // at a time, as on the line, so waiting here holds nothing up.
        const auto begin = std::chrono::steady_clock::now() + wire(command_size);
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
          const QByteArray part = bytes.mid(at, piece);
          std::this_thread::sleep_until(begin + wire(at + part.size()));
          write_all(part);
        }
      };
      // A slow scanner answers late without holding up the commands that follow.
      if (opt.delay > 0) QTimer::singleShot(opt.delay, Qt::PreciseTimer, &app, deliver);
      else deliver();
    }
  });
  return app.exec();
}
