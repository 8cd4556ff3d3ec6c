// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures and writes them as PNG files (the application
// icon and the web icon at 16 ... 256 pixels, the hand cursor at 32) and as
// SVG files, all from the one description below. Run it when a picture
// changes and commit its output:
//
//   cmake --build build --target quadrix_makeicons
//   build/res/quadrix_makeicons res/icons
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTextStream>

#include <array>
#include <cstdio>
#include <vector>

namespace {

// Pictures are described on a 32 x 32 grid and scaled to each size.
constexpr double kGrid = 32.0;
constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

QString Hex(const QColor &color) { return color.name(QColor::HexRgb); }

QString Num(double value) { return QString::number(value, 'g', 6); }

// A stroked open line in one colour.
struct Stroke {
    std::vector<QPointF> points;
    QColor color;
    double width;
};

// A filled circle, optionally only its outline.
struct Circle {
    QPointF centre;
    double rx, ry;
    QColor fill;   // invalid: not filled
    QColor stroke; // invalid: not stroked
    double width;
};

struct Picture {
    std::vector<Circle> circles; // drawn first
    std::vector<Stroke> strokes;
    std::vector<Circle> overlays; // drawn last
    int clipDisc = -1;            // strokes and overlays stay inside this circle, if any
};

// IDR_MAINFRAME: four turns of a square spiral, one colour each, like the
// turns of a square frame antenna seen face on, with its two leads.
Picture MainFrame()
{
    const QColor colours[] = {QColor(0, 255, 255), QColor(128, 0, 128), QColor(0, 0, 128), QColor(0, 128, 128)};
    const double a = 3.0, b = 29.0, step = 3.5, width = 2.0;
    Picture picture;
    for (int turn = 0; turn < 4; ++turn) {
        const double d = turn * step;
        Stroke stroke{{}, colours[turn], width};
        if (turn == 0)
            stroke.points.push_back({a + d, b + 1.5}); // lead out at the bottom
        stroke.points.push_back({a + d, a + d});
        stroke.points.push_back({b - d, a + d});
        stroke.points.push_back({b - d, b - d});
        stroke.points.push_back({a + d + step, b - d});
        stroke.points.push_back({a + d + step, a + d + step});
        picture.strokes.push_back(stroke);
    }
    // Lead from the inner end down to the bottom edge.
    picture.strokes.push_back({{{a + 4 * step, a + 4 * step}, {a + 4 * step, b + 1.5}}, colours[3], width});
    return picture;
}

// IDI_WEB: a navy globe, its meridians and parallels in white, with a grey
// shadow to its lower right.
Picture Web()
{
    Picture picture;
    const QPointF centre(15.0, 15.0);
    const double r = 12.5;
    picture.circles.push_back({centre + QPointF(2.5, 2.5), r, r, QColor(128, 128, 128), QColor(), 0});
    picture.circles.push_back({centre, r, r, QColor(0, 0, 128), QColor(), 0});
    picture.clipDisc = 1;
    const QColor white(255, 255, 255);
    // Meridians: an ellipse and the vertical diameter.
    picture.overlays.push_back({centre, 6.0, r, QColor(), white, 1.6});
    picture.overlays.push_back({centre, 0.01, r, QColor(), white, 1.6});
    // Parallels.
    picture.strokes.push_back({{{centre.x() - r, centre.y()}, {centre.x() + r, centre.y()}}, white, 1.6});
    picture.strokes.push_back({{{centre.x() - r, centre.y() - 6.5}, {centre.x() + r, centre.y() - 6.5}}, white, 1.6});
    picture.strokes.push_back({{{centre.x() - r, centre.y() + 6.5}, {centre.x() + r, centre.y() + 6.5}}, white, 1.6});
    // A bright rim.
    picture.overlays.push_back({centre, r - 0.6, r - 0.6, QColor(), white, 1.2});
    return picture;
}

QPainterPath Ellipse(const Circle &c)
{
    QPainterPath path;
    path.addEllipse(c.centre, c.rx, c.ry);
    return path;
}

void DrawCircle(QPainter &painter, const Circle &c)
{
    painter.setPen(c.stroke.isValid() ? QPen(c.stroke, c.width) : QPen(Qt::NoPen));
    painter.setBrush(c.fill.isValid() ? QBrush(c.fill) : QBrush(Qt::NoBrush));
    painter.drawEllipse(c.centre, c.rx, c.ry);
}

QImage Render(const Picture &picture, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(size / kGrid, size / kGrid);
    for (const Circle &c : picture.circles)
        DrawCircle(painter, c);
    if (picture.clipDisc >= 0)
        painter.setClipPath(Ellipse(picture.circles[static_cast<size_t>(picture.clipDisc)]));
    for (const Stroke &s : picture.strokes) {
        QPen pen(s.color, s.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(s.points.data(), static_cast<int>(s.points.size()));
    }
    for (const Circle &c : picture.overlays)
        DrawCircle(painter, c);
    painter.end();
    return image;
}

QString Svg(const Picture &picture)
{
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n";
    const auto circle = [&](const Circle &c) {
        out << "  <ellipse cx=\"" << Num(c.centre.x()) << "\" cy=\"" << Num(c.centre.y()) << "\" rx=\""
            << Num(c.rx) << "\" ry=\"" << Num(c.ry) << "\" fill=\"" << (c.fill.isValid() ? Hex(c.fill) : "none")
            << "\"";
        if (c.stroke.isValid())
            out << " stroke=\"" << Hex(c.stroke) << "\" stroke-width=\"" << Num(c.width) << "\"";
        out << "/>\n";
    };
    for (const Circle &c : picture.circles)
        circle(c);
    if (picture.clipDisc >= 0) {
        const Circle &disc = picture.circles[static_cast<size_t>(picture.clipDisc)];
        out << "  <clipPath id=\"disc\"><ellipse cx=\"" << Num(disc.centre.x()) << "\" cy=\""
            << Num(disc.centre.y()) << "\" rx=\"" << Num(disc.rx) << "\" ry=\"" << Num(disc.ry)
            << "\"/></clipPath>\n  <g clip-path=\"url(#disc)\">\n";
    }
    for (const Stroke &s : picture.strokes) {
        out << "  <polyline fill=\"none\" stroke=\"" << Hex(s.color) << "\" stroke-width=\"" << Num(s.width)
            << "\" stroke-linecap=\"square\" stroke-linejoin=\"miter\" points=\"";
        for (size_t i = 0; i < s.points.size(); ++i)
            out << (i ? " " : "") << Num(s.points[i].x()) << "," << Num(s.points[i].y());
        out << "\"/>\n";
    }
    for (const Circle &c : picture.overlays)
        circle(c);
    if (picture.clipDisc >= 0)
        out << "  </g>\n";
    out << "</svg>\n";
    return svg;
}

// The hand cursor: the white inside is a union of rectangles (fingers, palm,
// thumb, wrist); every pixel next to it (left, right, above, below) that is
// not inside becomes the black outline. The tip of the index finger is the
// outline pixel (6, 0).
std::array<std::array<char, 32>, 32> HandCursor()
{
    struct Box { int x0, y0, x1, y1; };
    const Box inside[] = {
        {5, 1, 8, 20},   // index finger, pointing up
        {10, 10, 13, 20}, // middle finger
        {15, 11, 18, 20}, // ring finger
        {20, 13, 22, 20}, // little finger
        {1, 15, 3, 19},  // thumb
        {2, 20, 4, 21},
        {3, 22, 4, 23},
        {5, 18, 22, 25}, // palm
        {6, 26, 21, 27},
        {7, 28, 20, 30}, // wrist
    };
    std::array<std::array<char, 32>, 32> pixels{};
    for (auto &row : pixels)
        row.fill('.');
    for (const Box &box : inside)
        for (int y = box.y0; y <= box.y1; ++y)
            for (int x = box.x0; x <= box.x1; ++x)
                pixels[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'o';
    auto outline = pixels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (pixels[static_cast<size_t>(y)][static_cast<size_t>(x)] == 'o')
                continue;
            const int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx[k], ny = y + dy[k];
                if (nx >= 0 && nx < 32 && ny >= 0 && ny < 32 &&
                    pixels[static_cast<size_t>(ny)][static_cast<size_t>(nx)] == 'o')
                    outline[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'X';
            }
        }
    }
    return outline;
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool WriteIcon(const QString &folder, const QString &name, const Picture &picture)
{
    for (int size : kSizes) {
        const QString path = QStringLiteral("%1/%2-%3.png").arg(folder, name).arg(size);
        if (!Render(picture, size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return Write(QStringLiteral("%1/%2.svg").arg(folder, name), Svg(picture).toUtf8());
}

bool WriteCursor(const QString &folder)
{
    const auto pixels = HandCursor();
    QImage image(32, 32, QImage::Format_ARGB32);
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
                                 "viewBox=\"0 0 32 32\" shape-rendering=\"crispEdges\">\n"
                                 "  <!-- hot spot: 6,0 -->\n");
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const char p = pixels[static_cast<size_t>(y)][static_cast<size_t>(x)];
            image.setPixel(x, y, p == 'X' ? qRgba(0, 0, 0, 255) : p == 'o' ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 0));
            if (p != '.')
                svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"1\" height=\"1\" fill=\"%3\"/>\n")
                           .arg(x)
                           .arg(y)
                           .arg(p == 'X' ? QStringLiteral("#000000") : QStringLiteral("#ffffff"));
        }
    }
    svg += QStringLiteral("</svg>\n");
    if (!image.save(folder + QStringLiteral("/hand-32.png"), "PNG"))
        return false;
    return Write(folder + QStringLiteral("/hand.svg"), svg.toUtf8());
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quadrix_makeicons <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool ok = WriteIcon(folder, QStringLiteral("quadrix"), MainFrame()) &&
                    WriteIcon(folder, QStringLiteral("web"), Web()) && WriteCursor(folder);
    return ok ? 0 : 1;
}
