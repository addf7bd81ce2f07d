// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A diagnostic log of one exchange: replaced when its operation starts,
// closed when it ends. Nothing reads it back, so a file that cannot be
// written never stops the exchange: the first failure of each opening is
// reported once (to the reporter, else as a warning) and the rest of that
// log is dropped. Lines reach the disk at least once a second and on
// closing, not one by one, so logging costs the exchanges next to nothing.
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <functional>

namespace kav {

class trace_file {
 public:
  using reporter = std::function<void(const QString&)>;

  trace_file() = default;
  trace_file(const trace_file&) = delete;
  trace_file& operator=(const trace_file&) = delete;

  // Who hears of a failure: "The diagnostic file PATH could not be written (REASON); ...".
  void set_reporter(reporter r) { report_ = std::move(r); }

  void open(const QString& path);
  void line(const QString& text);
  void close();
  bool is_open() const { return file_.isOpen(); }

 private:
  void fail();

  QFile file_;
  QElapsedTimer flushed_;
  reporter report_;
  bool failed_ = false;  // said for this opening
};

}  // namespace kav
