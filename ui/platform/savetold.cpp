// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/savetold.h"

#include "report/fileerror.h"
#include "ui/platform/platform.h"

#include <QFile>

namespace quadrix {

// encodeName gives the path in the local 8-bit file-name encoding, which the byte-level file
// writer opens.
std::string SystemPath(const QString &path) { return QFile::encodeName(path).toStdString(); }

SaveResult SaveTellingFailure(Platform &platform, QWidget *owner, const QString &path, std::string_view bytes)
{
    const SaveResult result = SaveReportFile(SystemPath(path), bytes);
    if (!result.ok())
        platform.MessageBox(owner, QString::fromStdString(FileErrorText(result.cause, path.toStdString())),
                            result.stage == SaveResult::Stage::Open ? MessageIcon::Warning : MessageIcon::Stop);
    // The result is returned on failure too, so the caller can stop its own steps.
    return result;
}

} // namespace quadrix
