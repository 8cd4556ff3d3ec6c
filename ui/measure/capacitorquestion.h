// SPDX-License-Identifier: GPL-3.0-or-later
// CCapacitorQuestion: asked once a measurement file is chosen, how the
// capacitor was set while the loop was measured: no capacitor (the winding's
// self-resonance) or a capacitance in pF, read by the fields' number rules.
// OK is offered only for an answer that is one; Cancel opens nothing.
#pragma once

#include "estimates/circuittable.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quadrix {

class CCapacitorQuestion : public QDialog {
public:
    // previousPF: the setting last given (0: none), offered at first.
    CCapacitorQuestion(const CircuitTexts &texts, double previousPF, QWidget *parent);

    // The answer in pF: 0 for no capacitor, NaN while the field does not
    // hold a positive number.
    double CapacitorPF() const;

    QRadioButton *NoCapacitor() const { return m_none; }
    QRadioButton *WithCapacitor() const { return m_with; }
    QLineEdit *Capacitance() const { return m_value; }
    QPushButton *OkButton() const;

private:
    void Update();

    QLabel *m_question;
    QRadioButton *m_none;
    QRadioButton *m_with;
    QLineEdit *m_value;
    QDialogButtonBox *m_buttons;
};

} // namespace quadrix
