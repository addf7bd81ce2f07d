// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/browser_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kav {
namespace {

// Draws the browser's 16 x 16 node images at run time with QPainter: a folder coloured by system
// type family, a lined sheet for groups and a ring for the configuration node. system_icon and
// group_icon pair a closed pixmap (QIcon::Normal) with an open one (QIcon::Selected) through
// two_looks, so item views show the open look on selected rows. configuration_icon has a single
// look.
constexpr int size = 16;

// Colour of a system type family: conventional, Motorola, EDACS, LTR, race, APCO 25.
QColor family_colour(int type) {
  // Codes 1 to 7 share one colour and 8 to 10 another; 11, 12 and 13 have one each. Any other
  // code, 0 and negatives included, falls through to the last colour.
  if (type >= 1 && type <= 7) return QColor(70, 120, 210);
  if (type >= 8 && type <= 10) return QColor(60, 160, 80);
  if (type == 11) return QColor(150, 80, 170);
  if (type == 12) return QColor(210, 60, 50);
  if (type == 13) return QColor(230, 130, 30);
  return QColor(235, 190, 60);
}

QPixmap folder(const QColor& colour, bool open) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel coordinates put the antialiased outlines on pixel centres, so they stay one
  // pixel wide.
  p.setPen(colour.darker(160));
  p.setBrush(colour.darker(115));
  p.drawRect(QRectF(1.5, 3.5, 6, 2.5));  // tab
  p.drawRect(QRectF(1.5, 5.5, 13, 8.5));
  if (open) {
    QPainterPath lid;
    lid.moveTo(3.5, 8.5);
    lid.lineTo(15.5, 8.5);
    lid.lineTo(13.5, 14);
    lid.lineTo(1.5, 14);
    lid.closeSubpath();
    p.setBrush(colour.lighter(130));
    p.drawPath(lid);
  } else {
    p.setBrush(colour);
    p.drawRect(QRectF(1.5, 7, 13, 7));
  }
  return pm;
}

QPixmap sheet(bool open) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QColor(90, 90, 110));
  p.setBrush(open ? QColor(255, 250, 210) : Qt::white);
  p.drawRect(2, 1, 11, 13);
  p.setPen(open ? QColor(200, 80, 40) : QColor(60, 110, 190));
  // Draws three lines, at y = 4, 7 and 10.
  for (int y = 4; y <= 11; y += 3) p.drawLine(4, y, 11, y);
  return pm;
}

QIcon two_looks(const QPixmap& closed, const QPixmap& open) {
  QIcon icon;
  icon.addPixmap(closed, QIcon::Normal);
  icon.addPixmap(open, QIcon::Selected);
  return icon;
}

}  // namespace

QIcon system_icon(int type_code) {
  const QColor c = family_colour(type_code);
  return two_looks(folder(c, false), folder(c, true));
}

QIcon group_icon() { return two_looks(sheet(false), sheet(true)); }

QIcon configuration_icon() {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(90, 90, 90), 2));
  p.setBrush(QColor(180, 180, 190));
  p.drawEllipse(QPointF(8, 8), 5, 5);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(8, 8), 2, 2);
  return QIcon(pm);
}

}  // namespace kav
