// The version box: dialog 100 with the icon, the product line, the credit line and
// an "OK" button that closes it.
#include "app/version_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "app_fixture.h"
#include "framework/dialog_units.h"
#include "framework/icons.h"

using VersionBox = AppFixture;

TEST_F(VersionBox, HelpItemShowsTheBoxAndOkClosesIt) {
  ASSERT_TRUE(Start());
  bool seen = false;
  // The box is modal, so triggering the menu item below does not return until it closes; this
  // zero-delay timer runs inside that modal loop, inspects the active modal dialog and clicks OK
  // to end it. A failed ASSERT only leaves the lambda, so seen is checked afterwards to prove the
  // callback ran at all.
  QTimer::singleShot(0, [&seen] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    EXPECT_EQ(dialog->windowTitle(), "Version(Vellmora)");
    QStringList texts;
    int icons = 0;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
      // A label with a pixmap counts as an icon and a label with text counts as a line; a label
      // holding both would count for both.
      if (!label->pixmap().isNull()) ++icons;
      if (!label->text().isEmpty()) texts << label->text();
    }
    EXPECT_EQ(icons, 1);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "Vellmoras English version V1.00");
    QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "OK");
    EXPECT_TRUE(buttons[0]->isDefault());
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
  });
  // The second menu's first action, which the test name calls the help item; it blocks here until
  // the timer's click closes the box.
  Window()->menuBar()->actions()[1]->menu()->actions()[0]->trigger();
  EXPECT_TRUE(seen);
}

TEST_F(VersionBox, IsLaidOutInDialogUnitsOfItsJapaneseFont) {
  CVersionDialog dialog;
  ASSERT_TRUE(dialog.Create());
  QDialog* window = dialog.Window();
  EXPECT_EQ(QFontInfo(window->font()).family(), "IPAPGothic");
  DialogBaseUnits base = BaseUnitsOf(window->font());
  // Both sizes go through the base units of the dialog's own font, so the 217 by 55 dialog units
  // give different pixels if the font changes, and the test still holds.
  EXPECT_EQ(window->size(), DialogUnitsToPixels(base, 0, 0, 217, 55).size());
  QPushButton* ok = window->findChild<QPushButton*>();
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->geometry(), DialogUnitsToPixels(base, 178, 7, 32, 14));
  // The product line fits on its one line.
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;
    SCOPED_TRACE(label->text().toStdString());
    // A label's text fits when its pixel advance in the label's own font is no wider than the
    // label.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
  }
}

TEST_F(VersionBox, Screenshot) {
  CVersionDialog dialog;
  ASSERT_TRUE(dialog.Create());
  dialog.Window()->show();
  QApplication::processEvents();
  QDir().mkpath(VELLMORAS_SCREENSHOT_DIR);
  EXPECT_TRUE(dialog.Window()->grab().save(VELLMORAS_SCREENSHOT_DIR "/version_box.png"));
  // The icons, eight times enlarged, to look at.
  QImage sheet(8 * 32 * 2 + 8 * 16 * 2, 8 * 32, QImage::Format_ARGB32);
  // Each icon is drawn at eight times its size side by side: 256 + 128 for icon 128, then again
  // for 129, so x ends at 768, the sheet's width, and 256 is the tallest icon.
  sheet.fill(QColor(0xD4, 0xD0, 0xC8));
  QPainter painter(&sheet);
  int x = 0;
  for (int id : {128, 129}) {
    for (int size : {32, 16}) {
      QPixmap pixmap = LoadIconPixmap(id, size);
      painter.drawPixmap(QRect(x, 0, 8 * size, 8 * size), pixmap);
      x += 8 * size;
    }
  }
  painter.end();
  EXPECT_TRUE(sheet.save(VELLMORAS_SCREENSHOT_DIR "/icons.png"));
}
