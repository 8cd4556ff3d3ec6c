// SPDX-License-Identifier: GPL-3.0-or-later
// On X11 a window's pixel buffer is made and its memory claimed before the
// first paint, and the first paint goes into that very buffer. On every other
// platform (this test also runs under Xvfb and under weston, see
// CMakeLists.txt) the backing store is not asked for its buffer before the
// first paint, and the window still paints.
#include "ui/startup/windowpixels.h"

#include <QApplication>
#include <QGuiApplication>
#include <QBackingStore>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

using namespace quadrix;

namespace {

// How many of the pages under an image's pixels are in memory.
struct Residency {
    std::size_t resident = 0;
    std::size_t pages = 0;
};

Residency PagesInMemory(const QImage &image)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(image.constBits());
    const auto begin = first & ~(page - 1);
    const auto end = first + static_cast<std::uintptr_t>(image.sizeInBytes());
    Residency counted;
    counted.pages = (end - begin + page - 1) / page;
    std::vector<unsigned char> flags(counted.pages);
    if (mincore(reinterpret_cast<void *>(begin), end - begin, flags.data()) != 0)
        return {};
    for (unsigned char flag : flags)
        counted.resident += flag & 1;
    return counted;
}

QImage *PaintedImage(QWidget &window)
{
    return dynamic_cast<QImage *>(window.backingStore()->paintDevice());
}

const QColor kFace(0xd4, 0xd0, 0xc8);

void MakeFacedWindow(QWidget &window)
{
    window.setFixedSize(573, 356);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, kFace);
    window.setPalette(palette);
    window.winId(); // made, not shown: nothing painted yet
}

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

class WindowPixelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void claimsTheBufferTheFirstPaintFillsOnX11()
    {
        if (!OnX11())
            QSKIP("the buffer is claimed on X11 only");
        QWidget window;
        MakeFacedWindow(window);
        QBackingStore *store = window.backingStore();
        QVERIFY(store);
        store->resize(window.size());
        const QImage *before = PaintedImage(window);
        QVERIFY(before && !before->isNull());
        const Residency untouched = PagesInMemory(*before);
        QVERIFY(untouched.pages >= 199);
        QVERIFY2(untouched.resident < untouched.pages, "the new buffer was in memory before it was claimed");

        QVERIFY2(ClaimWindowPixels(&window), "the system declined to claim the buffer's memory");
        const QImage *claimed = PaintedImage(window);
        QCOMPARE(claimed, before);
        const Residency after = PagesInMemory(*claimed);
        QCOMPARE(after.resident, after.pages);
        const uchar *pixels = claimed->constBits();

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(PaintedImage(window)->pixelColor(300, 200), kFace);
        QCOMPARE(PaintedImage(window)->constBits(), pixels);
    }

    // Under Wayland the backing store has no buffer before the first paint:
    // asking for it there ended the program.
    void leavesTheBackingStoreAloneElsewhere()
    {
        if (OnX11())
            QSKIP("the buffer is claimed on X11");
        QWidget window;
        MakeFacedWindow(window);
        QVERIFY(!ClaimWindowPixels(&window));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(PaintedImage(window) && PaintedImage(window)->pixelColor(300, 200) == kFace);
    }

    void leavesWidgetsInsideAWindowAlone()
    {
        QWidget window;
        auto *child = new QWidget(&window);
        QVERIFY(!ClaimWindowPixels(child));
        QVERIFY(!ClaimWindowPixels(nullptr));
    }
};

QTEST_MAIN(WindowPixelsTest)
#include "windowpixels_test.moc"
