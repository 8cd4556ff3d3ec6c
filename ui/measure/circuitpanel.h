// SPDX-License-Identifier: GPL-3.0-or-later
// CCircuitPanel: the refined window's inputs of the loop in its circuit (the
// capacitor's loss, the stray capacitance, the receiver's coupling) and of
// the measurement (open a file, the capacitor's setting in it, use what it
// says as the stray capacitance). A thin face: it reads its fields by the
// number rules and reports every change and button to its owner.
#pragma once

#include "estimates/circuittable.h"

#include <QGroupBox>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace quadrix {

class CCircuitPanel : public QGroupBox {
public:
    explicit CCircuitPanel(QWidget *parent);

    void SetTexts(const CircuitTexts &texts);

    // The circuit as the fields say: an empty field keeps its default, a
    // text that is not a number makes the value NaN (refused by the check).
    physics::CircuitInputs Circuit() const;
    // The capacitor's setting in the measurement, pF (0 when empty).
    double CapacitorSetPF() const;

    void SetStrayPF(double pF);
    // The capacitor's setting as answered when the measurement was opened.
    void SetCapacitorSetPF(double pF);
    // The measurement's status line (its file name, or none), plain text.
    void SetMeasurementStatus(const QString &text);
    void EnableUseAsStray(bool enabled);
    // While a measurement file is read: its "Cancel reading" button shown.
    void ShowReading(bool reading);

    void SetChangedHandler(std::function<void()> handler) { m_onChanged = std::move(handler); }
    void SetOpenHandler(std::function<void()> handler) { m_onOpen = std::move(handler); }
    void SetUseAsStrayHandler(std::function<void()> handler) { m_onUseAsStray = std::move(handler); }
    void SetCancelReadingHandler(std::function<void()> handler) { m_onCancelReading = std::move(handler); }

    QComboBox *LossChoice() const { return m_loss; }
    QLineEdit *LossValue() const { return m_lossValue; }
    QLineEdit *LossFrequency() const { return m_lossAt; }
    QLineEdit *Stray() const { return m_stray; }
    QCheckBox *Coupling() const { return m_coupling; }
    QSpinBox *CouplingTurns() const { return m_turns; }
    QLineEdit *Receiver() const { return m_receiver; }
    QLineEdit *CapacitorSet() const { return m_capacitorSet; }
    QPushButton *OpenButton() const { return m_open; }
    QPushButton *UseAsStrayButton() const { return m_useStray; }
    QPushButton *CancelReadingButton() const { return m_cancelReading; }
    QLabel *MeasurementStatus() const { return m_status; }

private:
    void Changed();
    void UpdateEnabled();

    QLabel *m_lossLabel;
    QComboBox *m_loss;
    QLineEdit *m_lossValue;
    QLabel *m_lossAtLabel;
    QLineEdit *m_lossAt;
    QLabel *m_strayLabel;
    QLineEdit *m_stray;
    QCheckBox *m_coupling;
    QLabel *m_turnsLabel;
    QSpinBox *m_turns;
    QLabel *m_receiverLabel;
    QLineEdit *m_receiver;
    QPushButton *m_open;
    QLabel *m_capacitorSetLabel;
    QLineEdit *m_capacitorSet;
    QPushButton *m_useStray;
    QLabel *m_status;
    QPushButton *m_cancelReading;
    std::function<void()> m_onChanged;
    std::function<void()> m_onOpen;
    std::function<void()> m_onUseAsStray;
    std::function<void()> m_onCancelReading;
};

} // namespace quadrix
