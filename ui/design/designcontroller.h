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
//
// The user-interface thread never waits for a worker. Cancel (or a new
// search, or this object's end) tells the worker to stop and forgets it at
// once: nothing it sends afterwards is shown, and it ends on its own after
// the loop in hand; only the program's end waits for such workers.
#pragma once

#include "design/search.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quadrix
{

class CDesignDlg;

class DesignController : public QObject
{
public:
    using UseHandler = std::function<void(const std::vector<std::string> &inputTexts)>;

    DesignController(QWidget *owner, int language, UseHandler use, std::function<void()> help);
    ~DesignController() override;

    // Shows the window (made on first use), raised and active.
    void Show();
    void SetLanguage(int language);
    CDesignDlg *Window() const;
    // Whether a search of this window is under way (a cancelled one is not).
    bool Running() const { return m_running; }
    // Workers of every window still figuring, cancelled ones included.
    static int WorkersAlive();

    void StartSearch();
    void CancelSearch();

    struct Channel; // what a worker sends through, shared with it

private:
    // Tells the current worker to stop and drops what it would still send.
    void Abandon();
    void OnFound(unsigned run, const design::Design &d);
    void OnProgress(unsigned run, int done, int total);
    void OnFinished(unsigned run, const design::Outcome &outcome);
    void UseDesign(int index);
    QString RankingNote() const;

    QWidget *m_owner;
    int m_language;
    UseHandler m_use;
    std::function<void()> m_help;
    QPointer<CDesignDlg> m_window;
    std::shared_ptr<Channel> m_channel;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    unsigned m_run = 0;
    bool m_running = false;
    design::Request m_request;
    std::vector<design::Design> m_shown; // the rows of the table, in ranking order
};

} // namespace quadrix
