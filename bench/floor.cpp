// SPDX-License-Identifier: GPL-3.0-or-later
// bench_floor: the least a Qt 6 dialog program costs, built like Quadrix (same
// compiler, flags and Qt). A dialog with a label, an edit field with the focus
// and a button, run modally as Quadrix runs its main dialog.
//
//   bench_floor --startup   prints the time to the first paint, then ends
//   bench_floor --memory    closes the dialog after its first paint, then
//                           prints the peak resident set
#include "probe/firstpaint.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const bool startup = argc > 1 && std::strcmp(argv[1], "--startup") == 0;

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("floor"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("A minimal dialog"), &dialog));
    auto *edit = new QLineEdit(&dialog);
    layout->addWidget(edit);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    edit->setFocus();

    quadrix::bench::PaintWatch watch;
    long long firstPaint = -1;
    watch.Expect(&dialog, [&](QWidget *) {
        if (startup)
            quadrix::bench::ReportStartupAndExit();
        firstPaint = quadrix::bench::MicrosSinceLaunch();
        dialog.accept();
    });
    dialog.exec();
    std::printf("first_paint_us %lld\nvmhwm_kb %ld\n", firstPaint, quadrix::bench::PeakRssKb());
    return firstPaint < 0 ? 1 : 0;
}
