// Icons from the icon resources.
#pragma once

#include <QIcon>
#include <QPixmap>

// The icon with both its sizes; a null icon when there is no such resource.
QIcon LoadIcon(int id);
// The icon's picture at 32 x 32 pixels (size 32) or 16 x 16 (any other size).
QPixmap LoadIconPixmap(int id, int size);
