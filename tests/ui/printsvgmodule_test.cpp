// SPDX-License-Identifier: GPL-3.0-or-later
// The module of printing and SVG pictures as the window program uses it: the
// program itself needs neither Qt Print Support nor Qt Svg, the module built
// beside it gives the very SVG pictures of the functions linked in, and a
// missing module, a library that is no module, or a module of another build
// is refused with its reason; the last one without being loaded at all.
#include "exampleform.h"
#include "graph/graphpicture.h"
#include "ui/printsvg/printsvg.h"
#include "ui/printsvg/printsvgimpl.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace quadrix;

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the file is mapped into this process.
bool Mapped(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFile::encodeName(path));
}

} // namespace

class PrintSvgModuleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void programLoadsNeitherLibraryAtStart()
    {
        const QByteArray program = ReadAll(QStringLiteral(QUADRIX_PROGRAM));
        QVERIFY(!program.isEmpty());
        QVERIFY(program.contains("libQt6Widgets.so"));
        QVERIFY2(!program.contains("libQt6PrintSupport.so"), "the program is linked with Qt Print Support");
        QVERIFY2(!program.contains("libQt6Svg.so"), "the program is linked with Qt Svg");
        const QByteArray module = ReadAll(QStringLiteral(QUADRIX_PRINTSVG_MODULE));
        QVERIFY(module.contains("libQt6PrintSupport.so"));
        QVERIFY(module.contains("libQt6Svg.so"));
    }

    void moduleDrawsTheSvgPictureOfTheLinkedFunctions()
    {
        QString error;
        const PrintSvgFunctions *module = LoadPrintSvgModule(QStringLiteral(QUADRIX_PRINTSVG_MODULE), &error);
        QVERIFY2(module, qPrintable(error));
        QVERIFY(module != &PrintSvgImplementation());
        const MemoryLoopForm form = test::ExampleForm();
        const QSize size(640, 480);
        QImage device(size, QImage::Format_RGB32);
        const GraphLayout layout = FitGraphLayout(form, size, &device);
        const QByteArray svg = module->renderGraphSvg(form, layout, size, {});
        QVERIFY(svg.startsWith("<?xml"));
        QCOMPARE(svg, PrintSvgImplementation().renderGraphSvg(form, layout, size, {}));
    }

    void missingOrForeignModuleIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::addRow("missing") << QStringLiteral("/nonexistent/libquadrix-printsvg.so")
                                 << QStringLiteral("libquadrix-printsvg.so");
        QTest::addRow("not a plugin") << QStringLiteral(QUADRIX_OTHER_LIBRARY) << QStringLiteral("plugin");
        QTest::addRow("another build") << QStringLiteral(QUADRIX_FOREIGN_MODULE)
                                       << QStringLiteral("made by another build of the program");
    }

    void missingOrForeignModuleIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!LoadPrintSvgModule(path, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY2(!Mapped(QStringLiteral(QUADRIX_FOREIGN_MODULE)), "the module of another build was loaded");
    }

    void programLooksBesideItsOwnFile()
    {
        // modules/ beside the program file, where a test program has no
        // module.
        QString error;
        UsePrintSvg(nullptr);
        QVERIFY(!PrintSvg(&error));
        QVERIFY2(!error.isEmpty(), qPrintable(error));
        UsePrintSvg(&PrintSvgImplementation());
        QCOMPARE(PrintSvg(), &PrintSvgImplementation());
    }
};

QTEST_MAIN(PrintSvgModuleTest)

#include "printsvgmodule_test.moc"
