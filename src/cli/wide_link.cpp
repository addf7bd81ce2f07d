#include "cli/wide_link.h"

#include <QEventLoop>

namespace kav::cli {

bool run_exchange(wide_exchange& exchange, const std::function<bool()>& start, io& io) {
  QEventLoop loop;
  bool result = false;
  bool ended = false;
  bool progress_shown = false;
  auto end_progress_line = [&] {
    if (!progress_shown) return;
    io.err << '\n';
    progress_shown = false;
  };
  const auto c1 = QObject::connect(&exchange, &wide_exchange::status, [&](const QString& text) {
    end_progress_line();
    io.err << text << '\n';
    io.err.flush();
  });
  const auto c2 = QObject::connect(&exchange, &wide_exchange::message, [&](const QString& text) {
    end_progress_line();
    io.err << text << '\n';
    io.err.flush();
  });
  const auto c3 = QObject::connect(&exchange, &wide_exchange::progress, [&](int value) {
    if (value <= 0) return;
    io.err << "\rprogress " << value << '%';
    io.err.flush();
    progress_shown = true;
  });
  const auto c4 = QObject::connect(&exchange, &wide_exchange::finished, [&](bool ok) {
    result = ok;
    ended = true;
    loop.quit();
  });
  if (start()) {
    if (!ended) loop.exec();
  } else {
    io.err << "another exchange is running\n";
  }
  end_progress_line();
  for (const auto& c : {c1, c2, c3, c4}) QObject::disconnect(c);
  return ended && result;
}

}  // namespace kav::cli
