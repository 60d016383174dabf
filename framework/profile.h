// The application's profile: its settings file (QSettings, INI format, in the
// user's configuration folder, named after the program), where the framework keeps
// the recent files, the main window's placement and the edit view's zoom.
#pragma once

#include <QSettings>
#include <QString>

// The profile; what is set through it is written to the file when it goes.
QSettings Profile();
QString ProfilePath();

// Keys of the framework's own settings.
inline constexpr char kWindowPlacementKey[] = "Settings/WindowPlacement";
inline constexpr char kViewZoomKey[] = "Settings/Zoom";
