// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/design/designwindow.h"

#include "calc/numbers.h"
#include "design/designtext.h"
#include "design/gauges.h"
#include "ui/main/language.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace quadrix
{

namespace
{

// Wraps a UTF-8 literal, so accented labels and dash signs reach Qt intact.
QString Text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// One input of the form: its label in each language, the text it starts with, and a tooltip in
// each language, where empty tooltip texts leave the field without a tip.
struct InputRow {
    const char *italian, *english, *value;
    const char *tipItalian, *tipEnglish;
};

// Rows follow the order of the pointer list in ReadRequest, so a row added or moved here must move
// with its field there.
const InputRow kInputRows[CDesignDlg::kInputCount] = {
    {"Banda, frequenza minima [kHz]", "Band, lowest frequency [kHz]", "530", "", ""},
    {"Banda, frequenza massima [kHz]", "Band, highest frequency [kHz]", "1700", "", ""},
    {"Condensatore, capacità massima [pF]", "Capacitor, highest capacitance [pF]", "500", "", ""},
    {"Condensatore, capacità minima [pF]", "Capacitor, lowest capacitance [pF]", "12", "", ""},
    {"Capacità parassita [pF]", "Stray capacitance [pF]", "10",
     "In parallelo al condensatore: i collegamenti fra telaio e condensatore (circa 1 pF ogni 2 cm di filo) e "
     "l'ingresso del ricevitore o del preamplificatore (da pochi pF a qualche decina: vedere i suoi dati).",
     "In parallel with the capacitor: the leads between loop and capacitor (about 1 pF for every 2 cm of wire) "
     "and the input of the receiver or preamplifier (a few pF to a few tens: see its data)."},
    {"Lato massimo [cm]", "Largest edge [cm]", "100", "", ""},
    {"Filo più lungo [m]", "Longest wire [m]", "200", "", ""},
    {"Margine a ogni estremo della banda [%]", "Margin at each band edge [%]", "3", "", ""},
    {"Autorisonanza minima / frequenza massima", "Least self-resonance / band's top", "2",
     "Il modello a costanti concentrate vale solo lontano dall'autorisonanza del telaio.",
     "The lumped model holds only well below the loop's self-resonance."},
};

struct Column {
    const char *italian, *english;
};
// Columns follow the order of the cells ShowDesigns builds for each row; the header labels and
// kColumnCount both come from this list, so the two must stay the same length.
const Column kColumns[] = {
    {"Spire", "Turns"},
    {"Lato [cm]", "Edge [cm]"},
    {"Passo [mm]", "Spacing [mm]"},
    {"Filo [mm]", "Wire [mm]"},
    {"Calibro", "Gauge"},
    {"Filo [m]", "Wire [m]"},
    {"Copre [kHz] (raffinato)", "Covers [kHz] (refined)"},
    {"Q inizio", "Q low"},
    {"Q centro", "Q mid"},
    {"Q fine", "Q high"},
    {"Banda −3 dB [kHz]", "−3 dB bandwidth [kHz]"},
    {"Autorisonanza [kHz]", "Self-resonance [kHz]"},
    {"Segnale [m]", "Signal [m]"},
    {"Dato reale [kHz]", "Real range [kHz]"},
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

// A cell that sorts by its number, not by its text.
class NumberItem : public QTableWidgetItem
{
public:
    // The sort key lives in Qt::UserRole apart from the shown text, so a dash or a range such as
    // 530–1700 still sorts by a number.
    NumberItem(const QString &text, double key) : QTableWidgetItem(text) { setData(Qt::UserRole, key); }
    bool operator<(const QTableWidgetItem &other) const override
    {
        const double a = data(Qt::UserRole).toDouble(), b = other.data(Qt::UserRole).toDouble();
        // A NaN key sorts after every number and ties with another NaN: with a = 5 and b = NaN the
        // result is true, with a = NaN it is false either way, so empty cells gather at the bottom
        // of an ascending sort.
        if (std::isnan(a) || std::isnan(b))
            return !std::isnan(a) && std::isnan(b);
        return a < b;
    }
};

// An empty text from FormatFixed becomes a dash, so no cell is left blank.
QString Fixed(double value, int decimals)
{
    const std::string text = FormatFixed(value, decimals);
    return text.empty() ? QStringLiteral("—") : QString::fromStdString(text);
}

QString Range(double lo, double hi)
{
    // Either end missing turns the whole range into a dash rather than half a range.
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return QStringLiteral("—");
    return Fixed(lo, 0) + QString::fromUtf8("–") + Fixed(hi, 0);
}

} // namespace

// Widgets are built top to bottom: form and wire list side by side, the run row, the table and its
// notes, then the buttons; all texts come from the Retranslate call at the end.
CDesignDlg::CDesignDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("designWindow"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);

    auto *form = new QFormLayout;
    // Stretch 3 against 2 gives the form three fifths of the top row's width and the wire list the
    // rest.
    top->addLayout(form, 3);
    for (int i = 0; i < kInputCount; ++i) {
        m_labels[i] = new QLabel(this);
        m_inputs[i] = new QLineEdit(QString::fromUtf8(kInputRows[i].value), this);
        m_inputs[i]->setObjectName(QStringLiteral("designInput%1").arg(i));
        m_labels[i]->setBuddy(m_inputs[i]);
        form->addRow(m_labels[i], m_inputs[i]);
    }
    // The three labels after the inputs belong in turn to the count of designs, the ranking and
    // the wire list, which is why m_labels holds kInputCount + 3.
    m_labels[kInputCount] = new QLabel(this);
    m_top = new QSpinBox(this);
    m_top->setRange(1, design::kMaxTop);
    m_top->setValue(10);
    m_labels[kInputCount]->setBuddy(m_top);
    form->addRow(m_labels[kInputCount], m_top);
    m_labels[kInputCount + 1] = new QLabel(this);
    // Left empty here; Retranslate fills it with the rankings in the current language.
    m_ranking = new QComboBox(this);
    m_labels[kInputCount + 1]->setBuddy(m_ranking);
    form->addRow(m_labels[kInputCount + 1], m_ranking);

    auto *wiresBox = new QVBoxLayout;
    top->addLayout(wiresBox, 2);
    m_labels[kInputCount + 2] = new QLabel(this);
    m_wires = new QListWidget(this);
    m_labels[kInputCount + 2]->setBuddy(m_wires);
    // Each wire's diameter in mm rides in Qt::UserRole, which ReadRequest collects from the
    // checked rows; the text is only for show.
    for (const design::WireSize &w : design::CommonWires()) {
        auto *item =
            new QListWidgetItem(QString::fromStdString(design::ShortNumber(w.mm, 3)) + QStringLiteral(" mm (") +
                                QString::fromStdString(w.name) + QStringLiteral(")"));
        item->setData(Qt::UserRole, w.mm);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(w.preselected ? Qt::Checked : Qt::Unchecked);
        m_wires->addItem(item);
    }
    wiresBox->addWidget(m_labels[kInputCount + 2]);
    wiresBox->addWidget(m_wires);

    auto *run = new QHBoxLayout;
    layout->addLayout(run);
    m_search = new QPushButton(this);
    m_cancel = new QPushButton(this);
    m_progress = new QProgressBar(this);
    // Cancel starts disabled; SetRunning swaps the two buttons while a search runs.
    m_cancel->setEnabled(false);
    // As the default button, Search answers Enter pressed in any input.
    m_search->setDefault(true);
    run->addWidget(m_search);
    run->addWidget(m_cancel);
    run->addWidget(m_progress, 1);

    m_table = new QTableWidget(0, kColumnCount, this);
    // Whole rows, one at a time, and no editing, so CurrentDesign always reads a single design.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Ranked as the search ranks until a column is chosen.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Sorting is on while the table is empty; ShowDesigns turns it off for each fill.
    m_table->setSortingEnabled(true);
    layout->addWidget(m_table, 1);
    m_notes = new QLabel(this);
    m_notes->setTextFormat(Qt::PlainText);
    m_notes->setWordWrap(true);
    layout->addWidget(m_notes);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    m_use = new QPushButton(this);
    m_use->setEnabled(false);
    m_close = new QPushButton(this);
    buttons->addStretch(1);
    buttons->addWidget(m_use);
    buttons->addWidget(m_close);

    // Each button only forwards to the handler the controller set; a click before one is set does
    // nothing.
    connect(m_search, &QPushButton::clicked, this, [this] {
        if (m_onSearch)
            m_onSearch();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_onCancel)
            m_onCancel();
    });
    // Use reports the design's index in the list given to ShowDesigns, not its row on screen,
    // which differs once the table is sorted.
    connect(m_use, &QPushButton::clicked, this, [this] {
        if (m_onUse && CurrentDesign() >= 0)
            m_onUse(CurrentDesign());
    });
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] { m_use->setEnabled(CurrentDesign() >= 0); });
    // Close only hides, so the inputs stay as typed for the next time the window is shown.
    connect(m_close, &QPushButton::clicked, this, &QDialog::hide);
    Retranslate();
    // Fits a 1280×720 screen with room for the panel and the title bar.
    resize(1180, 600);
}

