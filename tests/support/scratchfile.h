// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a small file for a test, optionally executable.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace quadrix::test {

inline bool MakeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

} // namespace quadrix::test
