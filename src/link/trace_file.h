#pragma once
// A diagnostic log of one exchange: replaced when its operation starts,
// closed when it ends. Nothing reads it back, so write errors are ignored.
// Lines reach the disk at least once a second and on closing, not one by one,
// so logging costs the exchanges next to nothing.
#include <QElapsedTimer>
#include <QFile>
#include <QString>

namespace kav {

class trace_file {
 public:
  trace_file() = default;
  ~trace_file() { close(); }
  trace_file(const trace_file&) = delete;
  trace_file& operator=(const trace_file&) = delete;

  void open(const QString& path);
  void line(const QString& text);
  void close();
  bool is_open() const { return file_.isOpen(); }

 private:
  QFile file_;
  QElapsedTimer flushed_;
};

}  // namespace kav
