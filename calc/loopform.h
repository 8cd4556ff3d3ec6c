// SPDX-License-Identifier: GPL-3.0-or-later
// LoopForm: the value fields of the main dialog, the only store of the numbers.
//
// Every calculation reads the texts of its input fields, parses them, computes
// and writes its results back as text. Writing an edit field raises its change
// notification synchronously, before SetText returns, whoever wrote it; static
// and hidden fields raise none.
#pragma once

#include "fields.h"

#include <functional>
#include <map>
#include <string>

namespace quadrix {

class LoopForm {
public:
    using ChangeHandler = std::function<void(int id)>;

    virtual ~LoopForm() = default;

    // The whole current text of the field (UTF-8).
    virtual std::string GetText(int id) const = 0;
    // Replaces the text; an edit field then raises its change notification.
    virtual void SetText(int id, const std::string &text) = 0;
    // Whether the field's control holds the keyboard focus.
    virtual bool HasFocus(int id) const = 0;

    void Clear(int id) { SetText(id, std::string()); }
    double GetNumber(int id) const;
    int GetInt(int id) const;
    void SetNumber(int id, double value);

    // The one listener of change notifications of edit fields.
    void SetChangeHandler(ChangeHandler handler) { m_onChange = std::move(handler); }

protected:
    // Implementations call this after an edit field's text changed.
    void NotifyChanged(int id) const
    {
        if (m_onChange)
            m_onChange(id);
    }

private:
    ChangeHandler m_onChange;
};

// A form that lives in memory: for tests and for the command-line front end.
class MemoryLoopForm : public LoopForm {
public:
    std::string GetText(int id) const override;
    void SetText(int id, const std::string &text) override;
    bool HasFocus(int id) const override { return id == m_focus; }

    // Moves the keyboard focus to a field (0: to no field).
    void SetFocus(int id) { m_focus = id; }
    // Writes a field the way typing does: the text changes, then the
    // notification runs with the field holding the focus.
    void Type(int id, const std::string &text);

private:
    std::map<int, std::string> m_texts;
    int m_focus = 0;
};

} // namespace quadrix
