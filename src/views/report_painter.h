// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lays reports out on a paged device: a printer, or a PDF writer for an export.
#include <QString>
#include <vector>

#include "model/base/result.h"
#include "views/report.h"

class QPagedPaintDevice;

namespace kav {

struct paint_result {
  int pages = 0;  // pages painted
  QString error;  // empty on success
};

// Paints the documents one after another, every page of each on a page of the
// device; a page whose lines run past its bottom continues on the next one.
// The device's margins are taken into account, so the origin lies at the same
// place of the paper whatever the printer can reach.
paint_result paint_reports(QPagedPaintDevice& device, const std::vector<report_document>& docs);

// Writes the documents as a PDF file of A4 pages, titled `title`: laid out in
// memory first, then saved as every user file is, so a write that fails keeps
// the file that was there. The number of pages written.
result<int> write_pdf(const QString& path, const QString& title, const std::vector<report_document>& docs);

}  // namespace kav
