// The dialog: a window built from a dialog template (positions and sizes in dialog
// units of the template's font). A push button sends its id as a command: IDOK
// ends the dialog through OnOK, IDCANCEL (and Escape, and the close button) through
// OnCancel.
#pragma once

#include <QPointer>

#include "framework/cmd_target.h"

class QDialog;
class QWidget;

class CDataExchange {
 public:
  bool m_bSaveAndValidate = false;  // true: controls to members; false: members to controls
};

class CDialog : public CCmdTarget {
 public:
  // The dialog of template templateId; parent null makes it a top-level window.
  explicit CDialog(int templateId, QWidget* parent = nullptr);
  ~CDialog() override;

  // Builds the dialog and shows it modally until it ends; returns the result that
  // EndDialog was given, or -1 when the template does not exist.
  int DoModal();
  // Builds the dialog's window without showing it. Returns false when the template
  // does not exist.
  bool Create();

  // Called when the controls exist, before the dialog shows; exchanges data into them.
  virtual bool OnInitDialog();
  // Moves data between members and controls; the base binds nothing.
  virtual void DoDataExchange(CDataExchange* dx);
  bool UpdateData(bool saveAndValidate = true);
  virtual void OnOK();
  virtual void OnCancel();
  void EndDialog(int result);

  // The dialog's window while it exists.
  QDialog* Window() const;

 private:
  void OnControl(int id);

  int templateId_;
  QWidget* parent_;
  QPointer<QDialog> window_;
};
