// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/design/designcontroller.h"

#include "design/designtext.h"
#include "ui/design/designwindow.h"
#include "ui/main/language.h"

#include <QMetaObject>
#include <QPushButton>

#ifdef __linux__
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <thread>
#include <utility>

namespace quadrix
{

// The worker's way back: it queues its calls to the controller while the
// controller still wants them. The controller clears `target` (under the
// lock) when it abandons the run or ends, so that nothing is queued to it
// afterwards; what was queued before is dropped by the run number or, when
// the controller is gone, by Qt with it.
struct DesignController::Channel {
    std::mutex mutex;
    DesignController *target;
    explicit Channel(DesignController *t) : target(t) {}

    // Queues call(controller) to the controller's thread.
    template <typename F> void Send(F call)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (target)
            QMetaObject::invokeMethod(
                target, [to = target, call = std::move(call)] { call(to); }, Qt::QueuedConnection);
    }
    void Close()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        target = nullptr;
    }
};

namespace
{

constexpr int kWorkerNice = 5;

// The worker threads, for the program's end to wait for (a worker may still
// be inside the refined model when its search is abandoned). Finished ones
// are joined whenever a new worker starts.
class Workers
{
public:
    ~Workers()
    {
        for (Entry &e : m_entries)
            e.thread.join();
    }
    void Add(std::thread thread, std::shared_ptr<std::atomic<bool>> ended)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end();)
            if (it->ended->load()) {
                it->thread.join(); // it has returned already
                it = m_entries.erase(it);
            } else
                ++it;
        m_entries.push_back({std::move(thread), std::move(ended)});
    }
    int Alive()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                              [](const Entry &e) { return !e.ended->load(); }));
    }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

// The worker (and the helper threads it starts, which inherit it) runs a
// few steps below the user-interface thread, so that on a busy machine the
// window's thread is scheduled first when it wakes; on Linux the nice value
// is the thread's own.
void YieldToTheWindow()
{
#ifdef __linux__
    pthread_setname_np(pthread_self(), "design search"); // its helpers inherit the name
    const auto self = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, self);
    if (errno == 0)
        setpriority(PRIO_PROCESS, self, std::min(now + kWorkerNice, 19));
#endif
}

Workers &AllWorkers()
{
    static Workers workers;
    return workers;
}

} // namespace

int DesignController::WorkersAlive()
{
    return AllWorkers().Alive();
}

DesignController::DesignController(QWidget *owner, int language, UseHandler use, std::function<void()> help)
    : QObject(owner), m_owner(owner), m_language(language), m_use(std::move(use)), m_help(std::move(help))
{
}

DesignController::~DesignController()
{
    // The worker has its own copy of everything; it is told to stop and
    // left to end on its own.
    Abandon();
    delete m_window.data();
}

CDesignDlg *DesignController::Window() const
{
    return m_window.data();
}

