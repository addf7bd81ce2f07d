// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The address of the public licence search for one frequency in one state.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace kav {

// The 56 state codes of the "State:" list, in list order.
const QStringList& fcc_states();
// The list position stored as "fccstate" (default 1, AL); anything outside the list gives 1.
int fcc_state_position(const QString& stored);

// The search address for a state code and the frequency box's text as typed;
// an empty frequency gives an empty address (nothing to open).
QUrl fcc_lookup_url(const QString& state, const QString& frequency);

}  // namespace kav
