// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printsvg/printsvg.h"

#include <QCoreApplication>
#include <QLibrary>

#include <vector>

namespace quadrix {

namespace {

struct Loaded {
    const PrintSvgFunctions *functions = nullptr;
    bool tried = false;
    QString error;
};

Loaded &TheFunctions()
{
    static Loaded loaded;
    return loaded;
}

} // namespace

void UsePrintSvg(const PrintSvgFunctions *functions)
{
    Loaded &loaded = TheFunctions();
    loaded.functions = functions;
    loaded.tried = functions != nullptr;
    loaded.error.clear();
}

const PrintSvgFunctions *LoadPrintSvgModule(const QString &path, QString *error)
{
    // Never unloaded: what the module made (a print device) may outlive any
    // owner of the library. Held to the end of the run (never destroyed, so
    // nothing runs at exit), where leak checkers find it.
    static auto *const kept = new std::vector<QLibrary *>;
    auto *library = new QLibrary(path);
    using Entry = const PrintSvgFunctions *(*)();
    const PrintSvgFunctions *functions = nullptr;
    QString why;
    if (!library->load()) {
        why = library->errorString();
    } else if (const auto entry = reinterpret_cast<Entry>(library->resolve("quadrix_print_svg_functions")); !entry) {
        why = QStringLiteral("%1: no quadrix_print_svg_functions").arg(path);
    } else if (const PrintSvgFunctions *offered = entry();
               !offered || offered->size != sizeof(PrintSvgFunctions) ||
               qstrcmp(offered->version, kPrintSvgVersion) != 0) {
        why = QStringLiteral("%1: made by another build of the program").arg(path);
    } else {
        functions = offered;
    }
    if (!functions) {
        library->unload();
        delete library;
        if (error)
            *error = why;
        return nullptr;
    }
    kept->push_back(library);
    return functions;
}

QString PrintSvgModulePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/modules/" QUADRIX_PRINTSVG_MODULE_NAME);
}

const PrintSvgFunctions *PrintSvg(QString *error)
{
    Loaded &loaded = TheFunctions();
    if (!loaded.tried) {
        loaded.tried = true;
        loaded.functions = LoadPrintSvgModule(PrintSvgModulePath(), &loaded.error);
    }
    if (!loaded.functions && error)
        *error = loaded.error;
    return loaded.functions;
}

} // namespace quadrix
