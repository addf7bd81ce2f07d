// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/rules/channel_table_rules.h"

#include <algorithm>

namespace kav {
namespace {

// The toggle list and the key shortcuts share these texts, so both produce the same cell text.
const QString on_text = QStringLiteral("On");
const QString off_text = QStringLiteral("Off");

// Builds the twelve conventional or race columns; each width key is the prefix plus the 1-based
// column number, so race column 3 is stored under "wr3".
std::vector<column_spec> conventional_columns(bool race) {
  const QString p = race ? QStringLiteral("wr") : QStringLiteral("wf");
  const int w[] = {1080, 1695, 600, 1110, 975, 495, 495, 1080, 900, 555, 675, 2895};
  const int wr[] = {1050, 2160, 600, 1110, 975, 495, 495, 700, 900, 555, 675, 2895};
  const int reset[] = {1080, 1695, 600, 1110, 975, 495, 495, 0, 585, 555, 675, 2895};
  const struct {
    const char* caption;
    field_kind kind;
  } cols[] = {{"Frequency", field_kind::frequency}, {"Name", field_kind::name},
              {"L/Out", field_kind::on_off},        {"CTCSS/DCS", field_kind::tone},
              {"Tone L/Out", field_kind::on_off},   {"ATT", field_kind::on_off},
              {"Alert", field_kind::on_off},        {"Alert Level", field_kind::alert_level},
              {"Step", field_kind::step},           {"Mode", field_kind::mode},
              {"Priority", field_kind::priority},   {"Comments:", field_kind::comment}};
  std::vector<column_spec> out;
  for (int i = 0; i < 12; ++i) {
    // Alert Level (index 7) is hidden in both layouts, and Name (index 1) in race too; a hidden
    // column gets a reset width of 0.
    const bool hidden = i == 7 || (race && i == 1);
    out.push_back({QString::fromLatin1(cols[i].caption), cols[i].kind, p + QString::number(i + 1), race ? wr[i] : w[i],
                   hidden ? 0 : reset[i], hidden});
  }
  return out;
}

// The seven trunk columns; Alert Level and Priority are always hidden and reset to 0 width.
std::vector<column_spec> trunk_columns() {
  return {{QStringLiteral("Trunk ID"), field_kind::trunk_id, QStringLiteral("wt1"), 1080, 1080, false},
          {QStringLiteral("Name"), field_kind::name, QStringLiteral("wt2"), 2160, 2160, false},
          {QStringLiteral("L/Out"), field_kind::on_off, QStringLiteral("wt3"), 600, 600, false},
          {QStringLiteral("Alert"), field_kind::on_off, QStringLiteral("wt4"), 495, 495, false},
          {QStringLiteral("Alert Level"), field_kind::alert_level, QStringLiteral("wt5"), 945, 0, true},
          {QStringLiteral("Priority"), field_kind::priority, QStringLiteral("wt6"), 600, 0, true},
          {QStringLiteral("Comments:"), field_kind::comment, QStringLiteral("wt7"), 2890, 2895, false}};
}

// Code units 0 to 25 count as control keys, which takes in backspace (8), tab (9) and Enter (13)
// but not Escape (27).
bool is_control(QChar key) { return key.unicode() <= 25; }
bool is_digit(QChar key) { return key >= u'0' && key <= u'9'; }
// Printable ASCII from space to tilde, except the double quote and comma that separate the stored
// fields.
bool is_text_key(QChar key) {
  const auto c = key.unicode();
  return c >= 32 && c <= 126 && key != u'"' && key != u',';
}

}  // namespace

// Each layout's columns are built once, on first call, so the returned references stay valid; any
// mode other than trunk or race gets the conventional columns.
const std::vector<column_spec>& table_columns(table_mode mode) {
  static const std::vector<column_spec> conv = conventional_columns(false);
  static const std::vector<column_spec> race = conventional_columns(true);
  static const std::vector<column_spec> trunk = trunk_columns();
  switch (mode) {
    case table_mode::trunk: return trunk;
    case table_mode::race: return race;
    default: return conv;
  }
}

int column_count(table_mode mode) { return int(table_columns(mode).size()); }

QChar kind_letter(table_mode mode) {
  switch (mode) {
    case table_mode::trunk: return u'T';
    case table_mode::race: return u'R';
    default: return u'C';
  }
}

table_mode mode_for_kind(QChar kind) {
  if (kind == u'T') return table_mode::trunk;
  if (kind == u'R') return table_mode::race;
  return table_mode::conventional;
}

// The four on/off captions share one kind, and CTCSS/DCS has no kind in the trunk layout.
field_kind kind_for_caption(const QString& caption, table_mode mode) {
  if (caption == u"Frequency") return field_kind::frequency;
  if (caption == u"Trunk ID") return field_kind::trunk_id;
  if (caption == u"Name") return field_kind::name;
  if (caption == u"L/Out" || caption == u"Tone L/Out" || caption == u"ATT" || caption == u"Alert")
    return field_kind::on_off;
  if (caption == u"CTCSS/DCS") return mode == table_mode::trunk ? field_kind::none : field_kind::tone;
  if (caption == u"Alert Level") return field_kind::alert_level;
  if (caption == u"Step") return field_kind::step;
  if (caption == u"Mode") return field_kind::mode;
  if (caption == u"Priority") return field_kind::priority;
  if (caption == u"Comments:") return field_kind::comment;
  return field_kind::none;
}

// Columns count from 1; 0 or a number past the last column gives none. The kind is taken from the
// caption, not from the column's stored kind.
field_kind column_kind(table_mode mode, int column) {
  const auto& cols = table_columns(mode);
  if (column < 1 || column > int(cols.size())) return field_kind::none;
  return kind_for_caption(cols[column - 1].caption, mode);
}

// Gives the first column of that kind, counted from 1, or 0 when the layout has none: on_off in
// the conventional layout gives 3 (L/Out).
int column_of(table_mode mode, field_kind kind) {
  const auto& cols = table_columns(mode);
  for (int i = 0; i < int(cols.size()); ++i)
    if (cols[i].kind == kind) return i + 1;
  return 0;
}

// These Step texts are not the band plan's: that table has 15.0 and no 8.33, and writes "100.0".
QStringList step_list() {
  return {"5.0", "6.25", "7.5", "8.33", "10.0", "12.5", "20.0", "25.0", "50.0", "100", "Auto"};
}

QStringList alert_level_list() {
  QStringList out{QStringLiteral("Auto")};
  for (int i = 1; i <= 15; ++i) out.append(QString::number(i));
  return out;
}

// A blank entry and "Search" come first, so a CTCSS tone's list position is its table index plus
// two.
QStringList tone_list(const QStringList& ctcss, const QStringList& dcs) {
  QStringList out{QString(), QStringLiteral("Search")};
  out += ctcss;
  out += dcs;
  return out;
}

// In the race layout the Mode list has no WFM; Priority alternates between "PRI" and blank.
QStringList toggle_list(field_kind kind, table_mode mode) {
  switch (kind) {
    case field_kind::on_off: return {off_text, on_text};
    case field_kind::mode:
      if (mode == table_mode::race) return {"Auto", "FM", "NFM", "AM"};
      return {"Auto", "FM", "NFM", "AM", "WFM"};
    case field_kind::step: return step_list();
    case field_kind::alert_level: return alert_level_list();
    case field_kind::priority: return {"PRI", ""};
    default: return {};
  }
}

// A value not in the list gives the first entry, because indexOf returns -1 and (-1 + 1) % size is
// 0; the last entry wraps to the first.
QString next_toggle(const QStringList& list, const QString& current) {
  if (list.isEmpty()) return current;
  const auto i = list.indexOf(current);
  return list[(i + 1) % list.size()];
}

// Moving past either end goes to position 0, not to the other end: position 4, delta +1, count 5
// gives 0, and position 0, delta -1 gives 0 too; an empty list gives -1.
int list_step(int position, int delta, int count) {
  if (count <= 0) return -1;
  const int next = position + delta;
  return next < 0 || next >= count ? 0 : next;
}

std::optional<QString> toggle_key_value(field_kind kind, QChar key) {
  // Keys compare in upper case; on/off cells take O, N or 1 for On and F or 0 for Off, and any
  // other kind or key gives no value.
  const QChar k = key.toUpper();
  if (kind == field_kind::on_off) {
    if (k == u'O' || k == u'N' || k == u'1') return on_text;
    if (k == u'F' || k == u'0') return off_text;
  } else if (kind == field_kind::mode) {
    if (k == u'T' || k == u'U') return QStringLiteral("Auto");
    if (k == u'F' || k == u'M' || k == u'W') return QStringLiteral("FM");
    if (k == u'A') return QStringLiteral("AM");
    if (k == u'N') return QStringLiteral("NFM");
  }
  return std::nullopt;
}

QString priority_toggle(const QString& current) { return current == u"PRI" ? QString() : QStringLiteral("PRI"); }

// Comments hold 32 characters and every other text field 16; the edit box allows one more.
int text_limit(field_kind kind) { return kind == field_kind::comment ? 32 : 16; }
int box_limit(field_kind kind) { return text_limit(kind) + 1; }

std::optional<typed_cell> type_into_cell(field_kind kind, const QString& cell, QChar key, bool first_after_enter) {
  const bool backspace = key == u'\b';
  switch (kind) {
    case field_kind::frequency: {
      // A point is taken (one only, a comma counts as one) so that a decimal
      // frequency can be typed without the edit box.
      if (backspace) return typed_cell{cell.left(cell.size() - 1)};
      // A comma counts as a point, and the cell holds at most 10 characters, so an eleventh key is
      // refused.
      QChar c = key == u',' ? QChar(u'.') : key;
      if (!is_digit(c) && c != u'.') return std::nullopt;
      if (c == u'.' && cell.contains(u'.')) return std::nullopt;
      if (cell.size() >= 10) return std::nullopt;
      return typed_cell{cell + c};
    }
    case field_kind::trunk_id: {
      // The first key after Enter starts a new ID instead of adding to the old one; Backspace as
      // that key gives an empty cell.
      const QString base = first_after_enter ? QString() : cell;
      if (backspace) return typed_cell{base.left(base.size() - 1)};
      if (!is_digit(key) && key != u'-' && key != u'.' && key != u'I' && key != u'i') return std::nullopt;
      if (base.size() >= 10) return std::nullopt;
      return typed_cell{base + key};
    }
    case field_kind::name:
    case field_kind::comment: {
      const int limit = text_limit(kind);
      if (backspace) {
        const QString t = cell.left(cell.size() - 1);
        return typed_cell{t, int(t.size()) > limit};
      }
      if (!is_text_key(key)) return std::nullopt;
      // A text can grow one character past its limit: a 16-character name takes a 17th key,
      // flagged as over the limit, and only then refuses more; Backspace recomputes the flag.
      if (cell.size() > limit) return std::nullopt;
      const QString t = cell + key;
      return typed_cell{t, int(t.size()) > limit};
    }
    case field_kind::tone: {
      if (backspace) return typed_cell{cell.left(cell.size() - 1)};
      if (!is_digit(key) && key != u'-' && key != u'.') return std::nullopt;
      return typed_cell{cell + key};
    }
    default: return std::nullopt;
  }
}

std::optional<QChar> accept_box_key(edit_box box, QChar key, table_mode mode) {
  switch (box) {
    case edit_box::frequency:
      if (is_control(key) || is_digit(key) || key == u'-' || key == u'.') return key;
      // In the frequency box a comma becomes a point, except in the trunk layout, where it is
      // refused.
      if (key == u',' && mode != table_mode::trunk) return QChar(u'.');
      return std::nullopt;
    case edit_box::trunk_id:
      // The trunk ID box also takes '/', which typing straight into the cell does not.
      if (is_control(key) || is_digit(key) || key == u'-' || key == u'.' || key == u'/' || key == u'I' || key == u'i')
        return key;
      return std::nullopt;
    case edit_box::name:
      if (is_control(key) || is_text_key(key)) return key;
      return std::nullopt;
    case edit_box::tone:
      // The tone box treats only codes up to 9 as control keys, so Enter (13) is refused here,
      // unlike in the other boxes.
      if (key.unicode() <= 9 || is_digit(key) || key == u'-' || key == u'.') return key;
      return std::nullopt;
  }
  return std::nullopt;
}

// True only when row equals rows and rows is below 200: rows 199 with row 199 gives true, and rows
// 200 gives false.
bool adds_row(int row, int rows) { return row == rows && rows < 200; }

// The option test must hold a callable, since it is called unchecked. A frequency moves one column
// right under option 0 in the conventional layout, else three right under option 16 (column 1 to
// CTCSS/DCS at 4), else down a row.
cell_pos enter_move(field_kind kind, table_mode mode, cell_pos from, int rows, const option_test& option) {
  cell_pos to = from;
  const auto next_row = [&] { to.row = from.row + 1; };
  switch (kind) {
    case field_kind::frequency:
      if (mode == table_mode::conventional && option(0)) to.column = from.column + 1;
      else if (option(16)) to.column = from.column + 3;
      else next_row();
      break;
    case field_kind::trunk_id:
      if (option(0)) to.column = from.column + 1;
      else next_row();
      break;
    case field_kind::name:
      // The CTCSS move only exists in layouts that have that column.
      if (option(3)) {
        next_row();
        to.column = 1;
      } else if (option(2) && mode != table_mode::trunk) {
        // Name is column 2, so two columns right lands on CTCSS/DCS at 4.
        to.column = from.column + 2;
      } else {
        next_row();
      }
      break;
    case field_kind::tone:
      if (option(13)) {
        next_row();
        to.column = 1;
      } else if (option(12)) {
        // Two columns left takes the tone cell at 4 back to Name at 2; option 13, checked first,
        // goes to column 1 of the next row instead.
        to.column = from.column - 2;
      } else {
        next_row();
      }
      break;
    default: next_row(); break;
  }
  // A move out of the table, such as down from the last row, leaves the cursor where it was.
  if (to.row < 1 || to.row > rows || to.column < 1 || to.column > column_count(mode)) return from;
  return to;
}

// Always-hidden columns read as 0; a stored text that is empty or not a whole number gives the
// default width, and every width is raised to at least 100: stored "40" gives 100, "abc" in
// conventional column 1 gives 1080.
std::vector<int> read_widths(table_mode mode, const std::function<QString(const QString& key)>& stored) {
  std::vector<int> out;
  for (const auto& c : table_columns(mode)) {
    if (c.always_hidden) {
      out.push_back(0);
      continue;
    }
    const QString text = stored ? stored(c.width_key) : QString();
    bool ok = false;
    int w = text.trimmed().toInt(&ok);
    if (!ok || text.trimmed().isEmpty()) w = c.default_width;
    out.push_back(std::max(w, 100));
  }
  return out;
}

std::vector<int> reset_widths(table_mode mode) {
  std::vector<int> out;
  for (const auto& c : table_columns(mode)) out.push_back(c.reset_width);
  return out;
}

// Hidden columns are stored as 0 whatever they show, as are columns past the end of shown.
std::vector<int> stored_widths(table_mode mode, const std::vector<int>& shown) {
  const auto& cols = table_columns(mode);
  std::vector<int> out;
  for (int i = 0; i < int(cols.size()); ++i)
    out.push_back(cols[i].always_hidden || i >= int(shown.size()) ? 0 : shown[i]);
  return out;
}

QString help_text(field_kind kind, const QString& caption) {
  const QString toggle = QStringLiteral("Use double click or spacebar to toggle between Off/On");
  switch (kind) {
    case field_kind::frequency:
    case field_kind::trunk_id:
      return QStringLiteral("Enter frequency or trunk id. Use <ENTER> to jump to next channel.");
    case field_kind::name: {
      QString t = QStringLiteral("Enter tag. Maximum 16 characters are stored. A-Z a-z 0-9 ");
      const auto add = [&](int from, int to) {
        for (int c = from; c <= to; ++c) t += QChar(c);
      };
      // The ranges leave out 34 and 44, the double quote and comma, which is_text_key also
      // refuses.
      add(33, 33);
      add(35, 43);
      add(45, 47);
      add(95, 95);
      add(58, 64);
      add(123, 126);
      return t;
    }
    case field_kind::on_off:
      if (caption == u"Alert")
        return toggle + QStringLiteral(". Beep alert will sound a beep when scanner stops at this channel");
      return toggle;
    case field_kind::tone:
      return QStringLiteral(
          "Select from list or use double click/spacebar to scroll up the list. TIP: Use SHIFT_SPACEBAR for "
          "scroll down. Use + / - for fast scroll. Use L for lockout.");
    case field_kind::step: return QStringLiteral("Select from list or use double click/spacebar to scroll the list.");
    case field_kind::mode:
      return QStringLiteral(
          "Use double click/spacebar to change mode or select from list in top frame. Shortcuts: W=WFM N=NFM "
          "A=AM F=FM");
    case field_kind::priority: return QStringLiteral("Use double click to set priority");
    case field_kind::comment:
      return QStringLiteral("Enter comment. Comment is only stored in file! Maximum 32 characters.");
    default: return {};
  }
}

// For 37 the text is "Total ID's:37 / 200", with no space after the colon.
QString total_ids_text(int count) {
  return QStringLiteral("Total ID's:") + QString::number(count) + QStringLiteral(" / 200");
}

// Counts rows whose first cell holds text; empty rows and rows with an empty first cell are not
// counted.
int filled_rows(const std::vector<QStringList>& rows) {
  return int(
      std::count_if(rows.begin(), rows.end(), [](const QStringList& r) { return !r.isEmpty() && !r[0].isEmpty(); }));
}

QString keyboard_shortcuts_text() {
  const QStringList lines{"You can use these keyboard shortcuts,",
                          "depending on which column is active:",
                          "A = AM ",
                          "F = FM ",
                          "M = FM ",
                          "U = Auto ",
                          "N = NFM ",
                          "",
                          "CTRL + D = shift channel down ",
                          "CTRL + U = shift channel up ",
                          "",
                          "0 = Off ",
                          "F = Off ",
                          "1 = On ",
                          "N = On ",
                          "",
                          "Space = toggle data",
                          "",
                          "Space = scroll list up",
                          "Shift-Space = scroll list down",
                          "",
                          " ",
                          "F2 = Edit mode (frequency/trunk id/tag/subtone)",
                          "F3 = FCC search"};
  return lines.join(QStringLiteral("\r\n"));
}

// With auto-adjust, each two more tabs add one per row: 11 or 12 give 6, 13 or 14 give 7, and more
// than 18 give 10; without it every row holds 10.
int tabs_per_row(int n, bool auto_adjust) {
  if (!auto_adjust) return 10;
  if (n <= 10) return 5;
  if (n <= 12) return 6;
  if (n <= 14) return 7;
  if (n <= 16) return 8;
  if (n <= 18) return 9;
  return 10;
}

// Position 0 is None, 1 to 9 show their own digit, and position 10 shows "0".
QStringList group_qkey_items() { return {"None", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}; }

// The stored text is the list position; a non-number or a value outside 0 to 10 gives position 0,
// None, while "10" selects "0".
int group_qkey_position(const QString& stored) {
  bool ok = false;
  const int v = stored.trimmed().toInt(&ok);
  return ok && v >= 0 && v <= 10 ? v : 0;
}

// A position outside 0 to 10 is stored as "0", which reads back as None.
QString group_qkey_stored(int position) { return QString::number(position >= 0 && position <= 10 ? position : 0); }

// Quotes and commas go before the cut to 16, so a 20-character name with four commas keeps all its
// other 16 characters.
QString group_name_stored(const QString& typed) {
  QString t = typed;
  t.remove(u'"');
  t.remove(u',');
  return t.left(16);
}

// Sets character group - 1 to '1' and leaves the rest: group 3 of "0000000000" gives "0010000000";
// a group outside 1 to 10 or past the string's end changes nothing.
QString enable_group_qkey(const QString& enabled, int group) {
  QString out = enabled;
  if (group >= 1 && group <= 10 && group <= out.size()) out[group - 1] = u'1';
  return out;
}

bool accept_group_name_key(QChar key) { return is_control(key) || is_text_key(key); }

}  // namespace kav
