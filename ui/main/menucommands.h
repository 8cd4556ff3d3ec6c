// SPDX-License-Identifier: GPL-3.0-or-later
// The rules behind the calculator and help commands, apart from any window.
#pragma once

#include <QString>
#include <QStringList>

namespace quadrix {

// The help file of a program file: its full path with the extension (from
// the last dot of the file name) replaced by ".HLP", or ".HLP" appended when
// the file name has no dot. Dots in folder names do not count.
QString HelpFilePath(const QString &programFile);

// The desktop calculators tried for "CALC.EXE", in order.
const QStringList &CalculatorPrograms();

// Where a program that the shell is asked to start lies on the search path:
// "CALC.EXE" (in any case) stands for the first calculator of
// CalculatorPrograms() found in searchDirs; any other name is looked up as it
// is. Empty when nothing is found.
QString FindProgram(const QString &request, const QStringList &searchDirs);

// The folders of the PATH variable.
QStringList SearchPath();

} // namespace quadrix
