// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/catchers.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "model/data/records.h"
#include "model/rules/value_rules.h"

namespace kav {
namespace {

// The longest value find_frequencies keeps; a longer one is cut to this length, not rejected.
constexpr int max_frequency_length = 15;

bool is_separator(QChar c) {
  switch (c.unicode()) {
    case u';':
    case u'>':
    case u'-':
    case u',':
    case u'\t':
    case u' ':
    case u'\r':
    case u'\n': return true;
    default: return false;
  }
}

bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }

// Whether some run of `n` digits forms a number that passes.
bool has_digit_run(const QString& line, int n, bool divisible_by_16) {
  // run counts the digits ending at i, and once it reaches n each further digit tests the last n
  // as a window: with n = 2 and the check on, "0032" tests 00 (zero fails), 03, then 32, which
  // passes.
  int run = 0;
  for (qsizetype i = 0; i < line.size(); ++i) {
    run = is_digit(line[i]) ? run + 1 : 0;
    if (run < n) continue;
    if (!divisible_by_16) return true;
    const int v = line.mid(i - n + 1, n).toInt();
    if (v > 0 && v % 16 == 0) return true;
  }
  return false;
}

}  // namespace

QStringList find_frequencies(QStringView text) {
  QStringList found;
  QSet<QString> seen;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    while (i < n && is_separator(text[i])) ++i;
    const qsizetype start = i;
    while (i < n && !is_separator(text[i])) ++i;
    const QStringView token = text.mid(start, i - start);
    const qsizetype point = token.indexOf(u'.');
    // Only the first point counts, and it may be neither the token's first nor its last character;
    // an empty token gives -1 and is dropped here.
    if (point <= 0 || point >= token.size() - 1) continue;
    if (!is_digit(token[point - 1]) || !is_digit(token[point + 1])) continue;
    const auto non_digits = [](QStringView part) {
      return std::count_if(part.begin(), part.end(), [](QChar c) { return !is_digit(c); });
    };
    // Every non-digit of each half is counted and that many characters are cut from each end: for
    // "<td>146.52</td>" that is 4 and 5, leaving mid(4, 6) = "146.52".
    const qsizetype before = non_digits(token.left(point));
    const qsizetype after = non_digits(token.mid(point + 1));
    QString value = token.mid(before, token.size() - before - after).left(max_frequency_length).toString();
    // The negated test also drops a NaN value; duplicates are compared after the cut to 15
    // characters.
    if (!(leading_value(value) > 0) || seen.contains(value)) continue;
    seen.insert(value);
    found.append(value);
  }
  return found;
}

void write_frequencies(group_table& table, int start, const QStringList& items) {
  // With start 3 and four items, data_rows is min(7, 200) - 1 = 6 and the items land in
  // rows[2..5]; with start 199 and five items only the first fits. New rows are conv_values empty
  // strings.
  start = std::clamp(start, 1, max_lines_per_group);
  const int n = std::min(int(items.size()), max_lines_per_group);
  const int data_rows = std::min(start + n, max_lines_per_group) - 1;
  table.rows.resize(std::size_t(data_rows), QStringList(conv_values, QString()));
  for (int i = 0; i < n && start + i <= data_rows; ++i) table.rows[start + i - 1][0] = items[i];
}

int starting_channel(int typed, int group_rows) {
  // The upper bound is tried first, so 300 with 200 rows gives 50 and 0 gives 1.
  if (typed > group_rows) return 50;
  if (typed < 1) return 1;
  return typed;
}

QStringList catcher_lines(const QString& text) {
  QString clean;
  clean.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // A tab separates the columns of a table copied from a web page: it counts as a blank.
    if (u == u'\t') clean += u' ';
    else if (u == u'\r' || u == u'\n' || (u >= 32 && u < 126)) clean += c;
  }
  QStringList lines;
  // Lines of blanks only are dropped too, since the test trims them.
  for (const auto& line : clean.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
    if (!line.trimmed().isEmpty()) lines.append(line);
  return lines;
}

