// SPDX-License-Identifier: GPL-3.0-or-later
// The design window's controller: owns the window and the search's state,
// runs the search on a thread of its own (the window stays responsive; each
// design shows as it is found) and hands a chosen design's six input texts
// to whoever uses them (the main dialog).
//
// Flow: Search click → the window's request → a worker thread runs
// design::Search → each find and each step of progress is queued to this
// object on the user-interface thread → the table and bar follow → at the
// end the ranked designs (or the nearest and the reason) replace the rows.
#pragma once

#include "calc/language.h"
#include "design/search.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quadrix
{

class CDesignDlg;

class DesignController : public QObject
{
public:
    using UseHandler = std::function<void(const std::vector<std::string> &inputTexts)>;

    DesignController(QWidget *owner, Language language, UseHandler use, std::function<void()> help);
    ~DesignController() override;

    // Shows the window (made on first use), raised and active.
    void Show();
    void SetLanguage(Language language);
    CDesignDlg *Window() const;
    bool Running() const { return m_worker.joinable() && !m_finished; }

    void StartSearch();
    void CancelSearch();

private:
    void Stop();
    void OnFound(unsigned run, const design::Design &d);
    void OnProgress(unsigned run, int done, int total);
    void OnFinished(unsigned run, const design::Outcome &outcome);
    void UseDesign(int index);
    QString RankingNote() const;

    QWidget *m_owner;
    Language m_language;
    UseHandler m_use;
    std::function<void()> m_help;
    QPointer<CDesignDlg> m_window;
    std::thread m_worker;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    unsigned m_run = 0;
    bool m_finished = true;
    design::Request m_request;
    std::vector<design::Design> m_shown; // the rows of the table, in ranking order
};

} // namespace quadrix
