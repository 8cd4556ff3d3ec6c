// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog's other menu commands (calculator, help, about) and the
// idle refresh of the menu's check marks.
#include "ui/main/quadrixdlg.h"

#include "ui/about/aboutdlg.h"
#include "ui/help/helpcontroller.h"
#include "ui/main/menucommands.h"
#include "ui/platform/platform.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace quadrix {

void CQuadrixDlg::OnViewCalculator()
{
    // Each use starts another calculator; with none installed nothing happens.
    const QString program = FindProgram(QStringLiteral("CALC.EXE"), SearchPath());
    if (!program.isEmpty())
        m_platform.StartProgram(program);
}

void CQuadrixDlg::OnAppHelp()
{
    const QString path = HelpFilePath(m_platform.ProgramFilePath());
    if (path.endsWith(QStringLiteral(".HLP"), Qt::CaseInsensitive))
        m_help->Show(path, this);
    else
        m_platform.ShellOpen(path);
}

void CQuadrixDlg::OnAppAbout()
{
    CAboutDlg about(
        m_platform, this, [this](int dlu) { return DluToPixelsX(dlu); },
        [this](int dlu) { return DluToPixelsY(dlu); });
    about.SetHelpHandler([this] { OnCommand(ID_HELP); });
    about.SetAccessibleNames(QString::fromUtf8(Lang(FaceLanguage(), "Informazioni su Quadrix", "About Quadrix")),
                             QString::fromUtf8(Lang(FaceLanguage(), "Icona di Quadrix", "Quadrix icon")),
                             QString::fromUtf8(Lang(FaceLanguage(), "Icona del sito web", "Web site icon")));
    // Modal to the main dialog only, so that the help viewer, a window of its
    // own, takes input while the box runs.
    about.setWindowModality(Qt::WindowModal);
    m_platform.RunModal(about);
}

bool CQuadrixDlg::OnUpdateLangItalian() const { return m_nLanguage == 0; }

bool CQuadrixDlg::OnUpdateLangEnglish() const { return m_nLanguage == 1; }

bool CQuadrixDlg::IsOwnLoopIdle() const
{
    if (QApplication::activePopupWidget())
        return false;
    const QWidget *modal = QApplication::activeModalWidget();
    return modal == nullptr || modal == this;
}

long CQuadrixDlg::OnKickIdle()
{
    if (!m_menuBar)
        return 1;
    // The items that carry a state; every other item keeps its own.
    const std::pair<int, bool (CQuadrixDlg::*)() const> checkMarks[] = {
        {ID_VIEW_GRAPH, &CQuadrixDlg::OnUpdateViewGraph},
        {ID_VIEW_REFINED, &CQuadrixDlg::OnUpdateViewRefined},
        {ID_LANG_ITALIAN, &CQuadrixDlg::OnUpdateLangItalian},
        {ID_LANG_ENGLISH, &CQuadrixDlg::OnUpdateLangEnglish},
    };
    // The state the marks are to show. When it, and the menu, are as they
    // were at the last refresh, the marks are right already: nothing to do.
    std::vector<bool> state;
    state.reserve(std::size(checkMarks));
    for (const auto &[command, handler] : checkMarks)
        state.push_back((this->*handler)());
    if (m_menuState == MenuState::Refreshed && state == m_refreshedMarks)
        return 1;
    ++m_idleRefreshWalks;
    // Walk the menu the window has now: after a language switch that is the
    // new one.
    for (QAction *top : m_menuBar->actions()) {
        const QMenu *popup = top->menu();
        if (!popup)
            continue;
        for (QAction *item : popup->actions()) {
            if (item->isSeparator())
                continue;
            for (std::size_t i = 0; i < std::size(checkMarks); ++i) {
                if (MenuAction(checkMarks[i].first) != item)
                    continue;
                // Only a checked item is checkable, so an unchecked one
                // shows no empty box, just as an item without state.
                const bool checked = state[i];
                if (checked && !item->isCheckable())
                    item->setCheckable(true);
                if (item->isChecked() != checked)
                    item->setChecked(checked);
                if (!checked && item->isCheckable())
                    item->setCheckable(false);
            }
        }
    }
    m_refreshedMarks = std::move(state);
    m_menuState = MenuState::Refreshed;
    return 1;
}

} // namespace quadrix
