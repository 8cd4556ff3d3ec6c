// SPDX-License-Identifier: GPL-3.0-or-later
// Text on the graph is measured as it is drawn: the real fonts' widths
// place every number outside the plot at any font height, a text drawn
// after another at the measured width continues it without gap or overlap,
// and the quick font fitting finds the heights that trying every height
// finds.
#include "calc/loopcalc.h"
#include "exampleform.h"
#include "graph/fontfit.h"
#include "graph/qtcanvas.h"
#include "support/recordingcanvas.h"
#include "graph/tuningcurve.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <sstream>

using namespace quadrix;

namespace {

MemoryLoopForm WideForm()
{
    // Numbers of three hundred digits on both axes.
    MemoryLoopForm form = test::ExampleForm();
    form.SetText(IDC_CMAX, "1e300");
    form.SetText(IDC_CMIN, "10");
    form.SetText(IDC_FMIN, "1e-300");
    form.SetText(IDC_FMAX, "1e300");
    return form;
}

// Leftmost and rightmost columns with any ink.
QPair<int, int> InkColumns(const QImage &image)
{
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGreen(line[x]) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

} // namespace

class GraphTextTest : public QObject {
    Q_OBJECT

private:
    QImage device{16, 16, QImage::Format_RGB32};

private Q_SLOTS:
    void initTestCase()
    {
        const QFont arial = QtCanvas::ToQFont(GraphFont{"Arial", 20, 0}, &device);
        QCOMPARE(QFontInfo(arial).family(), QStringLiteral("Liberation Sans"));
    }

    void noNumberStartsInsideThePlotAtAnyHeight_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::newRow("example") << false;
        QTest::newRow("three hundred digits") << true;
    }

    void noNumberStartsInsideThePlotAtAnyHeight()
    {
        QFETCH(bool, wide);
        const MemoryLoopForm form = wide ? WideForm() : test::ExampleForm();
        QtCanvas measure(nullptr, &device);
        RecordingCanvas canvas([&](const GraphFont &font, const std::string &text) {
            measure.SetFont(font);
            return measure.TextWidth(text);
        });
        const GraphRect P{53, 40, 587, 440}; // a 640 x 480 window
        // A visible text never measures 0, not even at a height of 1.
        measure.SetFont(GraphNumberFont(1));
        QVERIFY(measure.TextWidth("1") >= 1);
        for (int h = 1; h <= 40; ++h) {
            canvas.ClearCalls();
            DrawGraph(form, canvas, P, GraphLayout{53, 40, GraphLabelFont(h), GraphNumberFont(h)});
            const auto outs = canvas.CallsStartingWith("TextOut ");
            QCOMPARE(outs.size(), size_t(11));
            for (const std::string &call : outs) {
                std::istringstream in(call.substr(8));
                int x = 0, y = 0;
                in >> x >> y;
                const bool inside = x >= P.left && x <= P.right && y >= P.top && y <= P.bottom;
                QVERIFY2(!inside, (std::to_string(h) + ": " + call.substr(0, 60)).c_str());
            }
        }
    }

    void aTextEndsWhereItsMeasuredWidthSays_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("text");
        for (int h : {9, 14, 40}) {
            QTest::addRow("digits at %d", h) << h << QStringLiteral("1234567890");
            QTest::addRow("title at %d", h) << h << QStringLiteral(" F [KHz] ");
        }
    }

    void aTextEndsWhereItsMeasuredWidthSays()
    {
        // The same text twice, the second copy drawn at the first one's
        // measured width, has the ink of the doubled text drawn at once.
        QFETCH(int, height);
        QFETCH(QString, text);
        const std::string s = text.toStdString();
        const auto draw = [&](bool twice) {
            QImage image(1200, 3 * height + 20, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            QtCanvas canvas(&painter, &image);
            canvas.SetFont(GraphLabelFont(height));
            canvas.SetTextColor(Rgb{0, 255, 0});
            canvas.SetTransparent(true);
            if (twice) {
                canvas.TextOut(10, 10, s);
                canvas.TextOut(10 + canvas.TextWidth(s), 10, s);
            } else {
                canvas.TextOut(10, 10, s + s);
            }
            painter.end();
            return InkColumns(image);
        };
        const QPair<int, int> once = draw(false);
        const QPair<int, int> twice = draw(true);
        QCOMPARE(twice.first, once.first);
        // The measured width is the drawn one rounded up: at most a pixel more.
        QVERIFY2(twice.second >= once.second && twice.second <= once.second + 1,
                 qPrintable(QStringLiteral("%1 / %2").arg(twice.second).arg(once.second)));
    }

    void quickFittingFindsTheHeightsOfTheFullSearch_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("fmax");
        for (const QSize size : {QSize(333, 333), QSize(640, 480), QSize(1500, 300), QSize(3840, 2160)}) {
            for (const char *fmax : {"", "1e5", "1e9", "1e15", "1e30", "1e80", "1e300"})
                QTest::addRow("%dx%d %s", size.width(), size.height(), fmax)
                    << size.width() << size.height() << QString::fromUtf8(fmax);
        }
    }

    void quickFittingFindsTheHeightsOfTheFullSearch()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, fmax);
        MemoryLoopForm form = test::ExampleForm();
        if (!fmax.isEmpty()) {
            form.SetText(IDC_FMAX, fmax.toStdString());
            form.SetText(IDC_CMAX, fmax.toStdString());
        }
        const int mx = width / 12, my = height / 12;
        QtCanvas canvas(nullptr, &device);
        GraphFont label, number;
        FitGraphFonts(form, canvas, mx, my, &label, &number);

        const GraphFontSamples s = ReadGraphFontSamples(form);
        const int fullLabel = FitFontHeight(my, mx, [&](int h) {
            canvas.SetFont(GraphLabelFont(h));
            return std::max({canvas.TextWidth(s.frequency), canvas.TextWidth(s.quality),
                             canvas.TextWidth(kFrequencyTitleSample)});
        });
        const int fullNumber = FitFontHeight(my, my, [&](int h) {
            canvas.SetFont(GraphNumberFont(h));
            return std::max(canvas.TextWidth(s.capacitance), canvas.TextWidth(s.frequency));
        });
        QCOMPARE(label.height, fullLabel);
        QCOMPARE(number.height, fullNumber);
    }
};

QTEST_MAIN(GraphTextTest)
#include "graphtext_test.moc"
