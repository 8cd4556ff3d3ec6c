// SPDX-License-Identifier: GPL-3.0-or-later
// CQuadrixDlg: the main dialog, the hub of the program.
//
// How a click becomes field texts:
//   button / menu action / key  ->  CQuadrixDlg handler (the message map below)
//   handler  ->  calculation of calc/ on LoopForm (m_form)
//   LoopForm  ->  the dialog's QLineEdit / QLabel widgets (WidgetLoopForm)
//   a write to an edit field  ->  change notification  ->  OnFieldChanged
//   any change of a field's text  ->  FieldFace (marks, stale results)
// Nothing else keeps a copy of the numbers: reports, the graph and the
// readout read the fields again each time.
#pragma once

#include "ui/design/formundo.h"
#include "ui/graph/vista.h"
#include "ui/main/fieldface.h"
#include "ui/main/idlerefresh.h"
#include "ui/main/language.h"
#include "ui/main/widgetform.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QByteArray;
class QImage;
class QMenu;
class QMenuBar;
class QWidget;

namespace quadrix {

class CRefinedDlg;
class MeasureControl;
class DesignController;
class Platform;
class RefinedRunner;

class CQuadrixDlg : public QDialog, public GraphOwner {
public:
    explicit CQuadrixDlg(Platform &platform, QWidget *parent = nullptr);
    ~CQuadrixDlg() override;

    LoopForm &Form() { return m_form; }
    const LoopForm &Form() const { return m_form; }
    Platform &GetPlatform() { return m_platform; }
    // The widget of a control of the main template, or nullptr.
    QWidget *Control(int id) const;
    QMenuBar *MenuBar() const { return m_menuBar; }
    // The menu item of a command in the current menu, or nullptr.
    QAction *MenuAction(int command) const;
    // The face's language; the dialog keeps it as the number m_nLanguage.
    Language FaceLanguage() const { return LanguageOf(m_nLanguage); }
    QString CurrentFile() const { return m_strCurrentFile; }
    // Pixels of a horizontal and a vertical length in dialog units.
    int DluToPixelsX(int dlu) const;
    int DluToPixelsY(int dlu) const;

    // Runs a command of the menu (or F1's ID_HELP), as the message map does.
    void OnCommand(int id);

    // Example fill of a right-click on the dialog's surface.
    void OnRButtonDown();

    // Buttons of the calculations.
    void OnCalcInductance();
    void OnCalcFmin();
    void OnCalcFmax();
    void OnFlToCmax();
    void OnFlToCmin();
    void OnFcToL();

    // Puts the whole report, as Save would write it, on the clipboard as
    // plain text (Ctrl+Shift+C).
    void OnCopyReport();

    // What the fields show beyond their text: marks and stale results.
    const FieldFace &Face() const { return m_face; }

    // Language switch.
    void OnLangItalian();
    void OnLangEnglish();
    void SetDlgItemTextLang(int id, const char *italian, const char *english);
    void UpdateCaptions();

    // ---- graph window (quadrixdlg_graph.cpp) ----
    void OnViewGraph();
    bool OnUpdateViewGraph() const; // whether the item shows its check mark
    void RefreshGraph();

    // ---- report files (quadrixdlg_file.cpp) ----
    void OnFileOpen();
    void OnFileSaveAs();
    std::string BuildReport() const;
    void LoadReport(const QString &path);
    void SaveReport(const QString &path);

private:
    // Set by LoadReport and SaveReport when a read or write failure abandons
    // the command: the current file and the caption then stay as they were.
    bool m_bFileCommandAbandoned = false;

public:

    // ---- printing (quadrixdlg_print.cpp) ----
    void OnFilePrint();

    // ---- other menu commands and menu state (quadrixdlg_menu.cpp) ----
    void OnViewCalculator();
    void OnAppHelp();
    void OnAppAbout();
    // Check marks of the language items: exactly 0 and exactly 1.
    bool OnUpdateLangItalian() const;
    bool OnUpdateLangEnglish() const;
    // The idle refresh: puts the check marks of the current menu in line
    // with the program's state. Walks the menu only when the state or the
    // menu changed since the last walk. Always answers 1.
    long OnKickIdle();
    // How many times the idle refresh has walked the menu.
    int IdleRefreshWalks() const { return m_idleRefreshWalks; }
    // Whether the dialog's own event loop is the one about to wait (no modal
    // box or popup menu of its own runs above it).
    bool IsOwnLoopIdle() const;
    // The help viewer while it is open, else nullptr.
    QWidget *HelpViewer() const { return m_helpViewer.data(); }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void CreateShortcuts();
public:
    // Ctrl+O, Ctrl+S, Ctrl+P and Ctrl+Q while window is the active one.
    void AddFileShortcuts(QWidget *window);

private:
    void SetLanguageMenu(Language language);
    void SetLanguage(Language language);
    void UpdateAccessibleNames();
    void SetCaption();

