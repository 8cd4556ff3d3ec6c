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
//
// Without a pointer: the arrow keys, Home and End move a mark along the
// drawn curve and the owner shows the readout at it; the window's accessible
// description says what the picture shows, and a focusable child that covers
// the window (and lets the pointer through) carries the readout as its
// accessible name, so that a screen reader announces every step.
#pragma once

#include "graph/canvas.h"
#include "graph/curvemark.h"
#include "ui/graph/graphtip.h"

#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <string>

class QFont;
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
    // The right button (or the menu key, or Shift+F10) over the graph
    // window, at a point in screen coordinates.
    virtual void OnGraphContextMenu(QPoint globalPos) = 0;
    // The readout at the keyboard's mark, at (x, y) in client coordinates.
    virtual void ShowMarkReadout(int /*x*/, int /*y*/, const std::string & /*text*/) {}
    // What the graph in plot P shows, for screen readers; and the readout's
    // accessible name before any key has placed the mark.
    virtual std::string GraphDescription(const GraphRect & /*P*/) const { return {}; }
    virtual std::string GraphReadoutHint() const { return {}; }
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
    // Puts the accessible description and the readout's name in line with
    // the fields, and the mark on the curve that the fields now give.
    void UpdateAccessibleTexts();
    // Moves the keyboard's mark (as the keys do) and shows its readout.
    // False when there is no curve to move along.
    bool StepMark(CurveStep step);
    // The mark's point index, -1 while no key has placed it.
    int MarkIndex() const { return m_markIndex; }
    // The child that takes the keys and carries the readout's name.
    QWidget *ReadoutWidget() const;

    QRect m_initialRect; // client rectangle as created; its size is the minimum
    QRect m_savedRect;   // client rectangle at the last close; null until then
    bool m_savedMaximized = false;

private:
    friend class VistaWindow;
    QPointer<VistaWindow> m_window;
    bool m_closingFromWindow = false;
    int m_markIndex = -1;
    bool m_markShown = false; // drawn until the pointer takes over
};

} // namespace quadrix
