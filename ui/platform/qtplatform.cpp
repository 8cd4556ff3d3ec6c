// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/platform.h"

#include "report/printdevice.h"
#include "ui/printsvg/printsvg.h"

#include <QClipboard>
#include <QImage>
#include <QCoreApplication>
#include <QDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <utility>

namespace quadrix {

namespace {

// "Text (*.txt)|*.txt|All (*.*)|*.*||" becomes Qt's "Text (*.txt);;All (*.*)"
// with the patterns taken from the second entry of each pair.
QString QtFilter(const QString &filter)
{
    // With "Text (*.txt)|*.txt|All (*.*)|*.*||" the parts are a label, a pattern, a label, a
    // pattern and two empty strings.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // The loop steps over label and pattern pairs, and a trailing label with no pattern is
    // dropped. In the example, i runs 0, 2 and 4, and at 4 the empty label ends the list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString pattern = parts[i + 1];
        // Qt separates the patterns of one filter with spaces, so "*.jpg;*.jpeg" becomes "*.jpg
        // *.jpeg".
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString label = parts[i];
        // The label's own bracketed part is cut and rebuilt from the pattern, so the dialog shows
        // the patterns it actually applies.
        const int paren = label.indexOf(QLatin1Char('('));
        if (paren >= 0)
            label = label.left(paren).trimmed();
        entries << label + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

class QtPlatform final : public Platform {
public:
    void MessageBox(QWidget *owner, const QString &text, MessageIcon icon) override
    {
        QMessageBox box(owner);
        box.setWindowTitle(QCoreApplication::applicationName());
        // Plain text keeps any markup-like characters in the message from being interpreted.
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        switch (icon) {
        case MessageIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        // Stop has no Qt icon of its own and maps to the critical icon.
        case MessageIcon::Stop:
            box.setIcon(QMessageBox::Critical);
            break;
        }
        box.exec();
    }

    std::optional<FileChoice> ChooseFile(QWidget *owner, const FileDialogOptions &options) override
    {
        QFileDialog dialog(owner);
        dialog.setAcceptMode(options.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(options.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setNameFilter(QtFilter(options.filter));
        // setDefaultSuffix takes the extension without its dot, so ".nec" becomes "nec".
        QString suffix = options.defaultExtension;
        while (suffix.startsWith(QLatin1Char('.')))
            suffix.remove(0, 1);
        dialog.setDefaultSuffix(suffix.toLower());
        // A file type chosen in the dialog gives a name typed without an
        // extension that type's extension ("Image SVG (*.svg)" -> .svg).
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, suffix](const QString &filter) {
            // Only a filter that ends with a single "(*.ext)" matches. "All (*.*)" or "Text (*.txt
            // *.log)" falls back to the default extension.
            static const QRegularExpression single(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)\\)$"));
            const QRegularExpressionMatch match = single.match(filter);
            dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1).toLower() : suffix.toLower());
        });
        // Qt asks before overwriting unless told not to, so the option is set only when no
        // confirmation is wanted.
        if (!options.confirmOverwrite)
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!options.proposedName.isEmpty())
            dialog.selectFile(options.proposedName);
        // A cancelled dialog, or an accepted one with nothing selected, gives no choice.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString path = dialog.selectedFiles().constFirst();
        return FileChoice{path, QFileInfo(path).fileName()};
    }

    bool ShellOpen(const QString &target) override
    {
        // fromUserInput turns a local path into a file URL and a bare host name into a web URL. An
        // invalid result fails without involving the desktop.
        const QUrl url = QUrl::fromUserInput(target);
        return url.isValid() && QDesktopServices::openUrl(url);
    }

    bool SetClipboardText(const QString &text) override
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return false;
        clipboard->setText(text);
        return true;
    }

    bool SetClipboardImage(const QImage &image) override
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        // A null image is refused rather than put on the clipboard.
        if (!clipboard || image.isNull())
            return false;
        clipboard->setImage(image);
        return true;
    }

    // The program is started with no arguments and detached, so it keeps running after this one
    // exits.
    bool StartProgram(const QString &program) override { return QProcess::startDetached(program, {}); }

    int RunModal(QDialog &dialog) override { return dialog.exec(); }

    QString ProgramFilePath() override { return QCoreApplication::applicationFilePath(); }

    // ---- printing ----
    std::unique_ptr<PrintDevice> SelectPrinter(QWidget *owner) override
    {
        QString error;
        // The module is loaded on the first call only. A failed load is reported here, and the
        // caller gets nullptr, just as when the user cancels.
        const PrintSvgFunctions *functions = PrintSvg(&error);
        if (!functions) {
            MessageBox(owner, QStringLiteral("Stampa non disponibile:\n\n") + error, MessageIcon::Warning);
            return nullptr;
        }
        return functions->selectPrinter(owner);
    }
};

} // namespace

std::unique_ptr<Platform> MakeQtPlatform() { return std::make_unique<QtPlatform>(); }

} // namespace quadrix
