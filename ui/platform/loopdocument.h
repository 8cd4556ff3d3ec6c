// SPDX-License-Identifier: GPL-3.0-or-later
// LoopDocument: what the secondary windows observe of the main dialog. The
// dialog owns it and says when its state changed; each window's controller
// connects to the signals it cares about, and a connection ends with the
// object that made it, so nothing is cleared by hand.
//
//   a field's text changed (typed or written)     ->  formChanged(id)
//   the face switched language                    ->  languageChanged(language)
//   a calculation ran, or the graph was refreshed ->  calculated()
//
// Slots run in the order they were connected, on the interface thread.
#pragma once

#include "calc/language.h"

#include <QObject>

namespace quadrix {

class LoopForm;

class LoopDocument : public QObject {
    Q_OBJECT

public:
    LoopDocument(const LoopForm &form, QObject *parent = nullptr) : QObject(parent), m_form(form) {}

    // The fields, to be read again at each use (they keep no copies).
    const LoopForm &Form() const { return m_form; }
    Language FaceLanguage() const { return m_language; }

    void FieldWritten(int id) { Q_EMIT formChanged(id); }
    void SetLanguage(Language language);
    void Calculated() { Q_EMIT calculated(); }

Q_SIGNALS:
    void formChanged(int id);
    void languageChanged(quadrix::Language language);
    void calculated();

private:
    const LoopForm &m_form;
    Language m_language = Language::Italian;
};

} // namespace quadrix
