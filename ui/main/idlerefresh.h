// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a callback each time the thread's event loop has emptied its queue and
// is about to wait for the next event. Nothing polls: an idle program sleeps
// in the wait, and the callback runs once per return to idleness.
#pragma once

#include <QMetaObject>

#include <functional>

class QObject;

namespace quadrix {

class IdleRefresh {
public:
    // context: the object that owns the refresh; the callback runs on its
    // thread.
    IdleRefresh(QObject *context, std::function<void()> callback);
    ~IdleRefresh();

    IdleRefresh(const IdleRefresh &) = delete;
    IdleRefresh &operator=(const IdleRefresh &) = delete;

private:
    std::function<void()> m_callback;
    QMetaObject::Connection m_connection;
};

} // namespace quadrix
