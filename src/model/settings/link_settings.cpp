// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/settings/link_settings.h"

#include <algorithm>
#include <optional>

#include "model/base/text_file.h"

namespace kav {
namespace {

constexpr int entry_buffer = 255;  // the value holds at most 254 characters

// "[name]" with optional blanks; nothing for a line that is not a section header.
std::optional<QString> section_name(const QString& line) {
  const QString t = line.trimmed();
  if (!t.startsWith(u'[')) return std::nullopt;
  // The first ']' closes the name and anything after it is ignored, so "[com] ; note" names the
  // section "com".
  const qsizetype close = t.indexOf(u']');
  if (close < 0) return std::nullopt;
  return t.mid(1, close - 1).trimmed();
}

// The entry name of a "name=value" line, or nothing for comments and other lines.
std::optional<QString> entry_name(const QString& line) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(u';')) return std::nullopt;
  const qsizetype eq = t.indexOf(u'=');
  // A line that begins with "=" has no name and is skipped, the same as a line without "=".
  if (eq <= 0) return std::nullopt;
  return t.left(eq).trimmed();
}

QString entry_value(const QString& line) {
  // Only lines with an entry name reach here, so there is an "=" and the value starts after the
  // first one; later "=" signs stay in it, so "device=a=b" gives "a=b".
  QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
  // A value in matching quotes is given without them.
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) v = v.mid(1, v.size() - 2);
  return v.left(entry_buffer - 1);
}

// The leading whole number of a text ("12abc" is 12); nothing when it has none.
std::optional<int> whole_number(const QString& text) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
  long long v = 0;
  const qsizetype first = i;
  // Only ASCII digits count, because isDigit also accepts digits of other scripts.
  for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
    v = v * 10 + (t[i].unicode() - '0');
    // Stopping past one billion keeps both the sum and the int cast in range: "99999999999" gives
    // nothing, and the caller falls back to its default.
    if (v > 1'000'000'000) return std::nullopt;
  }
  // A bare sign, or a text such as "abc", has no digits and gives nothing.
  if (i == first) return std::nullopt;
  return int(negative ? -v : v);
}

}  // namespace

QString ini_entry(const QStringList& lines, const QString& section, const QString& entry, const QString& fallback) {
  bool inside = false;
  for (const QString& line : lines) {
    if (auto s = section_name(line)) {
      // A later header with the same name turns the search on again, so the first matching entry
      // in any part of the section is returned.
      inside = s->compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inside) continue;
    if (auto e = entry_name(line); e && e->compare(entry, Qt::CaseInsensitive) == 0) return entry_value(line);
  }
  return fallback;
}

QStringList set_ini_entries(QStringList lines, const QString& section,
                            const QList<std::pair<QString, QString>>& entries) {
  // Each entry scans the lines again, because an insert made for an earlier entry shifts the
  // positions.
  for (const auto& [name, value] : entries) {
    const QString text = name + u'=' + value;
    qsizetype section_at = -1, section_end = lines.size(), found = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (auto s = section_name(lines[i])) {
        // The scan ends at the header after the first matching section, so only that first part of
        // a repeated section is searched or extended.
        if (section_at >= 0) {
          section_end = i;
          break;
        }
        if (s->compare(section, Qt::CaseInsensitive) == 0) section_at = i;
        continue;
      }
      if (section_at < 0 || found >= 0) continue;
      if (auto e = entry_name(lines[i]); e && e->compare(name, Qt::CaseInsensitive) == 0) found = i;
    }
    if (found >= 0) {
      lines[found] = text;
    } else if (section_at >= 0) {
      // After the section's last entry, before any blank lines that separate it from the next.
      qsizetype at = section_end;
      while (at > section_at + 1 && lines[at - 1].trimmed().isEmpty()) --at;
      lines.insert(at, text);
    } else {
      // An entry added later in the same call finds this new section and is inserted at its end.
      lines.append(u'[' + section + u']');
      lines.append(text);
    }
  }
  return lines;
}

bool valid_line_speed(int baud) { return std::find(line_speeds.begin(), line_speeds.end(), baud) != line_speeds.end(); }

QString line_speed_list() {
  QStringList l;
  for (int b : line_speeds) l.append(QString::number(b));
  return l.join(QStringLiteral(", "));
}

result<link_settings> link_settings::read(const QString& path) {
  result<link_settings> out;
  link_settings& s = out.value;
  // A file that cannot be read gives the defaults, as a missing one does.
  const QStringList lines = read_lines(path).value;
  const QString com = QStringLiteral("com");
  // A missing entry gives empty text, which has no number, so the fallback is used; "12abc" reads
  // as 12.
  const auto number = [&](const char* name, int fallback) {
    return whole_number(ini_entry(lines, com, QString::fromLatin1(name), QString())).value_or(fallback);
  };
  const auto refuse = [&](const QString& text) { out.add(path.section(u'/', -1), text, false); };
  const int port = number("port", s.port);
  // Example: "port=25" is refused and port 1 stays, with the problem "port=25 is not a port number
  // from 1 to 19; port 1 is used".
  if (port >= 1 && port <= max_port) s.port = port;
  else
    refuse(QStringLiteral("port=%1 is not a port number from 1 to %2; port %3 is used")
               .arg(port)
               .arg(max_port)
               .arg(s.port));
  const int baud = number("baud", s.baud);
  if (valid_line_speed(baud)) s.baud = baud;
  else
    refuse(QStringLiteral("baud=%1 is not a line speed of the scanner (%2); %3 is used")
               .arg(baud)
               .arg(line_speed_list())
               .arg(s.baud));
  // Any value other than 1, a missing one included, reads as 0.
  s.usbc = number("usbc", 0) == 1 ? 1 : 0;
  s.device = ini_entry(lines, com, QStringLiteral("device"), QString());
  return out;
}

result<> link_settings::write(const QString& path) const {
  // The old lines are kept so other sections and comments survive; a file that cannot be read
  // gives an empty list, and the file then holds only the [com] section.
  QStringList lines = read_lines(path).value;
  lines = set_ini_entries(std::move(lines), QStringLiteral("com"),
                          {{QStringLiteral("port"), QString::number(port)},
                           {QStringLiteral("baud"), QString::number(baud)},
                           {QStringLiteral("usbc"), QString::number(usbc)},
                           {QStringLiteral("device"), QString(device).remove(u'\r').remove(u'\n')}});
  return save_lines(path, lines);
}

}  // namespace kav