    Platform &m_platform;
    WidgetLoopForm m_form;
    FieldFace m_face{m_form};
    QWidget *m_client = nullptr;
    QMenuBar *m_menuBar = nullptr;
    // The popups of the current menu; replaced as a whole by a switch.
    std::unique_ptr<std::vector<std::unique_ptr<QMenu>>> m_pMenu;
    // Set while a command chosen in one of those popups runs.
    bool m_bInMenuCommand = false;
    // Whether the check marks of the menu may differ from what the last
    // idle refresh left: a new menu, or an item chosen (Qt turns the mark of
    // a checkable item over by itself).
    enum class MenuState { Stale, Refreshed };
    MenuState m_menuState = MenuState::Stale;
    std::vector<bool> m_refreshedMarks;
    int m_idleRefreshWalks = 0;
    std::map<int, QAction *> m_actions;
    std::map<int, QWidget *> m_controls;
    int m_baseUnitX = 6;
    int m_baseUnitY = 13;
    int m_nLanguage = 0;
    QString m_strCurrentFile;

    // ---- graph window state ----
public:
    int OpenGraphWindow(); // 0, or -1 when the window could not be made
    void CloseGraphWindow() override;
    CVista &Graph() { return m_graph; }
    GraphTip *GraphTooltip() const { return m_graphTip.data(); }
    const GraphFont &LabelFont() const { return m_labelFont; }
    const GraphFont &NumberFont() const { return m_numberFont; }

    // GraphOwner: what the graph window asks of the dialog.
    const LoopForm &GraphForm() const override { return m_form; }
    int GraphMarginX() const override { return m_marginX; }
    int GraphMarginY() const override { return m_marginY; }
    void SetGraphMargins(int marginX, int marginY) override;
    void SetGraphFonts(const GraphFont &labelFont, const GraphFont &numberFont) override;
    void DrawGraph(GraphCanvas &canvas, const GraphRect &P) override;
    void UpdateReadout(int x, int y, const GraphRect &P) override;
    void OnGraphHelp() override;
    void OnGraphContextMenu(QPoint globalPos) override;
    void ShowMarkReadout(int x, int y, const std::string &text) override;
    std::string GraphDescription(const GraphRect &P) const override;
    std::string GraphReadoutHint() const override;

    // The graph window's context menu in the face's language, made anew for
    // each use and owned by parent. One place builds it: a new item is one
    // more row there.
    QMenu *MakeGraphContextMenu(QWidget *parent);
    // Its commands.
    void OnGraphCopyPicture();
    void OnGraphSavePicture();
    void OnGraphExportData();
    // The picture the graph window shows now, at its size and pixel ratio;
    // a null image while the window is closed.
    QImage GraphPicture() const;

private:
    // Writes bytes to a file chosen by the user as reports are written, and
    // tells the user when that failed.
    void WriteGraphFile(const QString &path, const QByteArray &bytes);

    int m_marginX = 0;
    int m_marginY = 0;
    GraphFont m_labelFont;
    GraphFont m_numberFont;
    QPointer<GraphTip> m_graphTip; // lives with the graph window
    CVista m_graph;

    // ---- refined estimates (quadrixdlg_refined.cpp) ----
public:
    // "Stime raffinate": opens the window when closed, restores it when
    // minimized, otherwise closes it.
    void OnViewRefined();
    bool OnUpdateViewRefined() const;
    // Reads the fields again: the standard figures at once, the model's in
    // the background when the inputs changed. Runs with every graph refresh
    // and coil calculation while the window or the refined curve is shown.
    void RefreshRefined();
    // The refined curve over the graph; off until asked for.
    void SetRefinedCurve(bool on);
    bool RefinedCurveShown() const { return m_bRefinedCurve; }
    void OnExportNec();
    // "Curva raffinata" in the graph's context menu, checked while shown.
    void AddRefinedCurveItem(QMenu *menu);
    CRefinedDlg *RefinedWindow() const;
    RefinedRunner *Refined() const { return m_refinedRunner; }
    // The loop in its circuit and on the bench (ui/measure).
    MeasureControl *Measure() const { return m_measure; }

private:
    void ShowRefinedFigures();
    void OnRefinedReady();
    // The refined curve over the standard one, when it is asked for.
    void DrawRefinedOverlay(GraphCanvas &canvas, const GraphRect &P) const;
public:
    // The same for the graph's pictures (copy, save).
    std::function<void(GraphCanvas &, const GraphRect &)> RefinedOverlay() const;

private:
    QPointer<CRefinedDlg> m_refinedDlg;
    RefinedRunner *m_refinedRunner = nullptr; // a child of the dialog
    bool m_bRefinedCurve = false;
    MeasureControl *m_measure = nullptr; // a child of the dialog, made with the window

    // ---- design from a band, undo of whole-form fills (quadrixdlg_design.cpp) ----
public:
    // "Progetto da banda...": opens (or raises) the design window.
    void OnViewDesign();
    DesignController *Design() const { return m_design; }
    // Writes a design's six inputs and runs the three calculations; the
    // form before can be brought back by UndoFill.
    void UseDesign(const std::vector<std::string> &inputTexts);
    // Brings back the form as it was before the last whole-form fill (the
    // example, Open, a design); the key is Ctrl+Shift+Backspace.
    void UndoFill();

private:
    void CreateUndoFillShortcut();
    DesignController *m_design = nullptr; // a child of the dialog
    FormUndo m_fillUndo;

    // ---- menu state ----
    void ShowHelpFile(const QString &path);
    void ReloadHelpViewer();
    QPointer<QWidget> m_helpViewer;
    // Last: it stops before anything else of the dialog is taken down.
    IdleRefresh m_idleRefresh{this, [this] {
                                  if (IsOwnLoopIdle())
                                      OnKickIdle();
                              }};
};

} // namespace quadrix
