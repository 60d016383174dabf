/*
 * Builds a Qt dialog from a template found by FindDialog. The size and each control's rectangle
 * are converted from dialog units to pixels with the base units of the template's font. Each push
 * button reports its id to OnControl, which sends IDOK to OnOK, IDCANCEL to OnCancel and every
 * other id to OnCmdMsg. DoModal creates the window, runs it and deletes it, and EndDialog ends the
 * run with a result. Data goes between the members and the controls through UpdateData, which
 * calls DoDataExchange.
 */
#include "framework/dialog.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "framework/dialog_units.h"
#include "framework/icons.h"
#include "framework/ids.h"
#include "framework/resources.h"

namespace {

// Icons are shown at 32 by 32 pixels, whatever the template's rectangle says.
constexpr int kIconSize = 32;
// What DoModal returns when the template is not found.
constexpr int kDialogFailed = -1;

// The dialog's window; Escape and the close button cancel through the dialog object.
class DialogWindow : public QDialog {
 public:
  DialogWindow(CDialog* dialog, QWidget* parent) : QDialog(parent), dialog_(dialog) {}
  // Escape and the close button then reach OnCancel, so a class that overrides it decides whether
  // the dialog closes.
  void reject() override { dialog_->OnCancel(); }
  // Makes QDialog::done reachable for EndDialog.
  void EndWith(int result) { QDialog::done(result); }

 private:
  CDialog* dialog_;
};

// A static text's "&" marks the next character as its mnemonic, and "&&" is a
// literal "&"; static texts here have no mnemonics, so only the marks go.
QString StaticText(const char* text, uint32_t style) {
  QString source = QString::fromUtf8(text ? text : "");
  if (style & SS_NOPREFIX) return source;
  QString shown;
  for (qsizetype i = 0; i < source.size(); ++i) {
    // "&&" keeps one "&", "&x" keeps just "x", and a trailing "&" stays. For example, "Save &As &&
    // Close" shows as "Save As & Close".
    if (source[i] == QChar('&') && i + 1 < source.size()) ++i;
    shown += source[i];
  }
  return shown;
}

QWidget* CreateControl(const DialogControl& control, QWidget* parent) {
  switch (control.kind) {
    case ControlKind::kIcon: {
      auto* label = new QLabel(parent);
      label->setPixmap(LoadIconPixmap(control.iconId, kIconSize));
      return label;
    }
    case ControlKind::kStatic: {
      auto* label = new QLabel(StaticText(control.text, control.style), parent);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton: {
      auto* button = new QPushButton(QString::fromUtf8(control.text), parent);
      button->setDefault(control.kind == ControlKind::kDefPushButton);
      // With auto-default off, only the button the template marks as default answers Enter.
      button->setAutoDefault(false);
      return button;
    }
  }
  return nullptr;
}

// Where a control goes: its rectangle, except that an icon takes its picture's size.
QRect ControlGeometry(const DialogControl& control, const DialogBaseUnits& base) {
  // The control's own rectangle, converted to pixels.
  QRect rect = DialogUnitsToPixels(base, control.x, control.y, control.cx, control.cy);
  if (control.kind == ControlKind::kIcon) rect.setSize(QSize(kIconSize, kIconSize));
  return rect;
}

}  // namespace

CDialog::CDialog(int templateId, QWidget* parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() { delete window_; }

QDialog* CDialog::Window() const { return window_; }

bool CDialog::Create() {
  const DialogTemplate* dialogTemplate = FindDialog(templateId_);
  if (dialogTemplate == nullptr) return false;
  // A second Create replaces the window the first one made.
  delete window_;
  auto* window = new DialogWindow(this, parent_);
  window_ = window;
  window->setWindowTitle(QString::fromUtf8(dialogTemplate->caption));
  window->setFont(DialogFont(dialogTemplate->fontName, dialogTemplate->pointSize));
  window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  DialogBaseUnits base = BaseUnitsOf(window->font());
  // The window's size is the template's width and height converted with the same base units as the
  // controls.
  window->setFixedSize(
      DialogUnitsToPixels(base, 0, 0, dialogTemplate->cx, dialogTemplate->cy).size());
  QWidget* firstButton = nullptr;
  for (const DialogControl& control : dialogTemplate->controls) {
    QWidget* widget = CreateControl(control, window);
    widget->setGeometry(ControlGeometry(control, base));
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      int id = control.id;
      QObject::connect(button, &QPushButton::clicked, window, [this, id] { OnControl(id); });
      // Focus goes to the default button, or else to the first button.
      if (firstButton == nullptr || button->isDefault()) firstButton = button;
    }
  }
  if (firstButton) firstButton->setFocus();
  // OnInitDialog's result is what Create returns.
  return OnInitDialog();
}

int CDialog::DoModal() {
  if (!Create()) return kDialogFailed;
  window_->setModal(true);
  // exec returns the result that EndDialog passed to done.
  int result = window_->exec();
  delete window_;
  return result;
}

// Fills the controls from the members.
bool CDialog::OnInitDialog() { return UpdateData(false); }

void CDialog::DoDataExchange(CDataExchange* /*dx*/) {}

bool CDialog::UpdateData(bool saveAndValidate) {
  CDataExchange dx;
  dx.m_bSaveAndValidate = saveAndValidate;
  DoDataExchange(&dx);
  // Always true here; a class that checks its input decides through its own UpdateData.
  return true;
}

void CDialog::OnOK() {
  // The dialog ends only if the members take the controls' values.
  if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
  // Create only ever makes a DialogWindow, so the cast holds. Without a window, there is nothing
  // to end.
  if (auto* window = static_cast<DialogWindow*>(window_.data())) window->EndWith(result);
}

void CDialog::OnControl(int id) {
  if (id == IDOK) {
    OnOK();
  } else if (id == IDCANCEL) {
    OnCancel();
  } else {
    // Other buttons go to the command table of the dialog's class.
    OnCmdMsg(id);
  }
}
