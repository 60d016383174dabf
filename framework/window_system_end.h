// The main window destroyed by another program of the window system (an X client's
// XDestroyWindow): Qt tells its widgets nothing of it, so the X event is watched
// for, and the application ends its session as after a termination signal.
#pragma once

#include <QAbstractNativeEventFilter>

class CWinApp;

class WindowSystemEnd : public QAbstractNativeEventFilter {
 public:
  explicit WindowSystemEnd(CWinApp* app) : app_(app) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  CWinApp* app_;
};
