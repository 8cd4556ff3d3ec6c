// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog's report commands: Open and Save.
//
// The file's bytes are handled by report/: Windows-1252 and CRLF at the
// file's edge, the reader of the six input values, the atomic save. Here the
// commands ask for the file, run those and tell the user what became of it.
#include "ui/main/quadrixdlg.h"

#include "report/reportfile.h"
#include "report/reportreader.h"
#include "report/reportwriter.h"
#include "ui/platform/platform.h"
#include "ui/platform/savetold.h"

namespace quadrix {

void CQuadrixDlg::OnFileOpen()
{
    FileDialogOptions options;
    options.save = false;
    options.filter = QStringLiteral("TXT Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    options.defaultExtension = QStringLiteral("txt");
    options.mustExist = true;
    const std::optional<FileChoice> choice = m_platform.ChooseFile(this, options);
    if (!choice)
        return;
    m_bFileCommandAbandoned = false;
    LoadReport(choice->fullPath);
    if (m_bFileCommandAbandoned)
        return;
    m_strCurrentFile = choice->fileName;
    SetCaption();
}

void CQuadrixDlg::OnFileSaveAs()
{
    const std::optional<FileChoice> choice = m_platform.ChooseFile(
        this, SaveDialog(QStringLiteral("Text file (*.txt)|*.txt|All files (*.*)|*.*||"), QStringLiteral(".TXT"),
                         QStringLiteral("Quadrix")));
    if (!choice)
        return;
    // The report names the file it is written to.
    const QString previous = m_strCurrentFile;
    m_strCurrentFile = choice->fileName;
    m_bFileCommandAbandoned = false;
    SaveReport(choice->fullPath);
    if (m_bFileCommandAbandoned) {
        m_strCurrentFile = previous;
        return;
    }
    SetCaption();
}

std::string CQuadrixDlg::BuildReport() const
{
    return quadrix::BuildReport(m_form, FaceLanguage(), m_strCurrentFile.toStdString());
}

void CQuadrixDlg::LoadReport(const QString &path)
{
    m_fillUndo.Remember(m_form);
    ResetForm(m_form);
    // Nothing on screen was computed from the values about to be read.
    m_face.Reset();
    RefreshGraph();
    const ReadResult result = ReadReportFile(SystemPath(path), m_form);
    if (result.outcome == ReadResult::Outcome::Loaded)
        return;
    const QString text = QString::fromStdString(ReaderMessage(result, path.toStdString()));
    if (result.outcome == ReadResult::Outcome::ReadFailed) {
        m_bFileCommandAbandoned = true;
        m_platform.MessageBox(this, text, MessageIcon::Stop);
        return;
    }
    m_platform.MessageBox(this, text, MessageIcon::Warning);
}

void CQuadrixDlg::SaveReport(const QString &path)
{
    const SaveResult result = SaveTellingFailure(m_platform, this, path, ToFileBytes(BuildReport()));
    if (result.ok())
        m_platform.MessageBox(this, QStringLiteral("Salvato in\n\n") + path, MessageIcon::Information);
    else if (result.stage == SaveResult::Stage::Write)
        m_bFileCommandAbandoned = true;
}

} // namespace quadrix
