/*
 * Finds the icon resource by id and makes pixmaps from its large or small image; LoadIcon puts
 * both into one QIcon.
 */
#include "framework/icons.h"

#include <QImage>

#include "framework/resources.h"

namespace {

constexpr int kLargeIconSize = 32;

}  // namespace

QPixmap LoadIconPixmap(int id, int size) {
  const IconResource* icon = FindIcon(id);
  if (icon == nullptr) return {};
  // Any size other than 32 takes the small image, unscaled.
  return QPixmap::fromImage(QImage(size == kLargeIconSize ? icon->large : icon->small));
}

QIcon LoadIcon(int id) {
  QIcon icon;
  if (FindIcon(id) == nullptr) return icon;
  icon.addPixmap(LoadIconPixmap(id, kLargeIconSize));
  icon.addPixmap(LoadIconPixmap(id, kLargeIconSize / 2));
  return icon;
}
