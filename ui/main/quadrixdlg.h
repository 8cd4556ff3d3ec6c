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
//
// The secondary windows each have a controller of their own (the graph's
// menu and exports, the refined estimates, help, the design); they observe
// the dialog's LoopDocument (form, language, calculations) rather than being
// called one by one. The dialog keeps the graph window itself, its margins,
// fonts, drawing and readout, and the menu handlers, which delegate.
#pragma once

#include "ui/design/formundo.h"
#include "ui/graph/vista.h"
#include "ui/main/fieldface.h"
#include "ui/main/idlerefresh.h"
#include "ui/main/language.h"
#include "ui/main/widgetform.h"
#include "ui/platform/loopdocument.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace quadrix {

class DesignController;
class GraphController;
class HelpController;
class Platform;
class RefinedController;

class CQuadrixDlg : public QDialog, public GraphOwner {
public:
    explicit CQuadrixDlg(Platform &platform, QWidget *parent = nullptr);
    ~CQuadrixDlg() override;

    LoopForm &Form() { return m_form; }
    const LoopForm &Form() const { return m_form; }
    Platform &GetPlatform() { return m_platform; }
    // What the secondary windows observe.
    LoopDocument &Document() { return m_document; }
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
    int OpenGraphWindow(); // 0, or -1 when the window could not be made
    void CloseGraphWindow() override;
    CVista &Graph() { return m_graph; }
    GraphTip *GraphTooltip() const { return m_graphTip.data(); }
    const GraphFont &LabelFont() const { return m_labelFont; }
    const GraphFont &NumberFont() const { return m_numberFont; }
    // The graph window's context menu and exports.
    GraphController *GraphControl() const { return m_graphControl.get(); }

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

    // ---- report files (quadrixdlg_file.cpp) ----
    void OnFileOpen();
    void OnFileSaveAs();
    std::string BuildReport() const;
    void LoadReport(const QString &path);
    void SaveReport(const QString &path);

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

    // ---- the secondary windows' menu items (quadrixdlg_windows.cpp) ----
    // "Stime raffinate": opens the window when closed, restores it when
    // minimized, otherwise closes it (RefinedController).
    void OnViewRefined();
    bool OnUpdateViewRefined() const;
    RefinedController *RefinedControl() const { return m_refined.get(); }
    // "Progetto da banda...": opens (or raises) the design window.
    void OnViewDesign();
    DesignController *Design() const { return m_design; }
    // The help viewer while it is open, else nullptr.
    QWidget *HelpViewer() const;

    // ---- whole-form fills and their undo (quadrixdlg_fill.cpp) ----
    // Writes a design's six inputs and runs the three calculations; the
    // form before can be brought back by UndoFill.
    void UseDesign(const std::vector<std::string> &inputTexts);
    // Brings back the form as it was before the last whole-form fill (the
    // example, Open, a design); the key is Ctrl+Shift+Backspace.
    void UndoFill();

    // Ctrl+O, Ctrl+S, Ctrl+P and Ctrl+Q while window is the active one.
    void AddFileShortcuts(QWidget *window);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void CreateShortcuts();
    void CreateUndoFillShortcut();
    void CreateControllers();
    void SetLanguageMenu(Language language);
    void SetLanguage(Language language);
    void UpdateAccessibleNames();
    void SetCaption();

    Platform &m_platform;
    WidgetLoopForm m_form;
    FieldFace m_face{m_form};
    LoopDocument m_document{m_form};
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
    // Set by LoadReport and SaveReport when a read or write failure abandons
    // the command: the current file and the caption then stay as they were.
    bool m_bFileCommandAbandoned = false;

    // The secondary windows' controllers, made with the dialog: they go
    // after the graph window, whose last paint may still draw their overlay,
    // and before the document they observe.
    std::unique_ptr<HelpController> m_help;
    std::unique_ptr<RefinedController> m_refined;
    std::unique_ptr<GraphController> m_graphControl;

    // The graph window and what it is drawn with.
    int m_marginX = 0;
    int m_marginY = 0;
    GraphFont m_labelFont;
    GraphFont m_numberFont;
    QPointer<GraphTip> m_graphTip; // lives with the graph window
    CVista m_graph;

    DesignController *m_design = nullptr; // a child of the dialog, made at first use
    FormUndo m_fillUndo;

    // Last: it stops before anything else of the dialog is taken down.
    IdleRefresh m_idleRefresh{this, [this] {
                                  if (IsOwnLoopIdle())
                                      OnKickIdle();
                              }};
};

} // namespace quadrix
