// The pictures of the application's icons, as XPM data.
#pragma once

extern const char* const kBook32[];
extern const char* const kBook16[];
extern const char* const kSheet32[];
extern const char* const kSheet16[];
