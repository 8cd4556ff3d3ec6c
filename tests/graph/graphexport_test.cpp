// SPDX-License-Identifier: GPL-3.0-or-later
// The graph window's context menu: its items in both languages, copying the
// picture, saving it as PNG or SVG and exporting the curve's data, on the
// offscreen platform with real files.
#include "calc/loopcalc.h"
#include "calc/numbers.h"
#include "ui/graph/vista.h"
#include "support/dialogfixture.h"
#include "ui/main/language.h"
#include "ui/graph/graphcontroller.h"
#include "ui/main/quadrixdlg.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using namespace quadrix;

namespace {

// A separator shows up as an empty text.
QStringList Texts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    return texts;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The points of the SVG's polylines with more than two points (the grid
// lines have two).
QList<int> PolylinePointCounts(const QByteArray &svg)
{
    // Collects the point count of each polyline in the order they appear.
    QList<int> counts;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("polyline")) {
            const QString points = xml.attributes().value(QStringLiteral("points")).toString().trimmed();
            // The points are trimmed first, so splitting on whitespace leaves no empty items to
            // count.
            const int n = static_cast<int>(points.split(QRegularExpression(QStringLiteral("\\s+"))).size());
            if (n > 2)
                counts << n;
        }
    }
    // An XML parse error returns {-1}, which never equals a list of real point counts.
    return xml.hasError() ? QList<int>{-1} : counts;
}

} // namespace

class GraphExportTest : public QObject, public test::DialogFixture {
    Q_OBJECT

private:
    // The folder is made again in init, so each test starts with an empty folder; the file counts
    // below rely on that.
    std::unique_ptr<QTemporaryDir> dir;

    QWidget *Window() const { return dlg->Graph().Window(); }
    QString Path(const char *name) const { return dir->filePath(QString::fromUtf8(name)); }

    // Fills the example, opens the graph and gives the window a known size, so its grab can be
    // compared with what is exported.
    void OpenExample(QSize size = QSize(640, 480))
    {
        FillExample();
        dlg->OnCommand(ID_VIEW_GRAPH);
        Window()->resize(size);
    }

    // Chooses the menu item at index as the user would, and lets the
    // command run.
    void Choose(int index)
    {
        // A fresh menu is built for each choice. Triggering the action runs its command, and
        // processEvents lets any work the command queued finish before the test checks.
        QMenu *menu = dlg->GraphControl()->MakeContextMenu(Window());
        menu->actions().at(index)->trigger();
        delete menu;
        QCoreApplication::processEvents();
    }

