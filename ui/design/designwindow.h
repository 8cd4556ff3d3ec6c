// SPDX-License-Identifier: GPL-3.0-or-later
// CDesignDlg: the modeless "Progetto da banda" / "Design from a band" window.
// A thin face: the inputs of the search, the table of designs, a progress
// bar and the buttons; it reports its buttons to its controller and shows
// what it is given. Closing it only hides it.
#pragma once

#include "calc/language.h"
#include "design/search.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace quadrix
{

class CDesignDlg : public QDialog
{
public:
    explicit CDesignDlg(QWidget *parent);

    void SetLanguage(Language language);
    // The request the inputs describe; the problem in *why (the face's
    // language) when they do not describe one.
    std::optional<design::Request> ReadRequest(QString *why) const;

    void SetRunning(bool running);
    void SetProgress(int done, int total);
    // Replaces the table's rows (sorted by the ranking) and the notes under it.
    void ShowDesigns(const std::vector<design::Design> &designs, const design::Request &request);
    void SetNotes(const QString &notes);
    // The design of the current row, or -1 when none is chosen.
    int CurrentDesign() const;

    void SetSearchHandler(std::function<void()> h) { m_onSearch = std::move(h); }
    void SetCancelHandler(std::function<void()> h) { m_onCancel = std::move(h); }
    void SetUseHandler(std::function<void(int)> h) { m_onUse = std::move(h); }
    void SetHelpHandler(std::function<void()> h) { m_onHelp = std::move(h); }

    QLineEdit *Input(int index) const { return m_inputs[index]; } // see kInputCount
    QListWidget *Wires() const { return m_wires; }
    QSpinBox *Top() const { return m_top; }
    QComboBox *Ranking() const { return m_ranking; }
    QTableWidget *Table() const { return m_table; }
    QProgressBar *Progress() const { return m_progress; }
    QLabel *Notes() const { return m_notes; }
    QPushButton *SearchButton() const { return m_search; }
    QPushButton *CancelButton() const { return m_cancel; }
    QPushButton *UseButton() const { return m_use; }

    // The inputs: band low, band high (kHz), capacitor highest, lowest (pF),
    // stray (pF), largest edge (cm), longest wire (m), margin (%), least
    // self-resonance ratio.
    static constexpr int kInputCount = 9;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Retranslate();

    Language m_language = Language::Italian;
    QLineEdit *m_inputs[kInputCount];
    QLabel *m_labels[kInputCount + 3];
    QListWidget *m_wires;
    QSpinBox *m_top;
    QComboBox *m_ranking;
    QTableWidget *m_table;
    QProgressBar *m_progress;
    QLabel *m_notes;
    QPushButton *m_search, *m_cancel, *m_use, *m_close;
    std::function<void()> m_onSearch, m_onCancel, m_onHelp;
    std::function<void(int)> m_onUse;
};

} // namespace quadrix
