// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportwriter.h"

#include "calc/apptitle.h"
#include "calc/fields.h"

namespace quadrix {

const std::array<ReportRow, 25> kReportRows{{
    {IDC_TURNS, "Numero Spire                    : ", "Number of turns                       : "},
    {IDC_EDGE, "Lato telaio                [cm] : ", "Edge length                      [cm] : "},
    {IDC_SPACING, "Spaziatura spire           [mm] : ", "Turns spacing                    [mm] : "},
    {IDC_WIRE_DIAMETER, "Diametro filo              [mm] : ", "Wire diameter                    [mm] : "},
    {IDC_WIRE_LENGTH, "\nFilo occorrente             [m] : ", "\nWire length required              [m] : "},
    {IDC_WINDING_WIDTH, "Ampiezza avvolgimento      [cm] : ", "Loop width                       [cm] : "},
    {IDC_WINDING_RES, "Resistenza avvolgimento   [Ohm] : ", "Loop resistance                 [Ohm] : "},
    {IDC_WINDING_CAP, "Capacità avvolgimento      [pF] : ", "Loop capacitance                 [pF] : "},
    {IDC_INDUCTANCE, "Induttanza L               [µH] : ", "Inductance                       [µH] : "},
    {IDC_CMAX, "\nCapacità massima           [pF] : ", "\nHighest capacitance              [pF] : "},
    {IDC_CMAX_TOTAL, "Capacità massima reale     [pF] : ", "Highest capacitance (real)       [pF] : "},
    {IDC_FMIN, "\nFrequenza minima teorica  [kHz] : ", "\nLowest frequency (theoretical)  [kHz] : "},
    {IDC_WLMIN, "Lunghezza d'onda teorica    [m] : ", "Wave length (theoretical)         [m] : "},
    {IDC_QMIN, "Fattore di merito teorico    Q  : ", "Q factor (theoretical)                : "},
    {IDC_FMIN_REAL, "\nFrequenza minima reale    [kHz] : ", "\nLowest frequency (real)         [kHz] : "},
    {IDC_WLMIN_REAL, "Lunghezza d'onda reale      [m] : ", "Wave length (real)                [m] : "},
    {IDC_QMIN_REAL, "Fattore di merito reale      Q  : ", "Q factor (real)                       : "},
    {IDC_CMIN, "\nCapacità minima            [pF] : ", "\nLowest capacitance               [pF] : "},
    {IDC_CMIN_TOTAL, "Capacità minima reale      [pF] : ", "Lowest capacitance (real)        [pF] : "},
    {IDC_FMAX, "\nFrequenza massima teorica [kHz] : ", "\nHighest frequency (theoretical) [kHz] : "},
    {IDC_WLMAX, "Lunghezza d'onda teorica    [m] : ", "Wave length (theoretical)         [m] : "},
    {IDC_QMAX, "Fattore di merito teorico    Q  : ", "Q factor (theoretical)                : "},
    {IDC_FMAX_REAL, "\nFrequenza massima reale   [kHz] : ", "\nHighest frequency (real)        [kHz] : "},
    {IDC_WLMAX_REAL, "Lunghezza d'onda reale      [m] : ", "Wave length (real)                [m] : "},
    {IDC_QMAX_REAL, "Fattore di merito reale      Q  : ", "Q factor (real)                       : "},
}};

// Each report line must hold exactly one field. A stray "\r" or "\n" in a value or file name would
// split it and shift every later line number the reader counts on.
std::string OnOneLine(std::string text)
{
    for (char &c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

// The field's text follows the label's closing blank directly, so everything after the ":" column
// is the value as the form shows it.
std::string ReportLine(const LoopForm &form, Language language, const char *italian, const char *english, int id)
{
    // Picks the label that matches the chosen language.
    std::string line = Lang(language, italian, english);
    line += OnOneLine(form.GetText(id));
    line += '\n';
    return line;
}

std::string BuildReport(const LoopForm &form, Language language, const std::string &currentFile)
{
    std::string report = kAppCaption;
    report += " - ";
    report += OnOneLine(currentFile);
    report += "\n\n";
    // The rows are written in array order, so the order of kReportRows fixes the line number of
    // each field.
    for (const ReportRow &row : kReportRows)
        report += ReportLine(form, language, row.italian, row.english, row.id);
    return report;
}

} // namespace quadrix
