// SPDX-License-Identifier: GPL-3.0-or-later
// quadrix-cli --graph, --size and --curve-csv, run as the real program with
// no display: the PNG is the graph window's picture pixel for pixel, the SVG
// parses and holds the curve's 101 points, the CSV holds the curve's rows.
#include "calc/loopcalc.h"
#include "calc/numbers.h"
#include "exampleform.h"
#include "graph/curvedata.h"
#include "support/fakeplatform.h"
#include "ui/main/language.h"
#include "ui/main/quadrixdlg.h"
#include "ui/refined/refinedcontroller.h"
#include "ui/refined/refinedrunner.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace quadrix;

namespace {

// The example loop as command-line options; each test appends its output options. The cmax of 360
// and cmin of 10 are the capacitance range that the CSV check below steps through.
const QStringList kExample = {QStringLiteral("--turns"), QStringLiteral("7"),   QStringLiteral("--edge"),
                              QStringLiteral("76"),      QStringLiteral("--spacing"), QStringLiteral("5"),
                              QStringLiteral("--wire"),  QStringLiteral("0.5"), QStringLiteral("--cmax"),
                              QStringLiteral("360"),     QStringLiteral("--cmin"), QStringLiteral("10")};

// A status of -1 stays when the program does not finish in time or does not exit normally.
struct Run {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The real program, with no display to reach.
Run Cli(const QStringList &args)
{
    QProcess process;
    // The display variables and the platform choice are removed so the program has no window
    // system to reach and must draw without one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    // QUADRIX_CLI is a macro holding the path of the program under test.
    process.start(QStringLiteral(QUADRIX_CLI), args);
    Run run;
    // If the program has not finished after 60 seconds, the run comes back with status -1 and
    // empty outputs.
    if (!process.waitForFinished(60000))
        return run;
    // A crash counts as -1 instead of whatever exit code Qt reports for it.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The example filled as a right click does, computed, and its graph open.
void ShowExampleGraph(CQuadrixDlg &dlg)
{
    // The order matters: the right click fills the example, inductance and the two frequencies are
    // computed from it, and only then is the graph opened.
    dlg.OnRButtonDown();
    dlg.OnCalcInductance();
    dlg.OnCalcFmin();
    dlg.OnCalcFmax();
    dlg.OnCommand(ID_VIEW_GRAPH);
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be read gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class GraphCliTest : public QObject {
    Q_OBJECT

private:
    // One temporary folder is shared by every test in the class and is removed with the test
    // object.
    QTemporaryDir dir;
    QString Path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void pngIsTheWindowsPicturePixelForPixel()
    {
        const Run run = Cli(kExample + QStringList{QStringLiteral("--graph"), Path("example.png")});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.isEmpty()); // no report on standard output then
        QImage png;
        QVERIFY(png.load(Path("example.png"), "PNG"));
        // Without --size the picture is 640 x 480.
        QCOMPARE(png.size(), QSize(640, 480));

        test::FakePlatform platform;
        CQuadrixDlg dlg(platform);
        ShowExampleGraph(dlg);
        QWidget *w = dlg.Graph().Window();
        // The window is given the PNG's size so the two pictures can be compared pixel for pixel.
        w->resize(640, 480);
        QCOMPARE(w->size(), QSize(640, 480));
        const QImage grab = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Both images are converted to RGB32, so only their pixels are compared and not their
        // storage formats.
        QCOMPARE(png.convertToFormat(QImage::Format_RGB32), grab);

        // The same from a report file read back and computed.
        QCOMPARE(Cli(kExample + QStringList{QStringLiteral("-o"), Path("loop.txt")}).status, 0);
        // The report written with -o is opened again and computed, and the result must be byte for
        // byte the PNG made from the options.
        const Run reopened = Cli({QStringLiteral("--open"), Path("loop.txt"), QStringLiteral("--calc"),
                                  QStringLiteral("--graph"), Path("reopened.png")});
        QCOMPARE(reopened.status, 0);
        QCOMPARE(ReadAll(Path("reopened.png")), ReadAll(Path("example.png")));
    }

    // --refined-curve: the window's picture with "Curva raffinata" on.
    void refinedCurvePngIsTheWindowsPictureWithTheCurveOn()
    {
        const Run run =
            Cli(kExample + QStringList{QStringLiteral("--graph"), Path("refined.png"), QStringLiteral("--refined-curve")});
        QCOMPARE(run.status, 0);
        QImage png;
        QVERIFY(png.load(Path("refined.png"), "PNG"));

        test::FakePlatform platform;
        CQuadrixDlg dlg(platform);
        ShowExampleGraph(dlg);
        // Turning the refined curve on starts a runner. The grab has to wait until the runner is
        // no longer busy, for up to 20 seconds, or it would catch the plain picture.
        dlg.RefinedControl()->SetCurve(true);
        QVERIFY(dlg.RefinedControl()->Runner());
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.RefinedControl()->Runner()->Busy(), 20000);
        QWidget *w = dlg.Graph().Window();
        w->resize(640, 480);
        const QImage grab = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(png.convertToFormat(QImage::Format_RGB32), grab);
        // And it is not the plain picture.
        dlg.RefinedControl()->SetCurve(false);
        // With the curve off the window's picture differs, which shows the refined curve really is
        // visible in the PNG.
        QVERIFY(png.convertToFormat(QImage::Format_RGB32) != w->grab().toImage().convertToFormat(QImage::Format_RGB32));

        // A loop the model does not take: no picture, and the reason.
        QStringList touching = kExample;
        // With a 5 wire on a spacing of 5 the turns touch. The program must exit with status 1,
        // say why on standard error and write no file.
        touching[touching.indexOf(QStringLiteral("--wire")) + 1] = QStringLiteral("5");
        const Run refused =
            Cli(touching + QStringList{QStringLiteral("--graph"), Path("touching.png"), QStringLiteral("--refined-curve")});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains("The turns touch"), refused.err.constData());
        QVERIFY(!QFileInfo::exists(Path("touching.png")));
    }

