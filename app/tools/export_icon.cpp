// export_icon DIR: writes the application icon as DIR/vellmoras-32.png and
// DIR/vellmoras-16.png, for installing beside the desktop entry.
#include <QDir>
#include <QImage>
#include <cstdio>

#include "app/icon_images.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: export_icon DIR\n");
    return 2;
  }
  QDir dir(QString::fromLocal8Bit(argv[1]));
  bool ok = QImage(kBook32).save(dir.filePath(QStringLiteral("vellmoras-32.png")), "PNG") &&
            QImage(kBook16).save(dir.filePath(QStringLiteral("vellmoras-16.png")), "PNG");
  if (!ok) std::fprintf(stderr, "export_icon: cannot write the icons into %s\n", argv[1]);
  return ok ? 0 : 1;
}
