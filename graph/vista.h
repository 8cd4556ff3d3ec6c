// SPDX-License-Identifier: GPL-3.0-or-later
// CVista: the separate, resizable graph window "Quadrix - Grafico".
//
// The CVista object lives as long as the main dialog and remembers the
// window's placement; the window itself exists only between Create and
// Destroy. All graph state (margins, fonts, fields) belongs to the owner, the
// main dialog, reached through the small GraphOwner interface so that this
// library does not depend on the dialog's.
//
// Mouse moves over the window go to the owner's readout; F1 goes to the
// owner's help; Esc and the close box ask the owner to close the window.
#pragma once

#include "graph/canvas.h"

#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <string>

class QIcon;
class QTimer;
class QWidget;

namespace quadrix {

class LoopForm;

inline constexpr const char *kGraphCaption = "Quadrix - Grafico";

class GraphOwner {
public:
    virtual ~GraphOwner() = default;
    virtual const LoopForm &GraphForm() const = 0;
    virtual int GraphMarginX() const = 0;
    virtual int GraphMarginY() const = 0;
    virtual void SetGraphMargins(int marginX, int marginY) = 0;
    virtual void SetGraphFonts(const GraphFont &labelFont, const GraphFont &numberFont) = 0;
    // Paints the plot rectangle P of the graph window.
    virtual void DrawGraph(GraphCanvas &canvas, const GraphRect &P) = 0;
    // A pointer move at (x, y) in client coordinates over plot P.
    virtual void UpdateReadout(int x, int y, const GraphRect &P) = 0;
    virtual void CloseGraphWindow() = 0;
    // F1 without Shift, Ctrl or Alt in the graph window.
    virtual void OnGraphHelp() = 0;
    // The right button (or the menu key) over the graph window, at a point
    // in screen coordinates.
    virtual void OnGraphContextMenu(QPoint globalPos) = 0;
};

class VistaWindow;

class CVista {
public:
    CVista();
    ~CVista();
    CVista(const CVista &) = delete;
    CVista &operator=(const CVista &) = delete;

    GraphOwner *m_pOwner = nullptr;

    // Creates and shows the window with a client area of clientSize: the
    // first time centred on the screen that shows near, later at the
    // placement remembered at the last close. False when no window was made.
    bool Create(QSize clientSize, const QWidget *near, const QIcon &icon);
    // Destroys the window; later = true when called from inside one of the
    // window's own event handlers.
    void Destroy(bool later = false);

    bool IsWindow() const { return !m_window.isNull(); }
    bool IsIconic() const;
    bool IsZoomed() const;
    void Restore();
    QWidget *Window() const;

    // The client area less the owner's margins.
    GraphRect PlotRect() const;
    void FitGraphFonts();
    void SavePlacement();

    QRect m_initialRect; // client rectangle as created; its size is the minimum
    QRect m_savedRect;   // client rectangle at the last close; null until then
    bool m_savedMaximized = false;

private:
    friend class VistaWindow;
    QPointer<VistaWindow> m_window;
    bool m_closingFromWindow = false;
};

// The readout's tooltip: plain text beside the pointer, shown after the
// pointer has moved over the window for the initial delay, replaced at every
// relayed move, hidden for an empty text or when the pointer leaves.
class GraphTip final : public QLabel {
public:
    static constexpr int kInitialDelayMs = 100;
    static constexpr int kMaxWidth = 400;

    explicit GraphTip(QWidget *window);

    void SetToolText(const std::string &text);
    // A pointer move at globalPos over the window.
    void Relay(QPoint globalPos);
    const QString &ToolText() const { return m_text; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowTip();

    QString m_text;
    QPoint m_pos;
    QTimer *m_delay;
};

} // namespace quadrix