void CDesignDlg::SetLanguage(int language)
{
    m_language = language;
    Retranslate();
}

void CDesignDlg::Retranslate()
{
    const int l = m_language;
    setWindowTitle(Text(Lang(l, "Progetto da banda", "Design from a band")));
    for (int i = 0; i < kInputCount; ++i) {
        const QString label = Text(Lang(l, kInputRows[i].italian, kInputRows[i].english));
        m_labels[i]->setText(label);
        m_inputs[i]->setAccessibleName(label);
        m_inputs[i]->setToolTip(Text(Lang(l, kInputRows[i].tipItalian, kInputRows[i].tipEnglish)));
    }
    m_labels[kInputCount]->setText(Text(Lang(l, "Progetti da mostrare", "Designs to show")));
    m_top->setAccessibleName(m_labels[kInputCount]->text());
    m_labels[kInputCount + 1]->setText(Text(Lang(l, "Ordine", "Ranking")));
    m_ranking->setAccessibleName(m_labels[kInputCount + 1]->text());
    // The ranking combo is rebuilt in the new language, so its choice is saved first; on the first
    // call the combo is empty, its index is -1, and max turns that into 0.
    const int chosen = std::max(0, m_ranking->currentIndex());
    m_ranking->clear();
    for (design::Ranking r : design::kRankings)
        m_ranking->addItem(QString::fromStdString(design::RankingText(r, l)));
    m_ranking->setCurrentIndex(chosen);
    m_labels[kInputCount + 2]->setText(Text(Lang(l, "Fili da provare", "Wires to try")));
    m_wires->setAccessibleName(m_labels[kInputCount + 2]->text());
    m_search->setText(Text(Lang(l, "Cerca", "Search")));
    m_cancel->setText(Text(Lang(l, "Interrompi", "Cancel")));
    m_use->setText(Text(Lang(l, "Usa questo progetto", "Use this design")));
    m_close->setText(Text(Lang(l, "Chiudi", "Close")));
    m_progress->setAccessibleName(Text(Lang(l, "Avanzamento della ricerca", "Search progress")));
    m_table->setAccessibleName(Text(Lang(l, "Progetti trovati", "Designs found")));
    m_notes->setAccessibleName(Text(Lang(l, "Note", "Notes")));
    QStringList headers;
    for (const Column &c : kColumns)
        headers << Text(Lang(l, c.italian, c.english));
    m_table->setHorizontalHeaderLabels(headers);
}

