// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a read brings back of a channel line after a send: the line goes
// through the send's conversion and the reader's, as the scanner stores it.
#include <QChar>
#include <QStringList>

namespace kav {

// The values of a channel line (12 values, or 7 for kind "T") as a read gives
// them back after a send. A line the send skips comes back unchanged.
QStringList channel_read_back(const QStringList& values, QChar kind);

}  // namespace kav
