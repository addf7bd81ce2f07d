// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a PDF as pdftotext lays it out. Ligatures a font may set ("ﬀ"
// for "ff") are folded back into their letters, so tests can look for words.
#include <QString>
#include <QStringList>

namespace kav::test {

QString pdf_text(const QString& pdf);
// The pages of pdf_text, split at form feeds; no empty last page.
QStringList pdf_pages(const QString& pdf);

}  // namespace kav::test
