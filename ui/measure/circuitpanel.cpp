// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/measure/circuitpanel.h"

#include "calc/numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>
#include <limits>

namespace quadrix {

namespace {

QString Text(const char *utf8) { return QString::fromUtf8(utf8); }

// A field by the number rules: its default when empty, NaN when its text is
// not a number.
double FieldValue(const QLineEdit *field, double otherwise)
{
    // Spaces around the text are ignored, so a field holding only spaces counts as empty and gives
    // the default.
    const std::string text = field->text().trimmed().toStdString();
    // For example, an empty receiver field gives 50 and an empty stray field gives 0.
    if (text.empty())
        return otherwise;
    // Text that breaks the number rules gives NaN rather than the default, so a bad entry reaches
    // the check instead of passing silently.
    if (!IsNumberText(text))
        return std::numeric_limits<double>::quiet_NaN();
    return ParseNumber(text);
}

} // namespace

// Every widget is a child of the group box. The captions arrive later through SetTexts, so until
// then labels and combo items are empty.
CCircuitPanel::CCircuitPanel(QWidget *parent)
    : QGroupBox(parent), m_lossLabel(new QLabel(this)), m_loss(new QComboBox(this)), m_lossValue(new QLineEdit(this)),
      m_lossAtLabel(new QLabel(this)), m_lossAt(new QLineEdit(this)), m_strayLabel(new QLabel(this)),
      m_stray(new QLineEdit(this)), m_coupling(new QCheckBox(this)), m_turnsLabel(new QLabel(this)),
      m_turns(new QSpinBox(this)), m_receiverLabel(new QLabel(this)), m_receiver(new QLineEdit(this)),
      m_open(new QPushButton(this)), m_capacitorSetLabel(new QLabel(this)), m_capacitorSet(new QLineEdit(this)),
      m_useStray(new QPushButton(this)), m_status(new QLabel(this)), m_cancelReading(new QPushButton(this))
{
    setObjectName(QStringLiteral("circuitPanel"));
    m_loss->setObjectName(QStringLiteral("capacitorLoss"));
    // Three blank items reserve the indices that Circuit and UpdateEnabled depend on: 0 lossless,
    // 1 a Q, 2 a series resistance at a frequency. SetTexts fills them in by index.
    m_loss->addItems({QString(), QString(), QString()});
    m_lossValue->setObjectName(QStringLiteral("capacitorLossValue"));
    m_lossAt->setObjectName(QStringLiteral("capacitorLossFrequency"));
    m_stray->setObjectName(QStringLiteral("strayCapacitance"));
    // The defaults written here match the defaults FieldValue gives when these fields are empty:
    // stray 0, receiver 50, capacitor setting 0.
    m_stray->setText(QStringLiteral("0"));
    m_coupling->setObjectName(QStringLiteral("couplingLoop"));
    m_turns->setObjectName(QStringLiteral("couplingTurns"));
    // The turn count is kept between 1 and 1000 and starts at 1.
    m_turns->setRange(1, 1000);
    m_turns->setValue(1);
    m_receiver->setObjectName(QStringLiteral("receiverOhm"));
    m_receiver->setText(QStringLiteral("50"));
    m_open->setObjectName(QStringLiteral("openMeasurement"));
    m_capacitorSet->setObjectName(QStringLiteral("measuredCapacitor"));
    m_capacitorSet->setText(QStringLiteral("0"));
    m_useStray->setObjectName(QStringLiteral("useAsStray"));
    m_status->setObjectName(QStringLiteral("measurementStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_cancelReading->setObjectName(QStringLiteral("cancelReading"));
    // Cancel stays hidden until ShowReading(true) marks a read under way.
    m_cancelReading->hide();
    // With auto-default off, none of these buttons becomes the dialog's default when it takes
    // focus, so Return in a field never opens a file, applies the stray or cancels a read.
    for (QPushButton *button : {m_open, m_useStray, m_cancelReading})
        button->setAutoDefault(false);
    // Captions are plain text, so a translated string is never read as rich text.
    for (QLabel *label : {m_lossLabel, m_lossAtLabel, m_strayLabel, m_turnsLabel, m_receiverLabel, m_capacitorSetLabel})
        label->setTextFormat(Qt::PlainText);
    // A buddy lets each label's mnemonic move focus to its field.
    m_lossLabel->setBuddy(m_loss);
    m_lossAtLabel->setBuddy(m_lossAt);
    m_strayLabel->setBuddy(m_stray);
    m_turnsLabel->setBuddy(m_turns);
    m_receiverLabel->setBuddy(m_receiver);
    m_capacitorSetLabel->setBuddy(m_capacitorSet);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_lossLabel, 0, 0);
    grid->addWidget(m_loss, 0, 1);
    grid->addWidget(m_lossValue, 0, 2);
    grid->addWidget(m_lossAtLabel, 0, 3);
    grid->addWidget(m_lossAt, 0, 4);
    grid->addWidget(m_strayLabel, 1, 0);
    grid->addWidget(m_stray, 1, 1);
    grid->addWidget(m_coupling, 2, 0, 1, 2);
    grid->addWidget(m_turnsLabel, 2, 2);
    grid->addWidget(m_turns, 2, 3);
    // The receiver's label and field share the single cell (2, 4) through a nested row layout.
    auto *receiver = new QHBoxLayout;
    receiver->addWidget(m_receiverLabel);
    receiver->addWidget(m_receiver);
    grid->addLayout(receiver, 2, 4);
    grid->addWidget(m_open, 3, 0);
    grid->addWidget(m_capacitorSetLabel, 3, 1, 1, 2);
    grid->addWidget(m_capacitorSet, 3, 3);
    grid->addWidget(m_useStray, 3, 4);
    // The status line spans four columns, leaving the last column for the cancel button beside it.
    grid->addWidget(m_status, 4, 0, 1, 4);
    grid->addWidget(m_cancelReading, 4, 4);

    // Every change of a field, the loss choice, the coupling box or the turn count goes through
    // Changed. The buttons call their own handlers, each only when one has been set.
    for (QLineEdit *field : {m_lossValue, m_lossAt, m_stray, m_receiver, m_capacitorSet})
        connect(field, &QLineEdit::textChanged, this, &CCircuitPanel::Changed);
    connect(m_loss, &QComboBox::currentIndexChanged, this, &CCircuitPanel::Changed);
    connect(m_coupling, &QCheckBox::toggled, this, &CCircuitPanel::Changed);
    connect(m_turns, &QSpinBox::valueChanged, this, &CCircuitPanel::Changed);
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (m_onOpen)
            m_onOpen();
    });
    connect(m_useStray, &QPushButton::clicked, this, [this] {
        if (m_onUseAsStray)
            m_onUseAsStray();
    });
    connect(m_cancelReading, &QPushButton::clicked, this, [this] {
        if (m_onCancelReading)
            m_onCancelReading();
    });
    // "Use as stray" starts disabled until the owner enables it through EnableUseAsStray.
    m_useStray->setEnabled(false);
    // Sets the initial enabled state: index 0 and coupling unchecked leave the loss fields, turns
    // and receiver disabled.
    UpdateEnabled();
}