std::optional<design::Request> CDesignDlg::ReadRequest(QString *why) const
{
    design::Request r;
    // Input i lands in the i-th pointer: the first input's text becomes bandLoKHz, the ninth
    // selfResonanceRatio.
    double *const into[kInputCount] = {&r.bandLoKHz, &r.bandHiKHz, &r.cmaxPF,
                                       &r.cminPF,    &r.strayPF,   &r.maxEdgeCm,
                                       &r.maxWireM,  &r.marginPct, &r.selfResonanceRatio};
    for (int i = 0; i < kInputCount; ++i)
        *into[i] = ParseNumber(m_inputs[i]->text().toStdString());
    // Only checked wires go in; with none checked the list stays empty and CheckRequest decides
    // what that means.
    r.wiresMm.clear();
    for (int i = 0; i < m_wires->count(); ++i)
        if (m_wires->item(i)->checkState() == Qt::Checked)
            r.wiresMm.push_back(m_wires->item(i)->data(Qt::UserRole).toDouble());
    r.top = m_top->value();
    // An index of -1 from an empty combo, or anything above 3, is clamped into 0 to 3 before it
    // indexes kRankings.
    r.ranking = design::kRankings[std::clamp(m_ranking->currentIndex(), 0, 3)];
    // An empty text from CheckRequest means the request is acceptable; any other text is the
    // problem, handed back in *why when why is not null.
    const std::string problem = design::CheckRequest(r);
    if (problem.empty())
        return r;
    if (why)
        *why = QString::fromStdString(problem);
    return std::nullopt;
}

void CDesignDlg::SetRunning(bool running)
{
    m_search->setEnabled(!running);
    m_cancel->setEnabled(running);
}

