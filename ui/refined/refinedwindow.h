// SPDX-License-Identifier: GPL-3.0-or-later
// CRefinedDlg: the modeless "Stime raffinate" / "Refined estimates" window.
// A thin face over estimates/refinedtable: it shows the rows and notes it is
// given and reports its button and F1 to its controller (RefinedController),
// which decides what they do. Closing it only hides it.
#pragma once

#include "estimates/refinedtable.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace quadrix {

class CRefinedDlg : public QDialog {
public:
    explicit CRefinedDlg(QWidget *parent);

    // Replaces everything shown. computing: newer figures are on their way
    // (the ones shown are the last ones).
    void Show(const std::vector<RefinedRow> &rows, const std::vector<std::string> &notes, const RefinedTexts &texts,
              bool computing);

    void SetExportHandler(std::function<void()> handler) { m_onExport = std::move(handler); }
    void SetHelpHandler(std::function<void()> handler) { m_onHelp = std::move(handler); }

    QTableWidget *Table() const { return m_table; }
    QLabel *Notes() const { return m_notes; }
    QLabel *Status() const { return m_status; }
    QPushButton *ExportButton() const { return m_export; }
    QPushButton *CloseButton() const { return m_close; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTableWidget *m_table;
    QLabel *m_status;
    QLabel *m_notes;
    QScrollArea *m_notesArea;
    QPushButton *m_export;
    QPushButton *m_close;
    std::function<void()> m_onExport;
    std::function<void()> m_onHelp;
    bool m_sized = false;
};

} // namespace quadrix
