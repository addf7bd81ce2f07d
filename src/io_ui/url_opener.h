// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a window hands a web address to the user's browser; tests give their own.
#include <QUrl>
#include <functional>

namespace kav {

using url_opener = std::function<void(const QUrl&)>;

// The desktop's "open" action: the default web browser.
void open_in_browser(const QUrl& url);

}  // namespace kav
