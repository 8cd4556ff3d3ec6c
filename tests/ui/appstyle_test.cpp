// SPDX-License-Identifier: GPL-3.0-or-later
// The application's style and icons as the program starts them: the first
// window shows without any image plugin loaded, draws exactly as under the
// plain style, and the icons give the very pixmaps of an icon built from the same files by Qt itself.
// The test functions run in order: the first one needs a process in which
// no picture was decoded yet.
#include "support/fakeplatform.h"
#include "res/maintemplate.h"
#include "ui/startup/appstyle.h"
#include "ui/startup/icons.h"
#include "ui/main/quadrixdlg.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <vector>

using namespace quadrix;

namespace {

// Whether any image format plugin is mapped into this process.
bool ImagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("/imageformats/");
}

QIcon IconFromFiles(const QString &name)
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/quadrix/icons/%1-%2.png").arg(name).arg(size), QSize(size, size));
    return icon;
}

// A window drawn by the application's style, twice (the second time from
// the pictures kept the first time), and with the given widgets under plain
// Fusion.
struct Drawn {
    QImage first;
    QImage again;
    QImage plain;
};

template <typename Widget>
Drawn DrawnBothWays(QWidget &window, const std::vector<Widget *> &widgets)
{
    Drawn drawn;
    drawn.first = window.grab().toImage();
    drawn.again = window.grab().toImage();
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    for (Widget *widget : widgets)
        widget->setStyle(plain.get());
    QApplication::processEvents();
    drawn.plain = window.grab().toImage();
    for (Widget *widget : widgets)
        widget->setStyle(nullptr);
    return drawn;
}

} // namespace

class AppStyleTest : public QObject {
    Q_OBJECT

private:
    test::FakePlatform platform;
    QImage withOwnStyle;

    // The main dialog shown and painted, the focus on a button (no text
    // cursor to blink into the picture), as a picture.
    QImage ShownDialog()
    {
        CQuadrixDlg dlg(platform);
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg))
            return {};
        dlg.Control(IDC_CALC_INDUCTANCE)->setFocus();
        QApplication::processEvents();
        return dlg.grab().toImage();
    }

