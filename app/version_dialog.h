// The version box: dialog 100, closed by its "OK" button.
#pragma once

#include "framework/dialog.h"

class CVersionDialog : public CDialog {
 public:
  CVersionDialog();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
