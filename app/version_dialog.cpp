/*
 * Ties the version box to dialog 100 with no owner; no fields are exchanged.
 */
#include "app/version_dialog.h"

#include "app/resource.h"

CVersionDialog::CVersionDialog() : CDialog(IDD_VERSION, nullptr) {}

void CVersionDialog::DoDataExchange(CDataExchange* dx) { CDialog::DoDataExchange(dx); }