    void svgParsesAndHoldsTheCurvesPoints()
    {
        const Run run = Cli(kExample + QStringList{QStringLiteral("--graph"), Path("example.svg"),
                                                   QStringLiteral("--size"), QStringLiteral("800x600")});
        QCOMPARE(run.status, 0);
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        // A missing xmllint fails the test instead of skipping it.
        if (xmllint.isEmpty())
            QFAIL("xmllint (libxml2-utils) is missing");
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), Path("example.svg")});
        QVERIFY(lint.waitForFinished(30000));
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());

        QXmlStreamReader xml(ReadAll(Path("example.svg")));
        QList<int> curves;
        QString viewBox;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QStringLiteral("svg")) {
                viewBox = xml.attributes().value(QStringLiteral("viewBox")).toString();
            }
            if (xml.name() == QStringLiteral("polyline")) {
                const QStringList points = xml.attributes()
                                               .value(QStringLiteral("points"))
                                               .toString()
                                               .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
                // Polylines with two points are grid lines; the curve is the only one with more
                // points, and it must have 101.
                if (points.size() > 2)
                    curves << static_cast<int>(points.size());
            }
        }
        QVERIFY(!xml.hasError());
        QCOMPARE(curves, QList<int>{101});
        // With --size 800x600 the SVG's view box matches the requested size.
        QCOMPARE(viewBox, QStringLiteral("0 0 800 600")); // one unit a pixel of the window
    }

    void csvRowsMatchTheCurvesFrequencies()
    {
        const Run run = Cli(kExample + QStringList{QStringLiteral("--curve-csv"), Path("curve.csv")});
        QCOMPARE(run.status, 0);
        const QByteArray csv = ReadAll(Path("curve.csv"));
        const MemoryLoopForm form = test::ExampleForm();
        // The file written by the program must equal, byte for byte, what CurveCsv produces from
        // the same example form.
        QCOMPARE(csv.toStdString(), CurveCsv(form));
        const QList<QByteArray> lines = csv.trimmed().split('\n');
        // After trimming there is one header line and 101 rows.
        QCOMPARE(lines.size(), 102);
        // Capacitance runs from 10 pF to 360 pF in 100 equal steps of (360 - 10) / 100 = 3.5 pF,
        // so row n is at 10 + 3.5 (n - 1) pF. The second column is that frequency in kHz with
        // three decimals.
        double c = 10e-12;
        for (int n = 1; n <= 101; ++n) {
            const QList<QByteArray> cells = lines[n].split(',');
            QCOMPARE(cells.size(), 3);
            QCOMPARE(cells[1].toStdString(), FormatFixed(FrequencyForCapacitance(form, c) / 1000, 3));
            c += (360e-12 - 10e-12) / 100;
        }

        // With --open and --calc, and with -o the report is written too.
        QCOMPARE(Cli(kExample + QStringList{QStringLiteral("-o"), Path("loop2.txt")}).status, 0);
        // --curve-csv and -o can be given together after --open and --calc. The CSV must match the
        // one made from the options, and the report must be written too.
        const Run both = Cli({QStringLiteral("--open"), Path("loop2.txt"), QStringLiteral("--calc"),
                              QStringLiteral("--curve-csv"), Path("curve2.csv"), QStringLiteral("-o"),
                              Path("loop3.txt")});
        QCOMPARE(both.status, 0);
        QCOMPARE(ReadAll(Path("curve2.csv")), csv);
        QVERIFY(QFileInfo::exists(Path("loop3.txt")));
    }

    void wrongSizesAndUnwritableFiles_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("status");
        const QString png = QStringLiteral("x.png");
        // Mistakes in the command line exit with status 2, and files that cannot be written exit
        // with status 1.
        QTest::newRow("size without graph") << QStringList{QStringLiteral("--size"), QStringLiteral("10x10")} << 2;
        // Each of these sizes is expected to be refused: a missing part, a zero or negative side,
        // a side of 9000, three parts, or text that is not a size.
        for (const char *size : {"640", "0x480", "640x", "x480", "640x-1", "9000x100", "640x480x2", "abc"})
            QTest::addRow("size %s", size)
                << QStringList{QStringLiteral("--graph"), png, QStringLiteral("--size"), QString::fromUtf8(size)} << 2;
        QTest::newRow("refined curve without graph") << QStringList{QStringLiteral("--refined-curve")} << 2;
        QTest::newRow("refined curve with a value") << QStringList{QStringLiteral("--graph"), png,
                                                                   QStringLiteral("--refined-curve=yes")}
                                                    << 2;
        QTest::newRow("graph twice") << QStringList{QStringLiteral("--graph"), png, QStringLiteral("--graph"), png}
                                     << 2;
        QTest::newRow("graph in a missing folder")
            << QStringList{QStringLiteral("--graph"), QStringLiteral("/nonexistent-folder/x.png")} << 1;
        QTest::newRow("csv in a missing folder")
            << QStringList{QStringLiteral("--curve-csv"), QStringLiteral("/nonexistent-folder/x.csv")} << 1;
    }

    void wrongSizesAndUnwritableFiles()
    {
        QFETCH(QStringList, extra);
        QFETCH(int, status);
        const Run run = Cli(kExample + extra);
        QCOMPARE(run.status, status);
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.isEmpty());
        // When writing fails, the error names the path that could not be written.
        if (status == 1)
            QVERIFY(run.err.contains("/nonexistent-folder/x."));
        // The relative x.png must not appear in the current folder, even for the refused command
        // lines.
        QVERIFY(!QFileInfo::exists(QStringLiteral("x.png")));
    }
};

QTEST_MAIN(GraphCliTest)
#include "graphcli_test.moc"