QStringList split_catcher_line(const QString& line, int split) {
  split = std::clamp(split, 2, 26);
  QString text = line;
  static const QRegularExpression blanks(QStringLiteral(" {2,}"));
  // Collapsing blank runs stops two blanks from making an empty cell, but a leading blank still
  // gives one: " a b c" with split 3 gives "", "a" and "b c".
  text.replace(blanks, QStringLiteral(" "));
  QStringList cells;
  qsizetype pos = 0;
  while (int(cells.size()) < split - 1) {
    const qsizetype blank = text.indexOf(u' ', pos);
    // When the words run out early the last one ends the list with no padding, so "a b" with split
    // 4 gives just "a" and "b".
    if (blank < 0) {
      cells.append(text.mid(pos));
      pos = text.size();
      break;
    }
    cells.append(text.mid(pos, blank - pos));
    pos = blank + 1;
  }
  const QString rest = text.mid(pos).trimmed();
  if (!rest.isEmpty()) {
    while (int(cells.size()) < split - 1) cells.append(QString());
    cells.append(rest);
  }
  return cells;
}

text_grid catcher_grid(const QStringList& lines, int split) {
  text_grid grid(0, std::clamp(split, 2, 26));
  for (const auto& line : lines)
    if (!line.isEmpty() && line != u" ") grid.append_row(split_catcher_line(line, split));
  return grid;
}

QStringList catcher_lines_from_grid(const text_grid& grid) {
  QStringList lines;
  for (int r = 1; r <= grid.rows(); ++r) {
    QStringList cells;
    for (int c = 1; c <= grid.columns(); ++c) cells.append(grid.cell(r, c));
    // The blank is added after trimming, so an all-empty row becomes a single blank, which
    // catcher_grid skips when the lines are split again.
    lines.append(u' ' + cells.join(u' ').trimmed());
  }
  return lines;
}

QStringList apply_catcher_filters(QStringList lines, const catcher_filters& f) {
  const auto remove_if = [&](auto&& test) {
    lines.erase(std::remove_if(lines.begin(), lines.end(), test), lines.end());
  };
  // The filters run in this order and each sees what earlier ones left, so keep_containing tests
  // text after replacement; empty lines survive every removal test.
  if (f.remove_containing)
    remove_if([&](const QString& l) {
      return !l.isEmpty() && (f.remove_containing_text.isEmpty() || l.contains(f.remove_containing_text));
    });
  if (f.must_have_number)
    remove_if([](const QString& l) { return !l.isEmpty() && std::none_of(l.begin(), l.end(), is_digit); });
  if (f.remove_string && !f.remove_string_text.isEmpty())
    for (auto& l : lines) l.replace(f.remove_string_text, QStringLiteral(" "));
  if (f.replace && !f.replace_text.isEmpty())
    for (auto& l : lines) l.replace(f.replace_text, f.replace_by);
  if (f.keep_containing && !f.keep_containing_text.isEmpty())
    remove_if([&](const QString& l) { return !l.isEmpty() && !l.contains(f.keep_containing_text); });
  if (f.digits) {
    const int n = std::clamp(f.digit_count, 2, 5);
    remove_if([&](const QString& l) { return !l.isEmpty() && !has_digit_run(l, n, f.divisible_by_16); });
  }
  // With both case boxes checked, lower case wins because it runs last.
  if (f.upper_case)
    for (auto& l : lines) l = l.toUpper();
  if (f.lower_case)
    for (auto& l : lines) l = l.toLower();
  return lines;
}

void combine_columns(text_grid& grid, int first, int second, int target) {
  for (int r = 1; r <= grid.rows(); ++r) {
    const QString joined = grid.cell(r, first) + u' ' + grid.cell(r, second);
    // Both cells are read before either is cleared: with first 2, second 3 and target 2, column 2
    // gets "a b" and column 3 is emptied; two empty cells still give one blank.
    if (first != target) grid.set_cell(r, first, QString());
    if (second != target) grid.set_cell(r, second, QString());
    grid.set_cell(r, target, joined);
  }
}

void clear_column(text_grid& grid, int column) {
  for (int r = 1; r <= grid.rows(); ++r) grid.set_cell(r, column, QString());
}

}  // namespace kav
