// The run-time's multibyte code page: which code page the program's byte strings
// are in. This layer knows one multibyte code page, 932, which is also the system's
// ANSI code page here.
#pragma once

constexpr int kAnsiCodePage = -3;  // the system's ANSI code page
constexpr int kCodePage932 = 932;

// Selects the multibyte code page. Returns 0, or -1 (leaving the setting as it
// was) for a code page this layer cannot handle.
int _setmbcp(int codePage);

// The selected code page; 0 until _setmbcp has selected one.
int _getmbcp();