void DesignController::Show()
{
    if (!m_window) {
        m_window = new CDesignDlg(m_owner);
        m_window->SetLanguage(m_language);
        m_window->SetSearchHandler([this] { StartSearch(); });
        m_window->SetCancelHandler([this] { CancelSearch(); });
        m_window->SetUseHandler([this](int index) { UseDesign(index); });
        m_window->SetHelpHandler([this] {
            if (m_help)
                m_help();
        });
    }
    if (m_window->isMinimized())
        m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void DesignController::SetLanguage(int language)
{
    m_language = language;
    if (m_window)
        m_window->SetLanguage(language);
}

void DesignController::Abandon()
{
    if (m_cancel)
        m_cancel->store(true);
    if (m_channel)
        m_channel->Close();
    m_channel.reset();
    m_cancel.reset();
    ++m_run;
    m_running = false;
}

void DesignController::StartSearch()
{
    if (!m_window)
        return;
    QString why;
    const std::optional<design::Request> request = m_window->ReadRequest(&why);
    if (!request) {
        m_window->SetNotes(why);
        return;
    }
    Abandon();
    m_request = *request;
    m_shown.clear();
    m_window->ShowDesigns(m_shown, m_request);
    m_window->SetNotes(QString::fromUtf8(Lang(m_language, "Ricerca in corso...", "Searching...")));
    m_window->SetRunning(true);
    m_window->SetProgress(0, 1);
    m_running = true;
    const unsigned run = ++m_run;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_channel = std::make_shared<Channel>(this);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    // Everything the thread needs is its own copy; what it finds goes
    // through the channel, and is dropped once this run is abandoned.
    std::thread worker([run, cancel = m_cancel, channel = m_channel, ended, request = *request] {
        YieldToTheWindow();
        design::Observer observer;
        observer.cancel = cancel.get();
        observer.found = [&](const design::Design &d) {
            channel->Send([run, d](DesignController *to) { to->OnFound(run, d); });
        };
        observer.progress = [&](int done, int total) {
            channel->Send([run, done, total](DesignController *to) { to->OnProgress(run, done, total); });
        };
        const design::Outcome outcome = design::Search(request, observer);
        channel->Send([run, outcome](DesignController *to) { to->OnFinished(run, outcome); });
        ended->store(true);
    });
    AllWorkers().Add(std::move(worker), std::move(ended));
}

void DesignController::CancelSearch()
{
    if (!m_running)
        return;
    Abandon();
    if (!m_window)
        return;
    m_window->SetRunning(false);
    // The designs found so far stay, ranked.
    design::Outcome outcome;
    outcome.shortfall = design::Shortfall::Cancelled;
    const QString cancelled = QString::fromStdString(design::ShortfallText(outcome, m_request, m_language));
    m_window->SetNotes(m_shown.empty() ? cancelled : RankingNote() + QStringLiteral(" ") + cancelled);
}

void DesignController::OnFound(unsigned run, const design::Design &d)
{
    if (run != m_run || !m_window)
        return;
    m_shown.push_back(d);
    std::stable_sort(m_shown.begin(), m_shown.end(), [this](const design::Design &a, const design::Design &b) {
        return design::RanksBefore(a, b, m_request.ranking);
    });
    if (static_cast<int>(m_shown.size()) > m_request.top)
        m_shown.resize(static_cast<size_t>(m_request.top));
    m_window->ShowDesigns(m_shown, m_request);
}

void DesignController::OnProgress(unsigned run, int done, int total)
{
    if (run == m_run && m_window)
        m_window->SetProgress(done, total);
}

void DesignController::OnFinished(unsigned run, const design::Outcome &outcome)
{
    if (run != m_run)
        return;
    m_running = false;
    m_channel.reset();
    m_cancel.reset();
    if (!m_window)
        return;
    m_window->SetRunning(false);
    m_window->SetProgress(outcome.evaluations, std::max(outcome.evaluations, 1));
    if (!outcome.designs.empty()) {
        m_shown = outcome.designs;
        m_window->ShowDesigns(m_shown, m_request);
        QString note = RankingNote();
        if (outcome.shortfall == design::Shortfall::Cancelled)
            note += QStringLiteral(" ") + QString::fromStdString(design::ShortfallText(outcome, m_request, m_language));
        m_window->SetNotes(note);
        return;
    }
    m_shown = outcome.nearest;
    m_window->ShowDesigns(m_shown, m_request);
    QString note = QString::fromStdString(design::ShortfallText(outcome, m_request, m_language));
    if (!m_shown.empty())
        note += QString::fromUtf8(Lang(m_language, " Sopra, i progetti più vicini: non coprono la banda.",
                                       " Above, the nearest designs: they do not cover the band."));
    m_window->SetNotes(note);
}

QString DesignController::RankingNote() const
{
    return QString::fromUtf8(Lang(m_language, "Ordine: ", "Ranked by ")) +
           QString::fromStdString(design::RankingText(m_request.ranking, m_language)) +
           QString::fromUtf8(Lang(m_language,
                                  ", fra i progetti che coprono la banda con il margine (modello raffinato, "
                                  "capacità parassita compresa). Un clic sull'intestazione ordina per colonna.",
                                  ", among the designs that cover the band with the margin (refined model, stray "
                                  "capacitance included). A click on a heading sorts by that column."));
}

void DesignController::UseDesign(int index)
{
    if (index < 0 || index >= static_cast<int>(m_shown.size()) || !m_use)
        return;
    m_use(design::InputTexts(m_shown[static_cast<size_t>(index)].geometry, m_request.cmaxPF, m_request.cminPF));
}

} // namespace quadrix
