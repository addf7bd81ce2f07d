#pragma once
// A diagnostic log of one exchange: replaced when its operation starts,
// closed when it ends. Nothing reads it back, so write errors are ignored.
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
};

}  // namespace kav
