// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser's node images, drawn at run time: a folder per system type
// family and a group image, each with a closed and an open (selected) look.
#include <QIcon>

namespace kav {

QIcon system_icon(int type_code);
QIcon group_icon();
QIcon configuration_icon();

}  // namespace kav
