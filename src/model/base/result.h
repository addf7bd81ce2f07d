// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a fallible operation reports back: the value it made and the
// problems it met. A result is [[nodiscard]], so a caller that ignores it does
// not compile in the warnings-as-errors build. Below the windows nothing shows
// a problem: the window lists them, kavctl prints them and exits 1.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace kav {

// One thing that went wrong: where it happened (a path, "line 12", a system,
// group and channel) and what. `dropped` tells whether the item was left out
// (or, for a file, not written at all), rather than taken with a changed value.
struct problem {
  QString where;
  QString what;
  bool dropped = true;

  // "line 12: frequency \"abc\" not understood"; the bare text when there is no place.
  QString text() const;
};
using problem_list = std::vector<problem>;

// The problems of a result, shared by every value type.
class problem_report {
 public:
  problem_list problems;

  bool ok() const { return problems.empty(); }
  // Whether anything was left out (as opposed to only taken changed).
  bool dropped_any() const;
  void add(QString where, QString what, bool dropped = true);
  // Takes over the problems of a step of this operation.
  void add(const problem_report& step);
  // Each problem's text on its own line.
  QStringList texts() const;
  QString message() const;
  // Only what went wrong, one problem a line: for a caller that names the place itself.
  QString what() const;
};

template <class T = void>
class [[nodiscard]] result : public problem_report {
 public:
  T value{};

  result() = default;
  result(T v) : value(std::move(v)) {}  // NOLINT: a value converts to its successful result
  static result failed(QString where, QString what) {
    result r;
    r.add(std::move(where), std::move(what));
    return r;
  }
  // No value, with the problems of a step that failed.
  static result failed(const problem_report& step) {
    result r;
    r.add(step);
    return r;
  }
};

template <>
class [[nodiscard]] result<void> : public problem_report {
 public:
  static result failed(QString where, QString what) {
    result r;
    r.add(std::move(where), std::move(what));
    return r;
  }
  static result failed(const problem_report& step) {
    result r;
    r.add(step);
    return r;
  }
};

}  // namespace kav