    // Queues the answer the fake file dialog gives next: the full path and its file name.
    void Answer(const QString &path) { platform.fileAnswers.push_back(FileChoice{path, QFileInfo(path).fileName()}); }

private Q_SLOTS:
    void init()
    {
        Make();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    void cleanup() { End(); }

    void menuSpeaksTheFacesLanguage()
    {
        OpenExample();
        std::unique_ptr<QMenu> it(dlg->GraphControl()->MakeContextMenu(Window()));
        // Italian comes first. The empty entry is the separator before "Curva raffinata".
        QCOMPARE(Texts(it.get()), (QStringList{QStringLiteral("Copia immagine"), QStringLiteral("Salva immagine..."),
                                               QStringLiteral("Esporta dati..."), QString(),
                                               QStringLiteral("Curva raffinata")}));
        // After switching to English, a newly built menu has the English texts.
        dlg->OnCommand(ID_LANG_ENGLISH);
        std::unique_ptr<QMenu> en(dlg->GraphControl()->MakeContextMenu(Window()));
        QCOMPARE(Texts(en.get()), (QStringList{QStringLiteral("Copy picture"), QStringLiteral("Save picture..."),
                                               QStringLiteral("Export data..."), QString(),
                                               QStringLiteral("Refined curve")}));
        QVERIFY(platform.messages.empty());
    }

    void rightButtonOpensTheMenuAtThePointer()
    {
        OpenExample();
        QWidget *w = Window();
        const QPoint at(200, 150);
        // The event carries both the widget position and the matching screen position.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &event);
        // The menu opened by the right button is a child named "graphMenu". Once it is hidden and
        // deferred deletes are processed, it is gone.
        QMenu *menu = w->findChild<QMenu *>(QStringLiteral("graphMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().size(), 5); // three commands, a separator, the refined curve
        menu->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w->findChild<QMenu *>(QStringLiteral("graphMenu")));
    }

    void copyPutsTheWindowsPictureOnTheClipboard()
    {
        OpenExample();
        Choose(0);
        const QImage grab = Window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The clipboard picture has the window's size, 640 x 480.
        QCOMPARE(platform.clipboardImage.size(), QSize(640, 480));
        QCOMPARE(platform.clipboardImage.convertToFormat(QImage::Format_RGB32), grab);
        QVERIFY(platform.messages.empty());
    }

    void savePictureWritesPngOrSvgByTheFilesType()
    {
        OpenExample();
        Answer(Path("graph.png"));
        Choose(1);
        // Saving asks once, with a save dialog that confirms overwriting and offers SVG in its
        // filter.
        QCOMPARE(platform.fileDialogs.size(), size_t(1));
        QVERIFY(platform.fileDialogs[0].save);
        QVERIFY(platform.fileDialogs[0].confirmOverwrite);
        QVERIFY(platform.fileDialogs[0].filter.contains(QStringLiteral("*.svg")));
        QImage png;
        QVERIFY(png.load(Path("graph.png"), "PNG"));
        QCOMPARE(png.convertToFormat(QImage::Format_RGB32),
                 Window()->grab().toImage().convertToFormat(QImage::Format_RGB32));

        // The upper-case ".SVG" still produces an SVG, so the extension is matched without regard
        // to case.
        Answer(Path("graph.SVG"));
        Choose(1);
        const QByteArray svg = ReadAll(Path("graph.SVG"));
        QVERIFY(svg.startsWith("<?xml"));
        QCOMPARE(PolylinePointCounts(svg), QList<int>{101});
        // The axis title is written as text in the SVG.
        QVERIFY(svg.contains("C [pF]"));

        // Cancelled: nothing written, nothing said.
        platform.fileAnswers.push_back(FileChoice{});
        Choose(1);
        // Only graph.png and graph.SVG are in the folder.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files).size(), 2);
        QVERIFY(platform.messages.empty());
    }

    void aFailedSaveSaysSoAndKeepsThePreviousFile()
    {
        OpenExample();
        // A folder where the file should be, a missing folder, and a file
        // that a previous save wrote and a failed one must leave alone.
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("taken.png")));
        Answer(Path("taken.png"));
        Choose(1);
        Answer(Path("missing/graph.csv"));
        // Index 2 is "Export data...", aimed at a folder that does not exist.
        Choose(2);
        QCOMPARE(platform.messages.size(), size_t(2));
        QVERIFY(platform.messages[0].text.contains(Path("taken.png")));
        QVERIFY(platform.messages[1].text.contains(Path("missing/graph.csv")));
        QVERIFY(QFileInfo(Path("taken.png")).isDir());
        QVERIFY(!QFileInfo::exists(Path("missing")));
        // No file is left behind, hidden files included.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
        platform.messages.clear(); // both were expected
    }

    void exportDataWritesTheCurvesCsv()
    {
        OpenExample();
        Answer(Path("curve.csv"));
        Choose(2);
        QVERIFY(platform.messages.empty());
        const QList<QByteArray> lines = ReadAll(Path("curve.csv")).split('\n');
        QCOMPARE(lines.size(), 103); // 102 lines and the empty rest after the last
        QCOMPARE(lines[0], QByteArray("capacitance [pF],frequency [kHz],Q"));
        // The first row is at the lowest capacitance, and its frequency equals the computed
        // maximum frequency text.
        QCOMPARE(lines[1].split(',').value(1).toStdString(), dlg->Form().GetText(IDC_FMAX));
        // The last row is at the form's maximum capacitance of 360 pF.
        QCOMPARE(lines[101].split(',').value(0), QByteArray("360.000"));
        // The export dialog's default extension is "csv".
        QCOMPARE(platform.fileDialogs.back().defaultExtension, QStringLiteral("csv"));
    }
};

QTEST_MAIN(GraphExportTest)
#include "graphexport_test.moc"