// Item texts are replaced in place, so a language change keeps the chosen loss index.
void CCircuitPanel::SetTexts(const CircuitTexts &texts)
{
    setTitle(Text(texts.group));
    m_lossLabel->setText(Text(texts.capacitorLoss));
    m_loss->setItemText(0, Text(texts.lossless));
    m_loss->setItemText(1, Text(texts.lossQ));
    m_loss->setItemText(2, Text(texts.lossSeries));
    m_lossAtLabel->setText(Text(texts.lossAt));
    m_strayLabel->setText(Text(texts.stray));
    m_coupling->setText(Text(texts.coupling));
    m_turnsLabel->setText(Text(texts.couplingTurns));
    m_receiverLabel->setText(Text(texts.receiverOhm));
    m_open->setText(Text(texts.openMeasurement));
    m_capacitorSetLabel->setText(Text(texts.capacitorSet));
    m_useStray->setText(Text(texts.useAsStray));
    m_cancelReading->setText(Text(texts.cancelReading));
}

physics::CircuitInputs CCircuitPanel::Circuit() const
{
    physics::CircuitInputs c;
    // Only the chosen loss kind is filled in; "lossless" leaves the CircuitInputs defaults. The
    // frequency field is in kHz: for example, "10" becomes 10000 Hz, and an empty field gives 0.
    if (m_loss->currentIndex() == 1) {
        c.capacitorQ = FieldValue(m_lossValue, 0);
    } else if (m_loss->currentIndex() == 2) {
        c.capacitorSeriesOhm = FieldValue(m_lossValue, 0);
        c.capacitorAtFrequencyHz = FieldValue(m_lossAt, 0) * 1000;
    }
    c.strayPF = FieldValue(m_stray, 0);
    // With coupling off, the turns and receiver keep the CircuitInputs defaults. With it on, an
    // empty receiver field means 50 ohm.
    if (m_coupling->isChecked()) {
        c.couplingTurns = m_turns->value();
        c.receiverOhm = FieldValue(m_receiver, 50);
    }
    return c;
}

double CCircuitPanel::CapacitorSetPF() const { return FieldValue(m_capacitorSet, 0); }

// Writing the field raises textChanged, so Changed runs and the owner recomputes with the new
// stray value.
void CCircuitPanel::SetStrayPF(double pF) { m_stray->setText(QString::fromStdString(FormatFixed(pF, 3))); }

void CCircuitPanel::SetCapacitorSetPF(double pF)
{
    // Zero, negative and NaN settings are written as "0", since NaN > 0 is false.
    m_capacitorSet->setText(pF > 0 ? QString::fromStdString(FormatFixed(pF, 3)) : QStringLiteral("0"));
}

void CCircuitPanel::SetMeasurementStatus(const QString &text) { m_status->setText(text); }

void CCircuitPanel::EnableUseAsStray(bool enabled) { m_useStray->setEnabled(enabled); }

void CCircuitPanel::ShowReading(bool reading) { m_cancelReading->setVisible(reading); }

void CCircuitPanel::Changed()
{
    // The enabled states are brought up to date before the owner is told, so the owner sees the
    // panel as it will look.
    UpdateEnabled();
    if (m_onChanged)
        m_onChanged();
}

void CCircuitPanel::UpdateEnabled()
{
    // The value field serves both the Q and the series-resistance choices. The frequency applies
    // only to the series resistance.
    m_lossValue->setEnabled(m_loss->currentIndex() != 0);
    m_lossAt->setEnabled(m_loss->currentIndex() == 2);
    m_turns->setEnabled(m_coupling->isChecked());
    m_receiver->setEnabled(m_coupling->isChecked());
}

} // namespace quadrix
