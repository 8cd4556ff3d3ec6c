// SPDX-License-Identifier: GPL-3.0-or-later
// The group box's etched frame, drawn as filled lines, gives the very pixels
// of QPainter::drawRect with a one-pixel pen, at every size down to a pixel.
#include "ui/main/groupbox.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace quadrix;

class GroupBoxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Sizes run from large boxes down to 1x1, where the inset rectangles collapse, so the frame
    // must match drawRect even when almost nothing is drawn.
    void frameIsTheOutlineOfDrawRect_data()
    {
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(260, 340), QSize(278, 171), QSize(40, 30), QSize(5, 9), QSize(3, 3),
                                 QSize(2, 2), QSize(1, 1)})
            QTest::addRow("%dx%d", size.width(), size.height()) << size;
    }

    void frameIsTheOutlineOfDrawRect()
    {
        QFETCH(QSize, size);
        CGroupBox box(QString{});
        box.setAttribute(Qt::WA_DontShowOnScreen);
        box.resize(size);
        const QImage drawn = box.grab().toImage();

        // The expected image copies the grab's size, format and device pixel ratio, so both hold
        // the same device pixels and QCOMPARE can match them pixel for pixel.
        QImage expected(drawn.size(), drawn.format());
        expected.setDevicePixelRatio(drawn.devicePixelRatio());
        {
            QPainter painter(&expected);
            painter.fillRect(QRect(QPoint(0, 0), size), box.palette().color(box.backgroundRole()));
            const QRect frame = box.rect().adjusted(0, box.FrameTop(), 0, 0);
            painter.setPen(box.palette().color(QPalette::Light));
            // drawRect strokes one pixel beyond the QRect's width and height, so in a 40-wide box
            // the light outline covers columns 1 to 39 and the dark one, drawn over it, columns 0
            // to 38.
            painter.drawRect(frame.adjusted(1, 1, -1, -1));
            painter.setPen(box.palette().color(QPalette::Dark));
            painter.drawRect(frame.adjusted(0, 0, -2, -2));
        }
        QCOMPARE(drawn, expected);
    }
};

QTEST_MAIN(GroupBoxTest)

#include "groupbox_test.moc"
