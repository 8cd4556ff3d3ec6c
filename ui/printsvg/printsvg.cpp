// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printsvg/printsvg.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPluginLoader>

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

const char kPrintSvgBuild[] = QUADRIX_PRINTSVG_BUILD;

const PrintSvgFunctions *LoadPrintSvgModule(const QString &path, QString *error)
{
    // Never unloaded: what the module made (a print device) may outlive any
    // owner of the library. Held to the end of the run (never destroyed, so
    // nothing runs at exit), where leak checkers find it.
    static auto *const kept = new std::vector<QPluginLoader *>;
    auto *loader = new QPluginLoader(path);
    const PrintSvgFunctions *functions = nullptr;
    QString why;
    // The metadata is read from the file without loading it: a module of
    // another build never runs any of its code here.
    const QJsonObject meta = loader->metaData();
    if (meta.isEmpty()) {
        why = QStringLiteral("%1: %2").arg(path, loader->errorString());
    } else if (meta.value(QLatin1String("IID")).toString() != QLatin1String(QUADRIX_PRINTSVG_IID)) {
        why = QStringLiteral("%1: not the printing and SVG module").arg(path);
    } else if (const QString build =
                   meta.value(QLatin1String("MetaData")).toObject().value(QLatin1String("build")).toString();
               build != QLatin1String(kPrintSvgBuild)) {
        why = QStringLiteral("%1: made by another build of the program (%2, not %3)")
                  .arg(path, build, QLatin1String(kPrintSvgBuild));
    } else if (QObject *instance = loader->instance(); !instance) {
        why = QStringLiteral("%1: %2").arg(path, loader->errorString());
    } else if (const auto *plugin = qobject_cast<PrintSvgPlugin *>(instance); !plugin || !plugin->Functions()) {
        why = QStringLiteral("%1: not the printing and SVG module").arg(path);
    } else {
        functions = plugin->Functions();
    }
    if (!functions) {
        delete loader; // does not unload: QPluginLoader unloads only when asked
        if (error)
            *error = why;
        return nullptr;
    }
    kept->push_back(loader);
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
