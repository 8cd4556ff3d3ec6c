// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/refined/refinedwindow.h"

#include "ui/platform/windowfit.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quadrix {

namespace {

// Passes the byte count along with the data, so the whole std::string is converted even if it
// holds a zero byte.
QString Text(const std::string &utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

QTableWidgetItem *Cell(const std::string &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(Text(text));
    // Leaving out ItemIsEditable keeps cells read-only apart from the table's edit triggers;
    // vertical centring is always added to the horizontal alignment asked for.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

} // namespace

CRefinedDlg::CRefinedDlg(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_table(new QTableWidget(this)), m_status(new QLabel(this)), m_notes(new QLabel(this)),
      m_export(new QPushButton(this)), m_close(new QPushButton(this))
{
    setObjectName(QStringLiteral("refined"));
    setSizeGripEnabled(true);
    m_table->setObjectName(QStringLiteral("refinedTable"));
    // Five columns, matching the five header labels and the span width that Show sets.
    m_table->setColumnCount(5);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_status->setTextFormat(Qt::PlainText);
    m_notes->setObjectName(QStringLiteral("refinedNotes"));
    m_notes->setTextFormat(Qt::PlainText);
    m_notes->setWordWrap(true);
    m_notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_export->setObjectName(QStringLiteral("exportNec"));
    // Neither button is auto-default, so Enter in the table presses neither export nor close.
    m_export->setAutoDefault(false);
    m_close->setAutoDefault(false);
    connect(m_export, &QPushButton::clicked, this, [this] {
        if (m_onExport)
            m_onExport();
    });
    // QDialog::reject hides the dialog, so the controller's window and its contents survive for
    // the next Toggle.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    // The status label takes the row's stretch, which pushes both buttons to the right edge.
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_export);
    buttons->addWidget(m_close);
    // The notes scroll when the screen has no room for all of them.
    auto *notes = new QScrollArea(this);
    notes->setObjectName(QStringLiteral("refinedNotesArea"));
    notes->setFrameShape(QFrame::NoFrame);
    notes->setWidgetResizable(true);
    notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notes->setWidget(m_notes);
    notes->setBackgroundRole(QPalette::Window);
    m_notesArea = notes;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 3);
    layout->addWidget(notes, 1);
    layout->addLayout(buttons);
}

void CRefinedDlg::Show(const std::vector<RefinedRow> &rows, const std::vector<std::string> &notes,
                       const RefinedTexts &texts, bool computing)
{
    setWindowTitle(Text(texts.title));
    m_table->setHorizontalHeaderLabels({Text(texts.quantity), Text(texts.unit), Text(texts.standard),
                                        Text(texts.refined), Text(texts.difference)});
    // Spans left by an earlier heading row are cleared first; otherwise a row that is now ordinary
    // would still be covered by one five-column cell.
    m_table->clearSpans();
    m_table->setRowCount(static_cast<int>(rows.size()));
    // For screen readers: the table's name, and each row headed by its
    // quantity (the headers are not shown).
    m_table->setAccessibleName(Text(texts.title));
    QFont bold = m_table->font();
    bold.setBold(true);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const RefinedRow &row = rows[static_cast<std::size_t>(r)];
        // The vertical header stays hidden, yet its items give each row a name for assistive
        // tools.
        m_table->setVerticalHeaderItem(r, new QTableWidgetItem(Text(row.quantity)));
        if (row.heading) {
            QTableWidgetItem *item = Cell(row.quantity, Qt::AlignLeft);
            item->setFont(bold);
            m_table->setItem(r, 0, item);
            // The cells under the title's span hold nothing to read.
            for (int c = 1; c < 5; ++c)
                delete m_table->takeItem(r, c);
            m_table->setSpan(r, 0, 1, 5);
            continue;
        }
        m_table->setItem(r, 0, Cell(row.quantity, Qt::AlignLeft));
        m_table->setItem(r, 1, Cell(row.unit, Qt::AlignLeft));
        m_table->setItem(r, 2, Cell(row.standard, Qt::AlignRight));
        m_table->setItem(r, 3, Cell(row.refined, Qt::AlignRight));
        m_table->setItem(r, 4, Cell(row.difference, Qt::AlignRight));
    }
    // Each note becomes one bullet line; with no notes the label is left empty.
    QString noteText;
    for (const std::string &note : notes) {
        if (!noteText.isEmpty())
            noteText += QLatin1Char('\n');
        noteText += QStringLiteral("\u2022 ") + Text(note);
    }
    m_notes->setText(noteText);
    // An empty status text means the figures shown are current.
    m_status->setText(computing ? Text(texts.computing) : QString());
    m_export->setText(Text(texts.exportNec));
    m_close->setText(Text(texts.close));

    // Sizing runs only on the first Show; later calls keep whatever size the user gave the window.
    if (!m_sized) {
        // The first time: wide enough for the whole table, tall enough for
        // every row.
        m_sized = true;
        m_table->resizeColumnsToContents();
        // Width is both frames, a vertical scroll bar and every column. For example, columns
        // summing to 640 with a 1-pixel frame and a 16-pixel bar give 658; a sum of 1200 gives
        // 1218, which the cap below lowers to 900.
        int width = m_table->frameWidth() * 2 + m_table->verticalScrollBar()->sizeHint().width();
        for (int c = 0; c < m_table->columnCount(); ++c)
            width += m_table->horizontalHeader()->sectionSize(c);
        int height = m_table->frameWidth() * 2 + m_table->horizontalHeader()->sizeHint().height();
        for (int r = 0; r < m_table->rowCount(); ++r)
            height += m_table->rowHeight(r);
        m_table->setMinimumSize(std::min(width, 900), std::min(height, 700));
        // Every note shown at the table's width, as far as the screen allows.
        const int notesWidth = m_table->minimumWidth();
        // The notes area asks for the wrapped height of the notes at the table's width, so that
        // adjustSize makes room for all of them.
        m_notesArea->setMinimumHeight(m_notes->heightForWidth(notesWidth));
        adjustSize();
        // Once adjustSize has used them, the large minimums are dropped, so the user can shrink
        // the window and let the table and notes scroll.
        m_table->setMinimumSize(200, 120);
        m_notesArea->setMinimumHeight(3 * fontMetrics().height());
        // Never larger than the screen of the main window, and wholly on it:
        // the table and the notes scroll instead.
        FitOnOwnersScreen(this, parentWidget());
    }
}

void CRefinedDlg::hideEvent(QHideEvent *event)
{
    // A closed window has no focused cell.
    m_table->setCurrentIndex(QModelIndex());
    m_table->clearSelection();
    QDialog::hideEvent(event);
}

void CRefinedDlg::keyPressEvent(QKeyEvent *event)
{
    // Only plain F1 calls for help, and it is consumed even without a handler. Any other key,
    // Escape included, goes to QDialog, so Escape hides the window as the close button does.
    if (event->key() == Qt::Key_F1 &&
        (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
        if (m_onHelp)
            m_onHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quadrix
