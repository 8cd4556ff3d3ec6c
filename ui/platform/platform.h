// SPDX-License-Identifier: GPL-3.0-or-later
// Everything modal or outside the program goes through this interface:
// message boxes, file and print dialogs, the desktop's "open", the clipboard
// and starting other programs. The real one shows Qt dialogs; tests inject a
// scripted one, so every command's flow runs without a person clicking.
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QDialog;
class QImage;
class QWidget;

namespace quadrix {

class PrintDevice;

enum class MessageIcon { Warning, Information, Stop };

struct FileDialogOptions {
    bool save = false;         // a save dialog, else an open dialog
    QString filter;            // as "Text (*.txt)|*.txt|All (*.*)|*.*||"
    QString defaultExtension;  // appended to a name typed without one
    QString proposedName;      // the name offered at first (save)
    bool mustExist = false;    // open: the chosen file must exist
    bool confirmOverwrite = false; // save: ask before replacing a file
};

// A save dialog that asks before replacing a file.
inline FileDialogOptions SaveDialog(QString filter, QString defaultExtension, QString proposedName)
{
    FileDialogOptions options;
    options.save = true;
    options.filter = std::move(filter);
    options.defaultExtension = std::move(defaultExtension);
    options.proposedName = std::move(proposedName);
    options.confirmOverwrite = true;
    return options;
}

struct FileChoice {
    QString fullPath; // the whole path of the chosen file
    QString fileName; // its name and extension, without the folder
};

class Platform {
public:
    virtual ~Platform() = default;

    // A modal box with an OK button, owned by owner, captioned with the
    // application's name. The text is always shown as plain text.
    virtual void MessageBox(QWidget *owner, const QString &text, MessageIcon icon) = 0;

    // A file dialog; nothing when the user cancels.
    virtual std::optional<FileChoice> ChooseFile(QWidget *owner, const FileDialogOptions &options) = 0;

    // Asks the desktop to open a document or address; false when it could not.
    virtual bool ShellOpen(const QString &target) = 0;

    // Puts plain text on the clipboard; false when that failed.
    virtual bool SetClipboardText(const QString &text) = 0;

    // Puts a picture on the clipboard; false when that failed.
    virtual bool SetClipboardImage(const QImage &image) = 0;

    // Starts a program as a separate process; false when it could not start.
    virtual bool StartProgram(const QString &program) = 0;

    // Runs a dialog of the program modally (the about box) and returns its
    // result.
    virtual int RunModal(QDialog &dialog) = 0;

    // The full path of the running program's file.
    virtual QString ProgramFilePath() = 0;

    // ---- printing ----
    // The print dialog (no page range, no selection, copies left to the
    // printer; printing to a PDF file offered): the chosen printer, or
    // nullptr when the user cancels.
    virtual std::unique_ptr<PrintDevice> SelectPrinter(QWidget *owner) = 0;
};

// The platform of the running program: real dialogs and the real desktop.
std::unique_ptr<Platform> MakeQtPlatform();

} // namespace quadrix