void CDesignDlg::SetProgress(int done, int total)
{
    // A total of 0 would give a range of 0 to 0, which Qt shows as a busy bar; max with 1 keeps a
    // plain bar, and capping done at the top makes done 12 of total 10 show full.
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(std::min(done, std::max(total, 1)));
}

void CDesignDlg::ShowDesigns(const std::vector<design::Design> &designs, const design::Request &request)
{
    (void)request;
    // The user's sort is saved before sorting is turned off, so the refilled table is sorted the
    // same way afterwards.
    const int sortColumn = m_table->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder sortOrder = m_table->horizontalHeader()->sortIndicatorOrder();
    // With sorting on, each setItem could move its row and later cells would land in the wrong
    // rows.
    m_table->setSortingEnabled(false);
    // The columns fit their contents once, after the fill: fitted while the
    // cells were set, a fill of ten rows late in a search took about 40 ms
    // of the thread's CPU time (bench/designwindow_bench), against 0.3 ms.
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    m_table->clearContents();
    m_table->setRowCount(static_cast<int>(designs.size()));
    for (int row = 0; row < static_cast<int>(designs.size()); ++row) {
        const design::Design &d = designs[static_cast<size_t>(row)];
        const design::Geometry &g = d.geometry;
        // Each cell pairs its shown text with its sort key: the gauge sorts by wire diameter, a
        // range by its ratio, so 530–1700 kHz sorts as about 3.21.
        const std::pair<QString, double> cells[kColumnCount] = {
            {QString::number(g.turns), g.turns},
            {QString::fromStdString(design::ShortNumber(g.edgeCm, 1)), g.edgeCm},
            {QString::fromStdString(design::ShortNumber(g.spacingMm, 1)), g.spacingMm},
            {QString::fromStdString(design::ShortNumber(g.wireMm, 3)), g.wireMm},
            {QString::fromStdString(d.gauge.empty() ? "—" : d.gauge), g.wireMm},
            {Fixed(d.refined.wireLengthM, 2), d.refined.wireLengthM},
            {Range(d.CoveredLoKHz(), d.CoveredHiKHz()), d.CoveredHiKHz() / d.CoveredLoKHz()},
            {Fixed(d.qLo, 0), d.qLo},
            {Fixed(d.qMid, 0), d.qMid},
            {Fixed(d.qHi, 0), d.qHi},
            {Fixed(d.bandwidthMidKHz, 2), d.bandwidthMidKHz},
            {Fixed(d.refined.selfResonanceKHz, 0), d.refined.selfResonanceKHz},
            {Fixed(d.signalMidM, 2), d.signalMidM},
            {Range(d.calcLoKHz, d.calcHiKHz), d.calcHiKHz / d.calcLoKHz},
        };
        for (int column = 0; column < kColumnCount; ++column) {
            auto *item = new NumberItem(cells[column].first, cells[column].second);
            // Only the gauge column, index 4, holds names and aligns left; numbers align right.
            item->setTextAlignment(column == 4 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            // Column 0 carries the design's index in the given list, so CurrentDesign finds the
            // design again after the rows are sorted.
            if (column == 0)
                item->setData(Qt::UserRole + 1, row);
            m_table->setItem(row, column, item);
        }
    }
    // Restoring the saved indicator with sorting on re-sorts the new rows by it; with section -1
    // they keep the given order.
    header->setSortIndicator(sortColumn, sortOrder);
    m_table->setSortingEnabled(true);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A refill can drop the selection, so Use follows what CurrentDesign now reports.
    m_use->setEnabled(CurrentDesign() >= 0);
}

void CDesignDlg::SetNotes(const QString &notes)
{
    m_notes->setText(notes);
}

int CDesignDlg::CurrentDesign() const
{
    const QList<QTableWidgetItem *> chosen = m_table->selectedItems();
    if (chosen.isEmpty())
        return -1;
    // Single selection by rows means every selected item shares one row; column 0 of that row
    // holds the stored index, and a missing cell gives -1.
    const QTableWidgetItem *first = m_table->item(chosen.front()->row(), 0);
    return first ? first->data(Qt::UserRole + 1).toInt() : -1;
}

void CDesignDlg::keyPressEvent(QKeyEvent *event)
{
    // F1 goes to the help handler when one is set; otherwise, and for every other key, QDialog's
    // own handling applies.
    if (event->key() == Qt::Key_F1 && m_onHelp) {
        m_onHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quadrix
