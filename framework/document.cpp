#include "framework/document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "files/file_save.h"
#include "framework/archive.h"
#include "framework/edit_view.h"
#include "framework/frame_wnd.h"
#include "framework/ids.h"
#include "framework/prompts.h"
#include "framework/win_app.h"
#include "text/quote.h"

const CommandEntry<CDocument> CDocument::kCommandMap[] = {
    {ID_FILE_SAVE, &CDocument::OnFileSave},
    {ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs},
};

namespace {

// A new document is proposed as a plain-text file.
constexpr char kPlainTextSuffix[] = ".txt";

// Standard error is told too, as a command-line program tells it: the one place a
// start from a terminal or a script leaves a word of why the program ended.
void ReportFileError(const QString& what, const QString& path, const QString& reason) {
  const QByteArray program =
      QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  const QByteArray name = QFile::encodeName(path);
  std::fprintf(
      stderr, "%s: %s: %s (%s)\n", program.constData(),
      QuoteForMessage(std::string_view(name.constData(), static_cast<size_t>(name.size()))).c_str(),
      what.toLower().toUtf8().constData(), reason.toUtf8().constData());
  std::fflush(stderr);
  UserPrompts().reportError(QStringLiteral("%1 %2:\n%3").arg(what, path, reason));
}

}  // namespace

QString UntitledDocumentTitle() { return QObject::tr("Untitled"); }

// The views are not told: their text was not saved, only given up, and it stays
// as it was (undo may bring it back, still modified) until the new document's own
// text replaces it.
bool CDocument::OnNewDocument() {
  DeleteContents();
  pathName_.clear();
  modified_ = false;
  return true;
}

bool CDocument::OnOpenDocument(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ReportFileError(QObject::tr("Cannot open"), path, file.errorString());
    return false;
  }
  // Serialize reads as much of the file as it needs, through the archive.
  DeleteContents();
  CArchive archive(&file);
  Serialize(archive);
  if (archive.ReadFailed()) {
    ReportFileError(QObject::tr("Cannot read"), path, archive.ErrorString());
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

bool CDocument::OnSaveDocument(const QString& path) {
  // The path is looked at before Serialize runs, so that a file that may not be
  // written is reported before the document changes anything. The save itself is
  // the one every file of this program gets: a link followed only as the kernel
  // follows it, never through a link to nothing, the file's permissions, owner,
  // access control list and extended attributes kept, written in place where a new
  // file could not keep them or its second hard link.
  const QByteArray encoded = QFile::encodeName(path);
  const std::string name(encoded.constData(), static_cast<size_t>(encoded.size()));
  if (const int refused = WhyNotWritable(OpenInFolder(name)); refused != 0) {
    ReportFileError(QObject::tr("Cannot save"), path,
                    QString::fromLocal8Bit(FileErrorText(refused)));
    return false;
  }
  CArchive archive([&name](const std::string& bytes, QString& reason) {
    const int error = SaveFileAt(name, [&bytes](std::FILE* out) {
      return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    });
    if (error != 0) reason = QString::fromLocal8Bit(FileErrorText(error));
    return error == 0;
  });
  Serialize(archive);
  // Serialize may have closed the archive itself, to act on the text only once it
  // is in the file; then this gives that result. After a failure the old file is
  // as it was and the document keeps its modified flag; a save that Serialize gave
  // up (the user cancelled it) is no error.
  if (!archive.Close()) {
    if (!archive.IsAborted()) {
      ReportFileError(QObject::tr("Cannot save"), path, archive.ErrorString());
    }
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

void CDocument::Serialize(CArchive& /*archive*/) {}

bool CDocument::SaveModified() {
  if (!IsModified()) return true;
  switch (UserPrompts().askSaveChanges(title_)) {
    case SaveChangesAnswer::kSave:
      return DoFileSave();
    case SaveChangesAnswer::kDiscard:
      return true;
    case SaveChangesAnswer::kCancel:
      break;
  }
  return false;
}

bool CDocument::DoFileSave() { return DoSave(pathName_); }

bool CDocument::DoSave(const QString& path) {
  QString target = path;
  if (target.isEmpty()) {
    target = UserPrompts().askSaveFileName(ProposedFileName());
    if (target.isEmpty()) return false;
  } else if (!MayReplaceFileText(target)) {
    return false;
  }
  if (!OnSaveDocument(target)) return false;
  SetPathName(target);
  return true;
}

// Only a regular file is read to compare; anything else at path counts as other
// text. A file that is gone, or that holds exactly the bytes to be written, loses
// nothing.
bool CDocument::MayReplaceFileText(const QString& path) const {
  const CEditView* view = GetFirstView();
  const std::string* bytes = view ? view->UneditedText() : nullptr;
  if (bytes == nullptr) return true;
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return true;
  if (info.isFile() && info.size() == static_cast<qint64>(bytes->size())) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) &&
        file.read(static_cast<qint64>(bytes->size()) + 1) ==
            QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()))) {
      return true;
    }
  }
  return UserPrompts().askReplaceFileText(info.fileName());
}

QString CDocument::ProposedFileName() const {
  if (!pathName_.isEmpty()) return pathName_;
  return QDir::current().filePath(title_ + QString::fromLatin1(kPlainTextSuffix));
}

void CDocument::SetModifiedFlag(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  for (CEditView* view : views_) view->SetModify(modified);
}

void CDocument::SetPathName(const QString& path) {
  pathName_ = QFileInfo(path).absoluteFilePath();
  SetTitle(QFileInfo(path).fileName());
  if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(pathName_);
}

void CDocument::SetTitle(const QString& title) {
  title_ = title;
  UpdateFrameTitles();
}

void CDocument::UpdateFrameTitles() {
  for (CEditView* view : views_) {
    if (view->GetParentFrame()) view->GetParentFrame()->OnUpdateFrameTitle();
  }
}

void CDocument::AddView(CEditView* view) {
  if (view && std::find(views_.begin(), views_.end(), view) == views_.end()) {
    views_.push_back(view);
  }
}

void CDocument::RemoveView(CEditView* view) { std::erase(views_, view); }

CEditView* CDocument::GetFirstView() const { return views_.empty() ? nullptr : views_.front(); }

bool CDocument::OnCmdMsg(int command) {
  return DispatchCommand(this, kCommandMap, command) || CCmdTarget::OnCmdMsg(command);
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(QString()); }
