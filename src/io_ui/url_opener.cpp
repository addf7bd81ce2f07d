// SPDX-License-Identifier: GPL-3.0-or-later
#include "io_ui/url_opener.h"

#include <QDesktopServices>

namespace kav {

void open_in_browser(const QUrl& url) { QDesktopServices::openUrl(url); }

}  // namespace kav
