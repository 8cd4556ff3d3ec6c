// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog's language switch: the menu of the chosen language, the 27
// captions, and what follows the face beyond them.
#include "ui/main/quadrixdlg.h"

#include "res/maintemplate.h"
#include "ui/main/accessnames.h"
#include "ui/startup/dialogfont.h"
#include "ui/startup/qttexts.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace quadrix {

namespace {

QString Text(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

void CQuadrixDlg::OnLangItalian() { SetLanguage(Language::Italian); }

void CQuadrixDlg::OnLangEnglish() { SetLanguage(Language::English); }

void CQuadrixDlg::SetLanguage(Language language)
{
    SetLanguageMenu(language);
    m_nLanguage = language == Language::Italian ? 0 : 1;
    UpdateCaptions();
    // Beyond the captions: what the fields tell, what a screen reader hears
    // and Qt's own texts follow the face; then the secondary windows, which
    // observe the document (the help, the refined figures, the graph's
    // spoken texts, the design).
    m_face.SetLanguage(language);
    UpdateAccessibleNames();
    SetQtTextsLanguage(language);
    m_document.SetLanguage(language);
}

void CQuadrixDlg::UpdateAccessibleNames()
{
    for (const FieldInfo &field : kFields)
        if (QWidget *widget = m_form.Widget(field.id))
            widget->setAccessibleName(QString::fromStdString(FieldAccessibleName(field.id, FaceLanguage())));
    for (int id : {IDC_FL_TO_CMAX, IDC_FL_TO_CMIN, IDC_FC_TO_L})
        if (QWidget *button = Control(id))
            button->setAccessibleName(QString::fromUtf8(ButtonAccessibleName(id, FaceLanguage())));
}

void CQuadrixDlg::SetLanguageMenu(Language language)
{
    // The old popups go with their owner; the new ones get a new owner, so
    // exactly one menu is alive after any number of switches.
    m_menuBar->clear();
    m_actions.clear();
    // A switch chosen in a popup runs inside that popup's own key or mouse
    // handling, which goes on using the popup after the command returns: the
    // old popups then go once control is back in the event loop.
    if (m_pMenu && m_bInMenuCommand) {
        for (std::unique_ptr<QMenu> &menu : *m_pMenu)
            menu.release()->deleteLater();
    }
    m_pMenu = std::make_unique<std::vector<std::unique_ptr<QMenu>>>();
    m_menuState = MenuState::Stale;
    QMenu *popup = nullptr;
    for (const MenuRow &row : kMenuTable) {
        const QString text = Text(Lang(language, row.italian, row.english));
        if (row.command == -1) {
            popup = m_pMenu->emplace_back(std::make_unique<QMenu>(text)).get();
            m_menuBar->addMenu(popup);
        } else if (row.command == 0) {
            popup->addSeparator();
        } else {
            // A key written after a tab ("Aiuto...\tF1") is the item's key
            // binding: the menu shows it in the same place, and a screen
            // reader gets the text as the name and the key as the key.
            const qsizetype tab = text.indexOf(QLatin1Char('\t'));
            QAction *action = popup->addAction(tab < 0 ? text : text.left(tab));
            if (tab >= 0) {
                action->setShortcut(QKeySequence(text.mid(tab + 1), QKeySequence::PortableText));
                // Only while its menu has the keys: elsewhere the windows
                // handle the key themselves.
                action->setShortcutContext(Qt::WidgetShortcut);
            }
            const int command = row.command;
            // A mark turned over by anyone but the idle refresh is stale.
            connect(action, &QAction::toggled, this, [this] { m_menuState = MenuState::Stale; });
            connect(action, &QAction::triggered, this, [this, command] {
                m_menuState = MenuState::Stale;
                const bool outer = m_bInMenuCommand;
                m_bInMenuCommand = true;
                OnCommand(command);
                m_bInMenuCommand = outer;
            });
            m_actions[command] = action;
        }
    }
}

void CQuadrixDlg::SetDlgItemTextLang(int id, const char *italian, const char *english)
{
    const QString text = Text(Lang(FaceLanguage(), italian, english));
    QWidget *widget = Control(id);
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setText(text);
        FitCaption(label, text);
    } else if (auto *button = qobject_cast<QPushButton *>(widget))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        group->setTitle(text);
}

void CQuadrixDlg::UpdateCaptions()
{
    for (const CaptionRow &row : kCaptionTable)
        SetDlgItemTextLang(row.id, row.italian, row.english);
}

} // namespace quadrix
