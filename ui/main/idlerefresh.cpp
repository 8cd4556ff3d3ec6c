// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/idlerefresh.h"

#include <QAbstractEventDispatcher>
#include <QObject>

#include <utility>

namespace quadrix {

IdleRefresh::IdleRefresh(QObject *context, std::function<void()> callback) : m_callback(std::move(callback))
{
    // A thread with no event dispatcher leaves the connection empty, so the callback then never
    // runs.
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(context->thread());
    if (!dispatcher)
        return;
    // With context as receiver, the lambda runs on context's thread and is cut off when context is
    // destroyed; it captures this, which is why the destructor disconnects it.
    m_connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, context, [this] {
        if (m_callback)
            m_callback();
    });
}

IdleRefresh::~IdleRefresh() { QObject::disconnect(m_connection); }

} // namespace quadrix
