// SPDX-License-Identifier: GPL-3.0-or-later
// A window like the main dialog (a menu bar of three popups and thirteen
// items, an edit field with the focus) whose menu check marks are refreshed
// by polling: a zero-interval timer runs whenever the queue is empty and
// each pass first sleeps 9 ms, then walks the menu. With --no-poll the same
// window runs without the timer, as the baseline of an idle Qt window.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <thread>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    bool poll = true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--no-poll") == 0)
            poll = false;

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("poll loop"));
    auto *bar = new QMenuBar(&dialog);
    bar->setNativeMenuBar(false);
    const char *const file[] = {"Open...", "Save...", "Print...", nullptr, "Exit"};
    const char *const view[] = {"Graph", "Calculator", nullptr, "Italiano", "English"};
    const char *const help[] = {"Help...\tF1", nullptr, "Info..."};
    const auto fill = [&](const char *title, const char *const *items, int count) {
        QMenu *menu = bar->addMenu(QString::fromLatin1(title));
        for (int i = 0; i < count; ++i) {
            if (items[i])
                menu->addAction(QString::fromLatin1(items[i]));
            else
                menu->addSeparator();
        }
    };
    fill("&File", file, 5);
    fill("View", view, 5);
    fill("?", help, 3);
    auto *edit = new QLineEdit(&dialog);
    edit->setGeometry(20, 40, 120, 22);
    dialog.resize(400, 200);
    bar->setGeometry(0, 0, 400, bar->sizeHint().height());

    int language = 0;
    QTimer kick;
    kick.setInterval(0);
    QObject::connect(&kick, &QTimer::timeout, &dialog, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(9));
        for (QAction *top : bar->actions()) {
            for (QAction *item : top->menu()->actions()) {
                if (item->isSeparator())
                    continue;
                const QString text = item->text();
                if (text == QLatin1String("Italiano") || text == QLatin1String("English") ||
                    text == QLatin1String("Graph")) {
                    const bool checked = text == QLatin1String("Italiano") ? language == 0
                                         : text == QLatin1String("English") ? language == 1
                                                                            : false;
                    item->setCheckable(true);
                    if (item->isChecked() != checked)
                        item->setChecked(checked);
                }
            }
        }
    });
    if (poll)
        kick.start();
    // As in the main dialog: the edit field has the focus when the window
    // appears, so its text cursor blinks.
    edit->setFocus();
    dialog.show();
    return dialog.exec();
}
