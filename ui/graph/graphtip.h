// SPDX-License-Identifier: GPL-3.0-or-later
// GraphTip: the graph window's readout beside the pointer.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>

class QFont;
class QTimer;
class QWidget;

namespace quadrix {

// The readout's tooltip: plain text beside the pointer, shown after the
// pointer has moved over the window for the initial delay, replaced at every
// relayed move, hidden for an empty text, when the pointer leaves the window
// or after it has rested for the auto-pop delay; the next move shows it
// again. The tip never takes the pointer (its window lets input through to
// the graph below it), keeps wholly on the screen that holds the pointer,
// and wraps lines wider than its maximum width.
class GraphTip final : public QLabel {
public:
    static constexpr int kInitialDelayMs = 100;
    static constexpr int kAutoPopMs = 10000;
    static constexpr int kMaxWidth = 400;
    // Distance of the tip below the pointer, or above it when flipped.
    static constexpr int kBelow = 20;
    static constexpr int kAbove = 8;
    // Gap between the pointer and the tip when flipped to its left.
    static constexpr int kLeft = 4;

    explicit GraphTip(QWidget *window);

    void SetToolText(const std::string &text);
    // A pointer move at globalPos over the window.
    void Relay(QPoint globalPos);
    const QString &ToolText() const { return m_text; }
    void SetAutoPopDelay(int ms);
    // Hides the tip and forgets a pending show: a popup menu is opening.
    // The tip shows again on a pointer move once no popup is open.
    void HideNow();

    // Where a tip of size goes for the pointer at pointer, on a screen of
    // geometry screen: below the pointer, flipped above it or to its left
    // where it would leave the screen, and then kept inside the screen.
    static QRect Placement(QPoint pointer, QSize size, const QRect &screen);
    // text with line breaks put in where a line is wider than width pixels
    // in font: at a blank where there is one, else inside a word.
    static QString Wrap(const QString &text, const QFont &font, int width);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowTip();
    void Layout();
    bool PointerOverWindow() const;

    QString m_text;
    QPoint m_pos;
    QTimer *m_delay;
    QTimer *m_autoPop;
    QWidget *m_window;
};

} // namespace quadrix
