#include "framework/window_system_end.h"

#include <xcb/xcb.h>

#include <QMainWindow>

#include "framework/frame_wnd.h"
#include "framework/win_app.h"

bool WindowSystemEnd::nativeEventFilter(const QByteArray& eventType, void* message,
                                        qintptr* /*result*/) {
  if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // An event another client sent (its type's high bit set) is no word of the server's.
  if (event->response_type != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  const CFrameWnd* frame = app_->GetMainWnd();
  const QMainWindow* window = frame != nullptr ? frame->Window() : nullptr;
  if (window != nullptr && window->internalWinId() == destroyed->window) app_->EndSession(true);
  return false;
}
