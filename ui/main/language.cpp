// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/language.h"

#include "res/maintemplate.h"

namespace quadrix {

// Each row pairs a control id with its Italian and English caption; CaptionOf scans the rows in
// this order. The array's size must equal the rows written here, and the header declares the same
// 27.
const std::array<CaptionRow, 27> kCaptionTable{{
    {IDC_GROUP_FRAME, "Telaio", "Frame"},
    {IDC_GROUP_FMIN, "Frequenza minima", "Lowest frequency"},
    {IDC_GROUP_FMAX, "Frequenza massima", "Highest frequency"},
    {IDC_LABEL_TURNS, "Numero spire", "Number of turns"},
    {IDC_LABEL_EDGE, "Lato telaio  [cm]", "Edge length  [cm]"},
    {IDC_LABEL_SPACING, "Distanza spire centro-centro  [mm]", "Turns spacing  [mm]"},
    {IDC_LABEL_WIRE_DIAMETER, "Diametro filo  [mm]", "Wire diameter  [mm]"},
    {IDC_LABEL_WIRE_LENGTH, "Filo occorrente  [m]", "Wire length required  [m]"},
    {IDC_LABEL_WINDING_WIDTH, "Ampiezza avvolgimento  [cm]", "Loop width  [cm]"},
    {IDC_LABEL_WINDING_RES, "Resistenza avvolgimento  [Ohm]", "Loop resistance  [Ohm]"},
    {IDC_LABEL_WINDING_CAP, "Capacità avvolgimento  [pF]", "Loop capacitance  [pF]"},
    {IDC_LABEL_INDUCTANCE, "Induttanza  L  [µH]", "Inductance  [µH]"},
    {IDC_LABEL_CMAX, "Capacità max  [pF]", "Hi capacitance  [pF]"},
    {IDC_LABEL_FMIN, "Frequenza  [kHz]", "Frequency  [kHz]"},
    {IDC_LABEL_WLMIN, "Lung. d'onda  [m]", "Wave length  [m]"},
    {IDC_LABEL_QMIN, "Fattore di merito Q", "Q factor"},
    {IDC_LABEL_THEORY_MIN, "Dato teorico", "Theoretical"},
    {IDC_LABEL_REAL_MIN, "Dato reale", "Real"},
    {IDC_LABEL_CMIN, "Capacità min  [pF]", "Lo capacitance  [pF]"},
    {IDC_LABEL_FMAX, "Frequenza  [kHz]", "Frequency  [kHz]"},
    {IDC_LABEL_WLMAX, "Lung. d'onda  [m]", "Wave length  [m]"},
    {IDC_LABEL_QMAX, "Fattore di merito Q", "Q factor"},
    {IDC_LABEL_THEORY_MAX, "Dato teorico", "Theoretical"},
    {IDC_LABEL_REAL_MAX, "Dato reale", "Real"},
    {IDC_CALC_INDUCTANCE, "Calcola Induttanza", "Calculate Inductance"},
    {IDC_CALC_FMIN, "Calcola Frequenza Minima", "Calculate Lowest Frequency"},
    {IDC_CALC_FMAX, "Calcola Frequenza Massima", "Calculate Highest Frequency"},
}};

// Rows are grouped by popup index 0, 1, 2, and each group opens with its command -1 title row.
// Rows with command 0 and empty texts are separators. The two language items carry the same text
// in both languages, so each language is always named in its own tongue. An ampersand marks a
// mnemonic, and the text after a tab shows as the item's shortcut.
const std::array<MenuRow, 18> kMenuTable{{
    {0, -1, "&File", "&File"},
    {0, ID_FILE_OPEN, "Apri...", "Open..."},
    {0, ID_FILE_SAVE_AS, "Salva...", "Save..."},
    {0, ID_FILE_PRINT, "Stampa...", "Print..."},
    {0, 0, "", ""},
    {0, ID_APP_EXIT, "Esci", "Exit"},
    {1, -1, "Visualizza", "View"},
    {1, ID_VIEW_GRAPH, "Grafico", "Graph"},
    {1, ID_VIEW_REFINED, "Stime raffinate", "Refined estimates"},
    {1, ID_VIEW_DESIGN, "Progetto da banda...", "Design from a band..."},
    {1, ID_VIEW_CALCULATOR, "Calcolatrice", "Calculator"},
    {1, 0, "", ""},
    {1, ID_LANG_ITALIAN, "Italiano", "Italiano"},
    {1, ID_LANG_ENGLISH, "English", "English"},
    {2, -1, "?", "?"},
    {2, ID_APP_HELP, "Aiuto...\tF1", "Help...\tF1"},
    {2, 0, "", ""},
    {2, ID_APP_ABOUT, "Informazioni...", "Info..."},
}};

// The search is linear over the 27 rows and the first matching id wins. The returned text is a
// string literal, so the pointer stays valid for the program's life.
const char *CaptionOf(int id, Language language)
{
    for (const CaptionRow &row : kCaptionTable)
        if (row.id == id)
            return Lang(language, row.italian, row.english);
    // An unknown id gets an empty string, never a null pointer, so callers can build a QString
    // from the result without a check.
    return "";
}

} // namespace quadrix
