// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/fieldface.h"

#include "calc/fields.h"
#include "res/maintemplate.h"
#include "ui/main/language.h"
#include "ui/main/widgetform.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace quadrix {

// Base tints for a marked field: the first for a ReadAs note, the second for any other mark.
const QColor FieldFace::kReadAsTint(255, 236, 160);
const QColor FieldFace::kRefusedTint(255, 200, 188);
// Grey enough to tell from the black of a current result, dark enough to be
// read on the dialog's light blue (WCAG 2 contrast 4.96:1; the marks' tints
// are lighter still). The dialog keeps its own light colours under a dark
// desktop palette, so these hold there too.
const QColor FieldFace::kStaleText(77, 77, 77);

namespace {

// Coil maps to the inductance button, LowEnd to the low-frequency button, and every other
// calculation to the high-frequency one.
const char *ButtonOf(Calculation calculation, Language language)
{
    const int id = calculation == Calculation::Coil     ? IDC_CALC_INDUCTANCE
                   : calculation == Calculation::LowEnd ? IDC_CALC_FMIN
                                                        : IDC_CALC_FMAX;
    return CaptionOf(id, language);
}

} // namespace

// Escaping keeps the text from being read as rich text; newlines become <br>, and pre-wrap keeps
// runs of blanks. Empty text gives an empty tip, which clears it.
QString PlainToolTip(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p style='white-space:pre-wrap'>") + html + QStringLiteral("</p>");
}

FieldFace::FieldFace(WidgetLoopForm &form) : m_form(form) {}

// Each widget's palette is saved before any tint, so Refresh can rebuild from it; every field is
// observed before the second loop refreshes any, so staleness is judged with all fields known.
void FieldFace::Start(Language language)
{
    m_language = language;
    for (const FieldInfo &field : kFields) {
        if (QWidget *widget = m_form.Widget(field.id))
            m_plain[field.id] = widget->palette();
        const std::string text = m_form.GetText(field.id);
        m_tracker.Observe(field.id, text, FieldValue(field.id, text));
        m_notes[field.id] = NoteOnReading(field.id, text, m_language);
    }
    for (const FieldInfo &field : kFields)
        Refresh(field.id);
}

// An unchanged language returns early; otherwise the notes are rebuilt, because their messages are
// written in the language.
void FieldFace::SetLanguage(Language language)
{
    if (language == m_language)
        return;
    m_language = language;
    for (const FieldInfo &field : kFields) {
        m_notes[field.id] = NoteOnReading(field.id, m_form.GetText(field.id), m_language);
        Refresh(field.id);
    }
}

// Ids that are not fields are ignored. RefreshStale follows because one written input can make
// other fields' results stale.
void FieldFace::FieldWritten(int id)
{
    const FieldInfo *field = FindField(id);
    if (!field)
        return;
    const std::string text = m_form.GetText(id);
    // One reading per change: the note carries the value the calculations
    // read, which is all the tracker needs.
    ReadingNote note = NoteOnReading(id, text, m_language);
    m_tracker.Observe(id, text, note.value);
    m_notes[id] = std::move(note);
    Refresh(id);
    RefreshStale();
}

// Once the tracker knows the calculation ran, its results are refreshed and lose their dimming.
void FieldFace::Computed(Calculation calculation)
{
    m_tracker.Computed(calculation);
    RefreshStale();
}

void FieldFace::Reset()
{
    m_tracker.Reset();
    RefreshStale();
}

// Only the result fields of tracked calculations can change staleness, so only they are refreshed.
void FieldFace::RefreshStale()
{
    for (const CalculationFields &calculation : TrackedCalculations())
        for (int id : calculation.results)
            Refresh(id);
}

// An order of LowEnd then HighEnd, in English, gives: press "<low-frequency caption>", then
// "<high-frequency caption>".
QString FieldFace::StaleMessage(const std::vector<Calculation> &order) const
{
    QString buttons;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0)
            buttons += QString::fromUtf8(Lang(m_language, ", poi ", ", then "));
        buttons += QLatin1Char('"') + QString::fromUtf8(ButtonOf(order[i], m_language)) + QLatin1Char('"');
    }
    return QString::fromUtf8(Lang(m_language, "Calcolato da valori precedenti. Per calcolarlo di nuovo premere ",
                                  "Computed from earlier values. To compute it again, press ")) +
           buttons + QLatin1Char('.');
}

// Builds the wanted state (mark, staleness, text) and applies it only where it differs from what
// the widget last got.
void FieldFace::Refresh(int id)
{
    QWidget *widget = m_form.Widget(id);
    if (!widget)
        return;
    Applied next;
    const auto note = m_notes.find(id);
    if (note != m_notes.end()) {
        next.mark = note->second.kind;
        next.note = note->second.message;
    }
    // An empty result shows nothing to dim.
    if (!m_form.GetText(id).empty()) {
        next.stale = m_tracker.StaleResultOf(id);
        if (next.stale)
            next.recompute = m_tracker.ToRecompute(*next.stale);
    }
    QStringList lines;
    if (!next.note.empty())
        lines << QString::fromStdString(next.note);
    if (next.stale)
        lines << StaleMessage(next.recompute);
    // The explanation is the note and the stale message, one per line, either of which may be
    // missing.
    next.explanation = lines.join(QLatin1Char('\n'));

    Applied &applied = m_applied[id];
    // Nothing changed, so the palette, tooltip and description are left as they are.
    if (applied.mark == next.mark && applied.stale == next.stale && applied.explanation == next.explanation)
        return;
    // The palette is rebuilt only when the mark or the dimming switches; a new list of buttons to
    // press changes only the text.
    const bool lookChanged = applied.mark != next.mark || applied.stale.has_value() != next.stale.has_value();
    applied = next;

    if (lookChanged) {
        // Starting from the saved plain palette keeps old tints from piling up; a widget not seen
        // at Start falls back to its current palette.
        QPalette palette = m_plain.count(id) ? m_plain[id] : widget->palette();
        if (next.mark != MarkKind::None) {
            const QColor tint = next.mark == MarkKind::ReadAs ? kReadAsTint : kRefusedTint;
            // Only the Active and Inactive groups are tinted; the Disabled look keeps the plain
            // colours.
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                palette.setColor(group, QPalette::Base, tint);
        }
        if (next.stale) {
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                // Both roles are set, because edits draw their text with Text and labels with
                // WindowText.
                palette.setColor(group, QPalette::Text, kStaleText);
                palette.setColor(group, QPalette::WindowText, kStaleText);
            }
        }
        widget->setPalette(palette);
        // A read-only line shows its tint through its own background.
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->update();
    }
    widget->setToolTip(PlainToolTip(next.explanation));
    // The accessible description carries the same text as the tooltip, so a screen reader hears
    // what the pointer would show.
    widget->setAccessibleDescription(next.explanation);
}

// A field that has never been refreshed reads as unmarked here, undimmed below, and with an empty
// explanation.
MarkKind FieldFace::Mark(int id) const
{
    const auto it = m_applied.find(id);
    return it == m_applied.end() ? MarkKind::None : it->second.mark;
}

bool FieldFace::IsDimmed(int id) const
{
    const auto it = m_applied.find(id);
    return it != m_applied.end() && it->second.stale.has_value();
}

QString FieldFace::Explanation(int id) const
{
    const auto it = m_applied.find(id);
    return it == m_applied.end() ? QString() : it->second.explanation;
}

} // namespace quadrix
