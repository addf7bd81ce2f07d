// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/report_painter.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "model/base/text_file.h"

namespace kav {

// A failure to begin, to start a page or to end the job returns an error text together with the
// pages counted so far.
paint_result paint_reports(QPagedPaintDevice& device, const std::vector<report_document>& docs) {
  paint_result result;
  QPainter painter;
  if (!painter.begin(&device)) {
    result.error = QStringLiteral("the printer or output file cannot be opened");
    return result;
  }
  const double dpi = device.logicalDpiY();
  // Converts twips to device pixels. At 600 dpi, 1440 twips (one inch) become 600 pixels.
  const auto px = [dpi](int twips) { return twips * dpi / 1440.0; };
  const QPageLayout layout = device.pageLayout();
  const QRectF paper = layout.fullRectPixels(int(dpi));
  const QRectF paint = layout.paintRectPixels(int(dpi));
  // Painter coordinates start at the printable area. Subtracting its offset from the paper edge
  // places the left margin `report_left` twips from the edge on every device.
  const double offset_x = paint.left() - paper.left();
  const double left = px(report_left) - offset_x;
  const double top = px(report_top) - (paint.top() - paper.top());
  // `bottom` lies `report_top` twips above the paper's lower edge, in the same printable-area
  // coordinates.
  const double bottom = paper.height() - px(report_top) - (paint.top() - paper.top());

  QFont font(report_font_family);
  font.setPointSizeF(report_font_points);
  painter.setFont(font);
  const QFontMetricsF metrics(font, &device);
  // Columns are multiples of the average character width, so in a proportional font, texts line up
  // only approximately.
  const double column_width = metrics.averageCharWidth();
  const double line_height = metrics.height();
  painter.setPen(QPen(Qt::black, px(15)));

  bool first = true;
  double y = top;
  const auto new_page = [&]() {
    // `begin` already opened the first page, so only later calls ask the device for another one.
    // Each call counts a page and puts `y` back at the top.
    if (!first && !device.newPage()) return false;
    first = false;
    y = top;
    ++result.pages;
    return true;
  };
  for (const report_document& doc : docs) {
    for (const report_page& page : doc.pages) {
      if (!new_page()) {
        result.error = QStringLiteral("a new page cannot be started");
        return result;
      }
      for (const report_line& line : page.lines) {
        if (line.what == report_line::kind::step) {
          y += px(line.twips);
          continue;
        }
        if (line.what == report_line::kind::rule) {
          // Rules and steps move `y` without checking the bottom; only text lines can break to a
          // new device page.
          painter.drawLine(QPointF(left, y), QPointF(paper.width() - px(line.twips) - offset_x, y));
          y += px(60);
          continue;
        }
        // A text line that would cross `bottom` continues on a new device page, so one report page
        // can take several.
        if (y + line_height > bottom && !new_page()) {
          result.error = QStringLiteral("a new page cannot be started");
          return result;
        }
        for (const auto& [at, text] : line.cells)
          painter.drawText(QPointF(left + (at - 1) * column_width, y + metrics.ascent()), text);
        y += line_height;
      }
    }
  }
  if (!painter.end()) result.error = QStringLiteral("the job could not be finished");
  return result;
}

result<int> write_pdf(const QString& path, const QString& title, const std::vector<report_document>& docs) {
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  paint_result painted;
  {
    // The document is complete once the writer is gone.
    QPdfWriter writer(&pdf);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("KAV230 LT"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    painted = paint_reports(writer, docs);
  }
  // A painting error returns before anything is saved, so the file at `path` is left untouched.
  if (!painted.error.isEmpty()) return result<int>::failed(path, painted.error);
  result<int> written{painted.pages};
  // The page count stays the value, and the save's outcome is added to the result.
  written.add(save_file(path, pdf.data()));
  return written;
}

}  // namespace kav
