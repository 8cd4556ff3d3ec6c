// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/measure/capacitorquestion.h"

#include "calc/numbers.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <limits>

namespace quadrix {

// The dialog's widgets are children of the dialog, so they go with it. The initial choice and text
// are set before any signal is connected, and the final Update then gives OK its first state.
CCapacitorQuestion::CCapacitorQuestion(const CircuitTexts &texts, double previousPF, QWidget *parent)
    : QDialog(parent), m_question(new QLabel(this)), m_none(new QRadioButton(this)), m_with(new QRadioButton(this)),
      m_value(new QLineEdit(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("capacitorQuestion"));
    setWindowTitle(QString::fromUtf8(texts.askTitle));
    m_question->setTextFormat(Qt::PlainText);
    m_question->setText(QString::fromUtf8(texts.askText));
    m_none->setObjectName(QStringLiteral("noCapacitor"));
    m_none->setText(QString::fromUtf8(texts.noCapacitor));
    m_with->setObjectName(QStringLiteral("withCapacitor"));
    m_with->setText(QString::fromUtf8(texts.withCapacitor));
    m_value->setObjectName(QStringLiteral("capacitorPF"));
    // No label stands beside the field in the grid, so it takes the "with capacitor" caption as
    // its accessible name.
    m_value->setAccessibleName(QString::fromUtf8(texts.withCapacitor));

    // A previous setting counts only when finite and above zero. For example, 0 or NaN checks "no
    // capacitor" and leaves the field empty, while 220 checks "with" and writes 220 with three
    // decimals.
    const bool had = std::isfinite(previousPF) && previousPF > 0;
    if (had)
        m_value->setText(QString::fromStdString(FormatFixed(previousPF, 3)));
    (had ? m_with : m_none)->setChecked(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_question, 0, 0, 1, 2);
    grid->addWidget(m_none, 1, 0, 1, 2);
    grid->addWidget(m_with, 2, 0);
    grid->addWidget(m_value, 2, 1);
    grid->addWidget(m_buttons, 3, 0, 1, 2);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // With two radio buttons under one parent, checking either one toggles m_none, so this single
    // connection sees every switch of the choice.
    connect(m_none, &QRadioButton::toggled, this, &CCapacitorQuestion::Update);
    connect(m_value, &QLineEdit::textChanged, this, [this] {
        // Typing a capacitance chooses it.
        if (!m_value->text().isEmpty())
            m_with->setChecked(true);
        // Update also runs when the field is emptied, so clearing the text while "with" is checked
        // disables OK.
        Update();
    });
    Update();
    // Typing a capacitance answers at once; Return keeps the choice shown.
    m_value->setFocus();
}

double CCapacitorQuestion::CapacitorPF() const
{
    // "No capacitor" wins over any text still in the field.
    if (m_none->isChecked())
        return 0;
    const std::string text = m_value->text().trimmed().toStdString();
    if (!IsNumberText(text))
        return std::numeric_limits<double>::quiet_NaN();
    // Text such as "0" or "-5" is a number but not an answer, so it gives NaN.
    const double pF = ParseNumber(text);
    return std::isfinite(pF) && pF > 0 ? pF : std::numeric_limits<double>::quiet_NaN();
}

QPushButton *CCapacitorQuestion::OkButton() const { return m_buttons->button(QDialogButtonBox::Ok); }

void CCapacitorQuestion::Update()
{
    // OK is enabled exactly when the answer is 0 (no capacitor) or a finite positive capacitance.
    OkButton()->setEnabled(!std::isnan(CapacitorPF()));
}

} // namespace quadrix
