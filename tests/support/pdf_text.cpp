// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/pdf_text.h"

#include "support/run_program.h"

namespace kav::test {

// The "-layout" option keeps the columns in place, and "-" sends the text to standard output. NFKC
// normalization folds ligatures into their letters. The exit code is not checked, so a failed run
// gives whatever text was printed.
QString pdf_text(const QString& pdf) {
  return run_program(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
      .out.normalized(QString::NormalizationForm_KC);
}

QStringList pdf_pages(const QString& pdf) {
  QStringList pages = pdf_text(pdf).split(u'\f');
  // A form feed after the last page leaves a blank piece at the end, which is removed.
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

}  // namespace kav::test