private Q_SLOTS:
    void firstWindowLoadsNoImagePlugin()
    {
        QVERIFY(!ImagePluginLoaded());
        InstallApplicationStyle();
        withOwnStyle = ShownDialog();
        QVERIFY(!withOwnStyle.isNull());
        // The window icon was asked for too.
        QVERIFY(!AppIcon().pixmap(QSize(32, 32)).isNull());
        QVERIFY2(!ImagePluginLoaded(), "an image plugin was loaded to show the first window");
    }

    void installingTwiceKeepsTheStyle()
    {
        QStyle *style = QApplication::style();
        InstallApplicationStyle();
        QCOMPARE(QApplication::style(), style);
    }

    void menuBarExtensionButtonKeepsItsIcon()
    {
        CQuadrixDlg dlg(platform);
        auto *button = dlg.MenuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(button);
        QVERIFY(!button->icon().isNull());
        QStyle *plain = QStyleFactory::create(QStringLiteral("Fusion"));
        const QIcon expected = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        QCOMPARE(button->icon().availableSizes(), expected.availableSizes());
        QCOMPARE(button->icon().pixmap(QSize(16, 16)).toImage(), expected.pixmap(QSize(16, 16)).toImage());
        delete plain;
    }

    void iconsGiveThePixmapsOfQtsOwnIcon_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("mode");
        for (const char *name : {"quadrix", "web"}) {
            for (int size : {16, 20, 32, 40, 48, 64, 100, 128, 200, 256, 300}) {
                QTest::addRow("%s %d", name, size) << QString::fromLatin1(name) << size << int(QIcon::Normal);
            }
            QTest::addRow("%s 32 disabled", name) << QString::fromLatin1(name) << 32 << int(QIcon::Disabled);
            QTest::addRow("%s 32 selected", name) << QString::fromLatin1(name) << 32 << int(QIcon::Selected);
        }
    }

    void iconsGiveThePixmapsOfQtsOwnIcon()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(int, mode);
        const QIcon ours = name == QLatin1String("quadrix") ? AppIcon() : WebIcon();
        const QIcon reference = IconFromFiles(name);
        const QSize wanted(size, size);
        const auto iconMode = QIcon::Mode(mode);
        QCOMPARE(ours.actualSize(wanted, iconMode), reference.actualSize(wanted, iconMode));
        const QImage got = ours.pixmap(wanted, 1.0, iconMode).toImage();
        const QImage expected = reference.pixmap(wanted, 1.0, iconMode).toImage();
        QCOMPARE(got.size(), expected.size());
        QCOMPARE(got.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    }

    void windowIconOffersSixteenToOneHundredTwentyEightPixels()
    {
        const QList<QSize> sizes = AppIcon().availableSizes();
        QCOMPARE(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
    }

    void editFieldsFillingTheirOwnBackgroundChangeNoPixel()
    {
        CQuadrixDlg dlg(platform);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.Control(IDC_CALC_INDUCTANCE)->setFocus();
        dlg.OnRButtonDown(); // texts in the fields too
        QApplication::processEvents();
        const QImage filled = dlg.grab().toImage();
        int edits = 0;
        for (QLineEdit *edit : dlg.findChildren<QLineEdit *>()) {
            QVERIFY(edit->autoFillBackground());
            edit->setAutoFillBackground(false);
            ++edits;
        }
        QCOMPARE(edits, 11);
        QVERIFY(dlg.grab().toImage() == filled);
    }

    // Edit fields' panels are kept once drawn; kept or not, a field looks as
    // under the plain style, whatever its size, state and colours.
    void editFieldsDrawAsThePlainStyle()
    {
        QWidget window;
        window.resize(420, 200);
        std::vector<QLineEdit *> edits;
        const QSize sizes[] = {{60, 20}, {75, 20}, {60, 20}, {75, 20}, {60, 20}, {120, 31}, {60, 20}, {13, 7}};
        int y = 0;
        for (const QSize &size : sizes) {
            auto *edit = new QLineEdit(&window);
            edit->setAutoFillBackground(true);
            edit->setGeometry(10 + (y / 180) * 200, y % 180, size.width(), size.height());
            y += size.height() + 4;
            edits.push_back(edit);
        }
        edits[1]->setText(QStringLiteral("7,5"));
        QPalette tinted = edits[2]->palette();
        tinted.setColor(QPalette::Base, QColor(255, 236, 160));
        edits[2]->setPalette(tinted);
        edits[3]->setEnabled(false);
        edits[4]->setReadOnly(true);
        edits[6]->setFrame(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edits[0]->setFocus();
        QApplication::processEvents();
        const Drawn drawn = DrawnBothWays(window, edits);
        QCOMPARE(drawn.again, drawn.first);
        QVERIFY2(drawn.first == drawn.plain, "an edit field draws differently from the plain style");
    }

    // Push buttons' panels are kept once drawn, under their colours rather
    // than their palette's identity; kept or not, a button looks as under the
    // plain style, whatever its size, state, kind and colours.
    void pushButtonsDrawAsThePlainStyle()
    {
        QWidget window;
        window.resize(1120, 260);
        std::vector<QPushButton *> buttons;
        // The main window's three looks, then states, then widths about the
        // least one drawn whole (17) and heights from tiny to tall.
        const QSize sizes[] = {{232, 23}, {247, 23}, {247, 23}, {68, 18}, {68, 18}, {68, 18}, {90, 30},
                               {90, 30},  {90, 30},  {90, 30},  {90, 30}, {5, 3},   {16, 23}, {17, 23},
                               {18, 23},  {19, 12},  {33, 40},  {400, 23}, {41, 9},  {260, 60}};
        QPoint at(0, 0);
        for (const QSize &size : sizes) {
            if (at.y() + size.height() > window.height())
                at = QPoint(at.x() + 420, 0);
            auto *button = new QPushButton(QStringLiteral("Calcola"), &window);
            button->setGeometry(QRect(at, size));
            at.ry() += size.height() + 4;
            buttons.push_back(button);
        }
        buttons[0]->setDefault(true);
        buttons[6]->setEnabled(false);
        buttons[7]->setDown(true);
        buttons[8]->setCheckable(true);
        buttons[8]->setChecked(true);
        buttons[9]->setFlat(true);
        QPalette tinted = buttons[10]->palette();
        tinted.setColor(QPalette::Button, QColor(255, 236, 160));
        tinted.setColor(QPalette::Highlight, QColor(200, 30, 30));
        buttons[10]->setPalette(tinted);
        buttons[10]->setDefault(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        buttons[1]->setFocus(Qt::TabFocusReason); // the keyboard's focus frame
        QApplication::processEvents();
        const Drawn drawn = DrawnBothWays(window, buttons);
        QCOMPARE(drawn.again, drawn.first);
        QVERIFY2(drawn.first == drawn.plain, "a push button draws differently from the plain style");
    }

    void drawsAsThePlainStyle()
    {
        QVERIFY(!withOwnStyle.isNull());
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        const QImage plain = ShownDialog();
        QCOMPARE(withOwnStyle.size(), plain.size());
        QVERIFY2(withOwnStyle == plain, "the main dialog draws differently under the application's style");
    }
};

int main(int argc, char *argv[])
{
    // No blinking text cursor in the pictures.
    QApplication application(argc, argv);
    QApplication::setCursorFlashTime(0);
    AppStyleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "appstyle_test.moc"
