// SPDX-License-Identifier: GPL-3.0-or-later
// graph_bench: the cost of one paint of the graph and of one resize (font
// refit plus paint), against a bare QPainter drawing of the same primitives
// (22 dotted lines, a 100-segment curve, 2 titles, 11 upright and 11 turned
// numbers) at the same sizes. Paints into a QImage like the window's backing
// store. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
//
//   graph_bench [iterations]
#include "calc/loopcalc.h"
#include "exampleform.h"
#include "calc/loopform.h"
#include "calc/numbers.h"
#include "graph/fontfit.h"
#include "graph/qtcanvas.h"
#include "graph/tuningcurve.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace quadrix;

namespace {

using Clock = std::chrono::steady_clock;

// Median time of one call of each piece of work in microseconds, over
// batches of ten calls. The pieces take turns batch by batch, so that a
// change in the machine's load falls on all of them alike.
std::vector<double> MedianMicros(int iterations, const std::vector<std::function<void(int)>> &works)
{
    std::vector<std::vector<double>> batches(works.size());
    const int batchSize = 10;
    for (int b = 0; b < std::max(1, iterations / batchSize); ++b) {
        for (size_t w = 0; w < works.size(); ++w) {
            const auto start = Clock::now();
            for (int i = 0; i < batchSize; ++i)
                works[w](b * batchSize + i);
            const std::chrono::duration<double, std::micro> took = Clock::now() - start;
            batches[w].push_back(took.count() / batchSize);
        }
    }
    std::vector<double> medians;
    for (auto &times : batches) {
        std::sort(times.begin(), times.end());
        medians.push_back(times[times.size() / 2]);
    }
    return medians;
}

using test::ExampleForm;

struct Scene {
    QImage image;
    GraphLayout layout;
    GraphRect plot;
};

Scene MakeScene(const LoopForm &form, int width, int height)
{
    Scene s{QImage(width, height, QImage::Format_ARGB32_Premultiplied), {}, {}};
    s.image.fill(Qt::black);
    s.layout.marginX = width / 12;
    s.layout.marginY = height / 12;
    QtCanvas measure(nullptr, &s.image);
    FitGraphFonts(form, measure, s.layout.marginX, s.layout.marginY, &s.layout.labelFont, &s.layout.numberFont);
    s.plot = GraphRect{s.layout.marginX, s.layout.marginY, width - s.layout.marginX, height - s.layout.marginY};
    return s;
}

void PaintGraph(const LoopForm &form, Scene &s)
{
    QPainter painter(&s.image);
    QtCanvas canvas(&painter, &s.image);
    DrawGraph(form, canvas, s.plot, s.layout);
}

// The same primitives with everything worked out beforehand.
struct Bare {
    QFont label, number;
    std::vector<QPoint> curve;
    std::vector<QString> cTexts, fTexts;
};

Bare MakeBare(const LoopForm &form, const Scene &s)
{
    Bare b;
    b.label = QtCanvas::ToQFont(s.layout.labelFont, &s.image);
    b.number = QtCanvas::ToQFont(s.layout.numberFont, &s.image);
    const GraphRect &P = s.plot;
    const double cmin = form.GetNumber(IDC_CMIN) / 1e12, cmax = form.GetNumber(IDC_CMAX) / 1e12;
    const double fmin = form.GetNumber(IDC_FMIN) * 1000, fmax = form.GetNumber(IDC_FMAX) * 1000;
    for (int n = 0; n <= 100; ++n) {
        const double c = cmin + (cmax - cmin) * n / 100;
        const double f = FrequencyForCapacitance(form, c);
        b.curve.emplace_back(P.left + static_cast<int>((c - cmin) / (cmax - cmin) * P.Width()),
                             P.bottom - static_cast<int>((f - fmin) / (fmax - fmin) * P.Height()));
    }
    for (int i = 0; i <= 10; ++i) {
        b.cTexts.push_back(QString::fromStdString(FormatFixed((cmin + (cmax - cmin) * i / 10) * 1e12, 0)));
        b.fTexts.push_back(QString::fromStdString(FormatFixed((fmin + (fmax - fmin) * i / 10) / 1000, 0)));
    }
    return b;
}

void PaintBare(const Bare &b, Scene &s)
{
    const GraphRect &P = s.plot;
    QPainter painter(&s.image);
    painter.fillRect(QRect(P.left, P.top, P.Width(), P.Height()), Qt::black);
    // Grid gaps and titles opaque on black, numbers transparent, as the graph.
    painter.setBackground(Qt::black);
    painter.setBackgroundMode(Qt::OpaqueMode);
    QPen grid(QColor(0, 128, 0));
    grid.setCosmetic(true);
    grid.setDashPattern({3.0, 3.0});
    painter.setPen(grid);
    for (int i = 0; i <= 10; ++i) {
        const int x = P.left + P.Width() * i / 10;
        const int y = P.bottom - P.Height() * i / 10;
        painter.drawLine(x, P.top, x, P.bottom);
        painter.drawLine(P.left, y, P.right, y);
    }
    painter.setPen(QColor(0, 255, 0));
    for (size_t i = 1; i < b.curve.size(); ++i)
        painter.drawLine(b.curve[i - 1], b.curve[i]);
    painter.setFont(b.label);
    const QRect client = s.image.rect();
    painter.drawText(client, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, QStringLiteral("C [pF]"));
    painter.drawText(client, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("  F [KHz]"));
    painter.setBackgroundMode(Qt::TransparentMode);
    for (int i = 0; i <= 10; ++i) {
        const int row = P.bottom - P.Height() * i / 10;
        painter.drawText(QRect(0, row - s.layout.marginY, P.left - 1, 2 * s.layout.marginY),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, b.fTexts[i]);
    }
    painter.setFont(b.number);
    for (int i = 0; i <= 10; ++i) {
        painter.save();
        painter.translate(P.left + P.Width() * i / 10, P.bottom);
        painter.rotate(-45);
        painter.drawText(0, 0, b.cTexts[i]);
        painter.restore();
    }
}

void Run(const LoopForm &form, const char *what, int width, int height, int iterations)
{
    Scene scene = MakeScene(form, width, height);
    const Bare bare = MakeBare(form, scene);
    PaintGraph(form, scene); // warm the font caches
    PaintBare(bare, scene);

    // The paint and the bare drawing keep their own scene; the resize steps
    // work on a third, so that the paint always sees the full size.
    Scene resized = scene;
    const auto paintWork = [&](int) { PaintGraph(form, scene); };
    const auto bareWork = [&](int) { PaintBare(bare, scene); };
    // A drag resize: the size changes by a pixel or two at each step, so
    // the margins and the fitted heights move too.
    const auto resizeWork = [&](int i) {
        const int d = i % 24;
        resized.layout.marginX = (width - d) / 12;
        resized.layout.marginY = (height - d) / 12;
        QtCanvas measure(nullptr, &resized.image);
        FitGraphFonts(form, measure, resized.layout.marginX, resized.layout.marginY, &resized.layout.labelFont,
                      &resized.layout.numberFont);
        resized.plot = GraphRect{resized.layout.marginX, resized.layout.marginY, width - d - resized.layout.marginX,
                                 height - d - resized.layout.marginY};
        PaintGraph(form, resized);
    };
    const std::vector<double> micros = MedianMicros(iterations, {paintWork, bareWork, resizeWork});
    const double paint = micros[0], barePaint = micros[1], resize = micros[2];
    std::printf("%-10s %5dx%-5d paint %8.1f us  bare %8.1f us  ratio %5.2f   resize %8.1f us  ratio %5.2f\n", what,
                width, height, paint, barePaint, paint / barePaint, resize, resize / barePaint);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int iterations = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;

    const MemoryLoopForm example = ExampleForm();
    MemoryLoopForm wide = example;
    wide.SetText(IDC_FMAX, "1e300"); // drives both fonts down to height 1
    // Numbers of three hundred digits on both axes.
    MemoryLoopForm wideBoth = example;
    wideBoth.SetText(IDC_CMAX, "1e300");
    wideBoth.SetText(IDC_CMIN, "10");
    wideBoth.SetText(IDC_FMIN, "1e-300");
    wideBoth.SetText(IDC_FMAX, "1e300");

    for (const auto &size : {std::pair{800, 800}, std::pair{3840, 2160}}) {
        Run(example, "example", size.first, size.second, iterations);
        Run(wide, "wide-fmax", size.first, size.second, iterations);
        Run(wideBoth, "wide-both", size.first, size.second, iterations);
    }
    return 0;
}
