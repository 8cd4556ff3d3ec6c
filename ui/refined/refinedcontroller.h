// SPDX-License-Identifier: GPL-3.0-or-later
// RefinedController: the refined estimates on the window side. Owns the
// "Stime raffinate" window, the runner of the model, the refined curve over
// the graph (its flag, its drawing and its item in the graph's context menu),
// the NEC-2 export and the loop in its circuit and on the bench
// (MeasureControl, made with the window).
//
//   document calculated()      ->  Refresh: the standard figures at once, the
//                                  model's in the background (RefinedRunner)
//   document languageChanged() ->  the figures shown again in that language
//   runner or measure ready    ->  the figures shown, the graph repainted
//
// The main dialog's menu handlers call Toggle and Shown; the window's F1
// and a new window's file keys are asked of whoever connects helpRequested
// and windowCreated.
#pragma once

#include "graph/canvas.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QMenu;
class QWidget;

namespace quadrix {

class CRefinedDlg;
class CVista;
class LoopDocument;
class MeasureControl;
class Platform;
class RefinedRunner;

class RefinedController : public QObject {
    Q_OBJECT

public:
    // owner: the main dialog, the window's parent; graph: the graph window
    // the curve is drawn over.
    RefinedController(LoopDocument &document, Platform &platform, CVista &graph, QWidget *owner);
    ~RefinedController() override;

    // Opens the window when closed, restores it when minimized, otherwise
    // closes it.
    void Toggle();
    // Whether the window is shown (the menu item's check mark).
    bool Shown() const;
    // Reads the fields again: the standard figures at once, the model's in
    // the background when the inputs changed. Does nothing while neither the
    // window nor the refined curve is shown.
    void Refresh();
    // The refined curve over the graph; off until asked for.
    void SetCurve(bool on);
    bool CurveShown() const { return m_curve; }
    void ExportNec();
    // "Curva raffinata" in the graph's context menu, checked while shown,
    // followed by the measurement's item once there is a window.
    void AddCurveItem(QMenu *menu);
    // The refined curve and the measured point over plot P, when asked for.
    void DrawOverlay(GraphCanvas &canvas, const GraphRect &P) const;
    // The same for the graph's pictures (copy, save).
    std::function<void(GraphCanvas &, const GraphRect &)> Overlay() const;

    CRefinedDlg *Window() const;
    RefinedRunner *Runner() const { return m_runner; }
    MeasureControl *Measure() const { return m_measure; }

Q_SIGNALS:
    // F1 in the window.
    void helpRequested();
    // The window was made (once): its file keys are wanted.
    void windowCreated(QWidget *window);

private:
    void ShowFigures();
    void OnReady();

    LoopDocument &m_document;
    Platform &m_platform;
    CVista &m_graph;
    QWidget *m_owner;
    QPointer<CRefinedDlg> m_window;
    RefinedRunner *m_runner = nullptr;   // a child, made at the first refresh
    MeasureControl *m_measure = nullptr; // a child, made with the window
    bool m_curve = false;
};

} // namespace quadrix
