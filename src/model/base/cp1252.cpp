// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/base/cp1252.h"

#include <array>

namespace kav {
namespace {

// Bytes 0x80..0x9F; the unassigned ones stand for themselves.
constexpr std::array<char16_t, 32> high_block = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QString from_cp1252(QByteArrayView bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* dst = out.data();
  for (char b : bytes) {
    const auto u = static_cast<unsigned char>(b);
    *dst++ = (u >= 0x80 && u < 0xA0) ? QChar(high_block[u - 0x80]) : QChar(u);
  }
  return out;
}

int cp1252_code(QChar c) {
  const char16_t u = c.unicode();
  // Characters below 0x80 and from 0xA0 to 0xFF are their own byte. Anything else is looked up in
  // the table, with a linear search over its 32 entries.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (std::size_t i = 0; i < high_block.size(); ++i)
    if (high_block[i] == u) return int(0x80 + i);
  return '?';
}

bool fits_cp1252(QStringView text) {
  for (QChar c : text)
    if (cp1252_code(c) == '?' && c != u'?') return false;
  return true;
}

QByteArray to_cp1252(QStringView text) {
  // The output has exactly one byte per UTF-16 unit, and a character the code page lacks becomes
  // "?".
  QByteArray out(text.size(), Qt::Uninitialized);
  char* dst = out.data();
  for (QChar c : text) *dst++ = static_cast<char>(cp1252_code(c));
  return out;
}

}  // namespace kav
