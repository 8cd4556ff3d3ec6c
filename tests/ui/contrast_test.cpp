// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the main window stays readable in a light and in a dark
// desktop palette (as KDE's Breeze Dark or GNOME's dark style give one): the
// captions, the input and result fields plain, marked as read differently or
// refused, and the grey text of results computed from changed inputs, each
// against its own background at a WCAG 2 contrast ratio of 4.5:1 or more;
// and the texts of the about box.
#include "support/fakeplatform.h"
#include "calc/fields.h"
#include "res/maintemplate.h"
#include "ui/main/quadrixdlg.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <cmath>
#include <memory>

using namespace quadrix;

namespace {

// WCAG 2 relative luminance of an sRGB colour.
double Luminance(const QColor &color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop palette with the colours of Breeze Dark.
QPalette DarkPalette()
{
    QPalette dark(QColor(0x31, 0x36, 0x3b), QColor(0x23, 0x26, 0x29));
    dark.setColor(QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::Base, QColor(0x1b, 0x1e, 0x20));
    dark.setColor(QPalette::AlternateBase, QColor(0x23, 0x26, 0x29));
    dark.setColor(QPalette::Text, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3b));
    dark.setColor(QPalette::ButtonText, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    dark.setColor(QPalette::HighlightedText, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::ToolTipBase, QColor(0x31, 0x36, 0x3b));
    dark.setColor(QPalette::ToolTipText, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6e, 0x71, 0x73));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6e, 0x71, 0x73));
    return dark;
}

} // namespace

class ContrastTest : public QObject {
    Q_OBJECT

private:
    test::FakePlatform platform;
    std::unique_ptr<CQuadrixDlg> dlg;

    void TypeInto(int id, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(dlg->Control(id));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Every text of the window with too little contrast, as it is now.
    static QStringList Faint(const QWidget *window, const char *state)
    {
        QStringList faint;
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (!widget->isVisible())
                continue;
            QString text;
            if (const auto *label = qobject_cast<QLabel *>(widget))
                text = label->text();
            else if (const auto *edit = qobject_cast<QLineEdit *>(widget))
                text = edit->text();
            else if (const auto *button = qobject_cast<QPushButton *>(widget))
                text = button->text();
            else if (const auto *group = qobject_cast<QGroupBox *>(widget))
                text = group->title();
            else
                continue;
            if (text.isEmpty())
                continue;
            const QColor fore = widget->palette().color(QPalette::Active, widget->foregroundRole());
            const QColor back = widget->palette().color(QPalette::Active, widget->backgroundRole());
            const double ratio = Contrast(fore, back);
            if (ratio < 4.5)
                faint << QStringLiteral("%1: \"%2\" %3 on %4, %5:1")
                             .arg(QLatin1String(state), text, fore.name(), back.name())
                             .arg(ratio, 0, 'f', 2);
        }
        return faint;
    }

private Q_SLOTS:
    void everyTextIsReadable_data()
    {
        QTest::addColumn<QPalette>("palette");
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QTest::newRow("light") << fusion->standardPalette();
        QTest::newRow("dark") << DarkPalette();
    }

    void everyTextIsReadable()
    {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        dlg = std::make_unique<CQuadrixDlg>(platform);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QStringList faint;

        dlg->OnRButtonDown();
        for (int button : {IDC_CALC_INDUCTANCE, IDC_CALC_FMIN, IDC_CALC_FMAX})
            QTest::mouseClick(dlg->Control(button), Qt::LeftButton);
        faint << Faint(dlg.get(), "computed");

        TypeInto(IDC_SPACING, QStringLiteral("6")); // every result stale
        QVERIFY(dlg->Face().IsDimmed(IDC_INDUCTANCE));
        QVERIFY(dlg->Face().IsDimmed(IDC_QMAX_REAL));
        TypeInto(IDC_EDGE, QStringLiteral("76,5"));
        QCOMPARE(int(dlg->Face().Mark(IDC_EDGE)), int(MarkKind::ReadAs));
        TypeInto(IDC_TURNS, QStringLiteral("0"));
        QCOMPARE(int(dlg->Face().Mark(IDC_TURNS)), int(MarkKind::Refused));
        faint << Faint(dlg.get(), "stale and marked");

        platform.onModal = [&](QDialog &about) {
            about.show();
            QVERIFY(QTest::qWaitForWindowExposed(&about));
            faint << Faint(&about, "about box");
        };
        dlg->OnAppAbout();
        platform.onModal = nullptr;

        dlg.reset();
        QApplication::setPalette(QPalette());
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
        QVERIFY2(platform.messages.empty(), "an unexpected message box was shown");
    }
};

QTEST_MAIN(ContrastTest)
#include "contrast_test.moc"
