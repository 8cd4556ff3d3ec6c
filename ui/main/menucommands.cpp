// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/menucommands.h"

#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

#include <algorithm>

namespace quadrix {

QString HelpFilePath(const QString &programFile)
{
    // Both separators count, so Windows-style paths split as well; lastIndexOf gives -1 for a
    // missing one.
    const qsizetype slash = std::max(programFile.lastIndexOf(QLatin1Char('/')),
                                     programFile.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = programFile.lastIndexOf(QLatin1Char('.'));
    // A dot counts only after the last separator: "/a.b/prog" has its dot at 2, before the slash
    // at 4, so it becomes "/a.b/prog.HLP". "prog" (dot -1, slash -1) likewise gains ".HLP".
    const QString stem = dot > slash ? programFile.left(dot) : programFile;
    return stem + QStringLiteral(".HLP");
}

const QStringList &CalculatorPrograms()
{
    // The function-local static is built once, on the first call.
    static const QStringList programs = {
        QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),      QStringLiteral("qalculate-qt"),
        QStringLiteral("qalculate-gtk"),    QStringLiteral("galculator"), QStringLiteral("mate-calc"),
        QStringLiteral("speedcrunch"),      QStringLiteral("xcalc"),
    };
    return programs;
}

QString FindProgram(const QString &request, const QStringList &searchDirs)
{
    // With no folders Qt would search the whole PATH: an empty path finds
    // nothing instead.
    if (searchDirs.isEmpty() || request.isEmpty())
        return {};
    if (request.compare(QStringLiteral("CALC.EXE"), Qt::CaseInsensitive) != 0)
        return QStandardPaths::findExecutable(request, searchDirs);
    // The first calculator in list order that exists in any folder wins, not the first folder that
    // holds any calculator.
    for (const QString &name : CalculatorPrograms()) {
        const QString found = QStandardPaths::findExecutable(name, searchDirs);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QStringList SearchPath()
{
    // SkipEmptyParts drops empty entries such as the middle of "a::b". An unset PATH gives an
    // empty list, which FindProgram treats as finding nothing.
    return qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
}

} // namespace quadrix
