// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted platform for dialog tests: records every message box and answers
// file dialogs, desktop requests and the clipboard from what the test queued.
// A modal box that the test did not expect fails the test when checked.
#pragma once

#include "ui/platform/platform.h"
#include "report/printdevice.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace quadrix::test {

struct ShownMessage {
    QString text;
    MessageIcon icon;
};

class FakePlatform final : public Platform {
public:
    void MessageBox(QWidget *, const QString &text, MessageIcon icon) override
    {
        messages.push_back({text, icon});
    }

    std::optional<FileChoice> ChooseFile(QWidget *, const FileDialogOptions &options) override
    {
        fileDialogs.push_back(options);
        if (fileAnswers.empty())
            return std::nullopt;
        const FileChoice answer = fileAnswers.front();
        fileAnswers.pop_front();
        if (answer.fullPath.isEmpty())
            return std::nullopt;
        return answer;
    }

    bool ShellOpen(const QString &target) override
    {
        opened << target;
        return shellOpenSucceeds;
    }

    bool SetClipboardText(const QString &text) override
    {
        clipboard = text;
        return clipboardSucceeds;
    }

    bool SetClipboardImage(const QImage &image) override
    {
        clipboardImage = image;
        return clipboardSucceeds;
    }

    bool StartProgram(const QString &program) override
    {
        started << program;
        return startSucceeds;
    }

    int RunModal(QDialog &dialog) override
    {
        ++modalRuns;
        if (onModal)
            onModal(dialog);
        return modalResult;
    }

    QString ProgramFilePath() override { return programFilePath; }

    std::vector<ShownMessage> messages;
    int modalRuns = 0;
    int modalResult = 0;
    std::function<void(QDialog &)> onModal; // sees the dialog while it would run
    QString programFilePath = QStringLiteral("/opt/quadrix/quadrix");
    std::vector<FileDialogOptions> fileDialogs;
    std::deque<FileChoice> fileAnswers; // an empty path: the user cancels
    QStringList opened;
    QStringList started;
    QString clipboard;
    QImage clipboardImage;
    bool shellOpenSucceeds = true;
    bool clipboardSucceeds = true;
    bool startSucceeds = true;

    // ---- printing ----
    std::unique_ptr<PrintDevice> SelectPrinter(QWidget *) override
    {
        ++printDialogs;
        return choosePrinter ? choosePrinter() : nullptr;
    }

    int printDialogs = 0;
    // The printer the user picks; unset or returning nullptr: the user cancels.
    std::function<std::unique_ptr<PrintDevice>()> choosePrinter;
};

} // namespace quadrix::test
