/*
 * Holds the chosen code page in one file-level int; only 932, or the ANSI alias for it, is
 * accepted.
 */
#include "framework/mbcp.h"

namespace {

int selectedCodePage = 0;

}  // namespace

int _setmbcp(int codePage) {
  if (codePage == kAnsiCodePage) codePage = kCodePage932;
  if (codePage != kCodePage932) return -1;
  selectedCodePage = codePage;
  return 0;
}

int _getmbcp() { return selectedCodePage; }
