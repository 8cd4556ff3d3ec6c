// SPDX-License-Identifier: GPL-3.0-or-later
// FieldFace: what the main dialog's fields tell the user beyond their text.
//
//   an edit field read differently from how it looks  ->  tinted background,
//     tooltip and accessible description saying what was read and why
//   a result computed from values that changed since  ->  grey text, tooltip
//     naming the button that computes it again
//
// The decisions are made by calc/readingnote and calc/staleness; this class
// only applies them to the widgets. Nothing here changes a field's text.
#pragma once

#include "calc/language.h"
#include "calc/readingnote.h"
#include "calc/staleness.h"

#include <QColor>
#include <QPalette>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace quadrix {

class WidgetLoopForm;

class FieldFace {
public:
    static const QColor kReadAsTint;   // background of a field read differently
    static const QColor kRefusedTint;  // background of a field with no usable number
    static const QColor kStaleText;    // text of a stale result

    explicit FieldFace(WidgetLoopForm &form);

    // Takes the widgets' present look as their plain look and observes
    // every field once.
    void Start(Language language);
    // Writes every message again in the language.
    void SetLanguage(Language language);
    // After a write or an edit of a field.
    void FieldWritten(int id);
    // After a calculation's button ran it; after the report reader's reset.
    void Computed(Calculation calculation);
    void Reset();

    MarkKind Mark(int id) const;
    bool IsDimmed(int id) const;
    // The plain text of the field's tooltip (empty when it has none).
    QString Explanation(int id) const;

private:
    struct Applied {
        MarkKind mark = MarkKind::None;
        std::string note;
        std::optional<Calculation> stale;
        std::vector<Calculation> recompute;
        QString explanation;
    };

    void Refresh(int id);
    void RefreshStale();
    QString StaleMessage(const std::vector<Calculation> &order) const;

    WidgetLoopForm &m_form;
    StaleTracker m_tracker;
    Language m_language = Language::Italian;
    std::map<int, ReadingNote> m_notes;
    std::map<int, Applied> m_applied;
    std::map<int, QPalette> m_plain;
};

// Text for a tooltip that shows as it is written, whatever it holds (a field's
// text may look like markup).
QString PlainToolTip(const QString &text);

} // namespace quadrix
