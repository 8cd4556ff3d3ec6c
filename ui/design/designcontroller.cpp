// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/design/designcontroller.h"

#include "design/designtext.h"
#include "ui/design/designwindow.h"
#include "ui/main/language.h"

#include <QMetaObject>
#include <QPushButton>

#include <algorithm>

namespace quadrix
{

DesignController::DesignController(QWidget *owner, Language language, UseHandler use, std::function<void()> help)
    : QObject(owner), m_owner(owner), m_language(language), m_use(std::move(use)), m_help(std::move(help))
{
}

DesignController::~DesignController()
{
    // The worker holds references to this object's request only through
    // its own copy; it is told to stop and waited for (one pair of loops
    // at most).
    Stop();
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

void DesignController::SetLanguage(Language language)
{
    m_language = language;
    if (m_window)
        m_window->SetLanguage(language);
}

void DesignController::Stop()
{
    if (m_cancel)
        m_cancel->store(true);
    if (m_worker.joinable())
        m_worker.join();
    m_finished = true;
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
    Stop();
    m_request = *request;
    m_shown.clear();
    m_window->ShowDesigns(m_shown, m_request);
    m_window->SetNotes(QString::fromUtf8(Lang(m_language, "Ricerca in corso...", "Searching...")));
    m_window->SetRunning(true);
    m_window->SetProgress(0, 1);
    m_finished = false;
    const unsigned run = ++m_run;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
    // Everything the thread needs is its own copy; what it finds is queued
    // to this object, and dropped when this object is gone or a newer
    // search has started.
    m_worker = std::thread([run, cancel, request = *request, target = this] {
        design::Observer observer;
        observer.cancel = cancel.get();
        observer.found = [&](const design::Design &d) {
            QMetaObject::invokeMethod(
                target, [target, run, d] { target->OnFound(run, d); }, Qt::QueuedConnection);
        };
        observer.progress = [&](int done, int total) {
            QMetaObject::invokeMethod(
                target, [target, run, done, total] { target->OnProgress(run, done, total); }, Qt::QueuedConnection);
        };
        const design::Outcome outcome = design::Search(request, observer);
        QMetaObject::invokeMethod(
            target, [target, run, outcome] { target->OnFinished(run, outcome); }, Qt::QueuedConnection);
    });
}

void DesignController::CancelSearch()
{
    if (m_cancel)
        m_cancel->store(true);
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
    if (m_worker.joinable())
        m_worker.join(); // it has only the queueing left to do
    m_finished = true;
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
