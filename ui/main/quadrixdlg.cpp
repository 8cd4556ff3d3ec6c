// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/quadrixdlg.h"

#include "calc/loopcalc.h"
#include "res/maintemplate.h"
#include "ui/main/accessible.h"
#include "ui/main/accessnames.h"
#include "ui/main/groupbox.h"
#include "ui/startup/icons.h"
#include "ui/platform/platform.h"
#include "ui/startup/qttexts.h"
#include "ui/startup/windowpixels.h"

#include <QAction>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

#include <limits>

namespace quadrix {

namespace {

const QColor kDialogBackground(166, 202, 240);

QString Text(const char *utf8) { return QString::fromUtf8(utf8); }

// The first of the families that is installed, or an empty text. Matched by
// name against the font list, so that a missing face never sends the font
// machinery through its search for fallbacks.
QString InstalledFamily(const QStringList &candidates)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : candidates) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return {};
}

// What the dialog font comes to, worked out once per process and reused by
// every dialog made later: the face that stands for the template's font, the
// narrow face for captions that would be cut off, and the dialog base units.
struct DialogFace {
    QString family; // empty: none installed, Qt resolves the template's name
    QString narrow; // empty: no narrow face installed
    int baseUnitX = 6;
    int baseUnitY = 13;
};

// Dialog base units of a font, measured the way dialog templates are scaled:
// the average width of the 52 letters, rounded, and the font's height.
void BaseUnits(const QFont &font, int *x, int *y)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    *x = (width / 26 + 1) / 2;
    *y = metrics.height();
}

QFont DialogFont(const DialogFace &face)
{
    return QFont(face.family.isEmpty() ? Text(kDialogFontFamily) : face.family, kDialogFontPoints);
}

const DialogFace &TheDialogFace()
{
    static const DialogFace face = [] {
        // "MS Sans Serif" is rarely installed outside Windows; a face with
        // Arial's metrics keeps the template's proportions.
        const QString templateFamily = Text(kDialogFontFamily);
        QFont::insertSubstitutions(templateFamily, {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                                    QStringLiteral("Helvetica")});
        DialogFace made;
        made.family = InstalledFamily(QStringList{templateFamily} + QFont::substitutes(templateFamily));
        made.narrow = InstalledFamily({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow")});
        BaseUnits(DialogFont(made), &made.baseUnitX, &made.baseUnitY);
        return made;
    }();
    return face;
}

// Arial-like faces run wider than the template's font: a caption that would
// be cut off by its control is shown in the narrow face of the same family.
void FitCaption(QWidget *control, const QString &text)
{
    QFont font = control->parentWidget()->font();
    const int room = control->width() - 2 * control->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QString &narrow = TheDialogFace().narrow;
    if (!narrow.isEmpty() && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setFamily(narrow);
    control->setFont(font);
}

// Whether the application's default font is still the desktop's, as Qt
// keeps it until a program sets one: Qt then follows the desktop's font on
// a theme change, which DefaultFontStandIn (below) must not end.
bool &DefaultFontIsDesktops()
{
    static bool desktops = false;
    return desktops;
}

// Qt's edit fields lay out their text, still empty, in the application's
// default font while they are being made, before they take the font of
// their window. While a stand-in lives, the dialog font is the default, so
// that making the controls needs no face but the dialog's: the default
// face, which the main window never shows, is not loaded at start-up. Only
// controls inside the dialog, which take the dialog's font, are made
// meanwhile; then the default is put back as it was.
class DefaultFontStandIn {
public:
    explicit DefaultFontStandIn(const QFont &font) : m_default(QGuiApplication::font())
    {
        DefaultFontIsDesktops() = m_default == QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        QGuiApplication::setFont(font);
    }
    ~DefaultFontStandIn() { QGuiApplication::setFont(m_default); }
    DefaultFontStandIn(const DefaultFontStandIn &) = delete;
    DefaultFontStandIn &operator=(const DefaultFontStandIn &) = delete;

private:
    const QFont m_default;
};

} // namespace

CQuadrixDlg::CQuadrixDlg(Platform &platform, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_platform(platform)
{
    // The dialog's modal run is the program's main loop. Modal to its own
    // window only, it blocks no other window: the graph window, a top-level
    // window of its own, keeps its mouse and keys.
    setWindowModality(Qt::WindowModal);
    const DialogFace &face = TheDialogFace();
    setFont(DialogFont(face));
    m_baseUnitX = face.baseUnitX;
    m_baseUnitY = face.baseUnitY;

    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    QPalette palette = m_client->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, kDialogBackground);
        palette.setColor(group, QPalette::Base, kDialogBackground);
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    m_client->setPalette(palette);
    m_client->setAutoFillBackground(true);
    m_client->installEventFilter(this);

    InstallAccessibleFactory();
    {
        const DefaultFontStandIn standIn(font());
        CreateControls();
    }
    SetLanguageMenu(0);
    // Qt's own texts (file and print dialogs, buttons, an edit field's menu)
    // speak the face's language.
    SetQtTextsLanguage(0);
    CreateShortcuts();

    const int width = DluToPixelsX(kMainWidthDlu);
    const int height = DluToPixelsY(kMainHeightDlu);
    const int menuHeight = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width, menuHeight);
    m_client->setGeometry(0, menuHeight, width, height);
    setFixedSize(width, height + menuHeight);

    m_form.SetChangeHandler([this](int id) { OnFieldChanged(m_form, id); });
    m_face.Start(m_nLanguage);
    m_form.SetWriteObserver([this](int id) { m_face.FieldWritten(id); });
    UpdateAccessibleNames();
    setWindowIcon(AppIcon());
    SetCaption();
    if (QWidget *first = Control(IDC_TURNS))
        first->setFocus(Qt::OtherFocusReason);
}

CQuadrixDlg::~CQuadrixDlg()
{
    // Widgets are deleted by QObject before the form's handlers could run.
    m_form.SetChangeHandler(nullptr);
    m_form.SetWriteObserver(nullptr);
    // The help viewer is a window of its own; it goes with the program.
    delete m_helpViewer.data();
}

int CQuadrixDlg::DluToPixelsX(int dlu) const { return (dlu * m_baseUnitX + 2) / 4; }

int CQuadrixDlg::DluToPixelsY(int dlu) const { return (dlu * m_baseUnitY + 4) / 8; }

QWidget *CQuadrixDlg::Control(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QAction *CQuadrixDlg::MenuAction(int command) const
{
    const auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

void CQuadrixDlg::CreateControls()
{
    // Created in template order, which is also the tab order. Group boxes,
    // labels and result fields let mouse clicks through to the dialog.
    for (const ControlTemplate &t : kMainTemplate) {
        QWidget *widget = nullptr;
        const QString text = Text(t.text);
        switch (t.kind) {
        case ControlKind::Edit: {
            auto *edit = new QLineEdit(m_client);
            edit->setMaxLength(std::numeric_limits<int>::max());
            // An edit field fills its rectangle with its own background
            // (the dialog's colour): a blink of its text cursor then repaints
            // the field alone, not the group box and the dialog beneath it.
            edit->setAutoFillBackground(true);
            widget = edit;
            m_form.Bind(t.id, edit);
            break;
        }
        case ControlKind::DefaultButton:
        case ControlKind::Button: {
            auto *button = new QPushButton(text, m_client);
            button->setFocusPolicy(Qt::StrongFocus);
            if (t.kind == ControlKind::DefaultButton)
                button->setDefault(true);
            widget = button;
            break;
        }
        case ControlKind::Label:
        case ControlKind::Heading:
        case ControlKind::Field:
        case ControlKind::HiddenField: {
            auto *label = new QLabel(m_client);
            label->setTextFormat(Qt::PlainText);
            label->setText(text);
            label->setAlignment(t.kind == ControlKind::Heading ? Qt::AlignHCenter | Qt::AlignTop
                                                               : Qt::AlignLeft | Qt::AlignVCenter);
            if (t.kind == ControlKind::Field || t.kind == ControlKind::HiddenField) {
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                m_form.Bind(t.id, label);
                MarkResultField(label);
            }
            if (t.kind == ControlKind::Field) {
                // A result can be selected with the left button and copied;
                // the right button still fills the example (eventFilter).
                label->setTextInteractionFlags(Qt::TextSelectableByMouse);
                label->setContextMenuPolicy(Qt::PreventContextMenu);
                label->installEventFilter(this);
            } else {
                label->setAttribute(Qt::WA_TransparentForMouseEvents);
            }
            widget = label;
            break;
        }
        case ControlKind::GroupBox: {
            auto *group = new CGroupBox(text, m_client);
            group->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = group;
            break;
        }
        }
        widget->setObjectName(QString::number(t.id));
        widget->setGeometry(DluToPixelsX(t.x), DluToPixelsY(t.y), DluToPixelsX(t.width), DluToPixelsY(t.height));
        if (t.kind == ControlKind::Label || t.kind == ControlKind::Heading)
            FitCaption(widget, text);
        if (t.kind == ControlKind::HiddenField)
            widget->hide();
        m_controls[t.id] = widget;
    }
    // Frames of the group boxes lie under the controls they surround.
    for (int id : {IDC_GROUP_FRAME, IDC_GROUP_FMIN, IDC_GROUP_FMAX})
        m_controls[id]->lower();

    const std::pair<int, void (CQuadrixDlg::*)()> buttons[] = {
        {IDC_CALC_INDUCTANCE, &CQuadrixDlg::OnCalcInductance}, {IDC_CALC_FMIN, &CQuadrixDlg::OnCalcFmin},
        {IDC_CALC_FMAX, &CQuadrixDlg::OnCalcFmax},             {IDC_FL_TO_CMAX, &CQuadrixDlg::OnFlToCmax},
        {IDC_FL_TO_CMIN, &CQuadrixDlg::OnFlToCmin},           {IDC_FC_TO_L, &CQuadrixDlg::OnFcToL},
    };
    for (const auto &[id, handler] : buttons)
        connect(static_cast<QPushButton *>(m_controls[id]), &QPushButton::clicked, this, handler);
}

void CQuadrixDlg::SetCaption()
{
    QString caption = Text(kAppCaption);
    if (!m_strCurrentFile.isEmpty())
        caption += QStringLiteral(" - ") + m_strCurrentFile;
    setWindowTitle(caption);
}

void CQuadrixDlg::CreateShortcuts()
{
    AddFileShortcuts(this);
    auto *copy = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this);
    connect(copy, &QShortcut::activated, this, &CQuadrixDlg::OnCopyReport);
}

void CQuadrixDlg::AddFileShortcuts(QWidget *window)
{
    // Shortcuts of the windows, not of the menu items: the items' texts stay
    // as they are.
    const std::pair<QKeySequence, int> commands[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_FILE_OPEN},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_FILE_SAVE_AS},
        {QKeySequence(Qt::CTRL | Qt::Key_P), ID_FILE_PRINT},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), ID_APP_EXIT},
    };
    for (const auto &[keys, command] : commands) {
        auto *shortcut = new QShortcut(keys, window);
        const int id = command;
        connect(shortcut, &QShortcut::activated, this, [this, id] { OnCommand(id); });
    }
}

void CQuadrixDlg::OnCopyReport() { m_platform.SetClipboardText(QString::fromStdString(BuildReport())); }

bool CQuadrixDlg::event(QEvent *event)
{
    // The desktop's font changed: a default font that was the desktop's
    // follows it, as Qt's own would had the stand-in never set one.
    if (event->type() == QEvent::ThemeChange && DefaultFontIsDesktops())
        QGuiApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    return QDialog::event(event);
}

bool CQuadrixDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Result fields take the left button for selecting; the right button is
    // still a click on the dialog's surface.
    if (watched != m_client && qobject_cast<QLabel *>(watched)) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            OnRButtonDown();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            return true;
        if (event->type() == QEvent::ContextMenu)
            return true;
    }
    if (watched == m_client && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A right-click that an edit field or a button passed on is not a
        // click on the dialog's surface.
        QWidget *under = m_client->childAt(mouse->position().toPoint());
        if (mouse->button() == Qt::RightButton && !qobject_cast<QLineEdit *>(under) &&
            !qobject_cast<QPushButton *>(under)) {
            OnRButtonDown();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CQuadrixDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first paint fills the whole window: its pixel buffer's memory is
    // claimed at once rather than page by page.
    ClaimWindowPixels(this);
}

void CQuadrixDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0)
            OnCommand(ID_HELP);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CQuadrixDlg::OnCommand(int id)
{
    switch (id) {
    case ID_FILE_OPEN:
        OnFileOpen();
        break;
    case ID_FILE_SAVE_AS:
        OnFileSaveAs();
        break;
    case ID_FILE_PRINT:
        OnFilePrint();
        break;
    case ID_APP_EXIT:
        // The application's exit closes the dialog as its close box does.
        close();
        break;
    case ID_VIEW_GRAPH:
        OnViewGraph();
        break;
    case ID_VIEW_CALCULATOR:
        OnViewCalculator();
        break;
    case ID_VIEW_REFINED:
        OnViewRefined();
        break;
    case ID_LANG_ITALIAN:
        OnLangItalian();
        break;
    case ID_LANG_ENGLISH:
        OnLangEnglish();
        break;
    case ID_APP_HELP:
    case ID_HELP:
        OnAppHelp();
        break;
    case ID_APP_ABOUT:
        OnAppAbout();
        break;
    default:
        break;
    }
}

void CQuadrixDlg::OnRButtonDown() { FillExampleInputs(m_form); }

void CQuadrixDlg::OnCalcInductance()
{
    CalcInductance(m_form);
    m_face.Computed(Calculation::Coil);
    RefreshRefined();
}

void CQuadrixDlg::OnCalcFmin()
{
    CalcFrequency(m_form, true);
    m_face.Computed(Calculation::LowEnd);
    RefreshGraph();
}

void CQuadrixDlg::OnCalcFmax()
{
    CalcFrequency(m_form, false);
    m_face.Computed(Calculation::HighEnd);
    RefreshGraph();
}

void CQuadrixDlg::OnFlToCmax() { CapacitanceForFrequency(m_form, true); }

void CQuadrixDlg::OnFlToCmin() { CapacitanceForFrequency(m_form, false); }

void CQuadrixDlg::OnFcToL() { InductanceForFrequency(m_form); }

void CQuadrixDlg::OnLangItalian() { SetLanguage(0); }

void CQuadrixDlg::OnLangEnglish() { SetLanguage(1); }

void CQuadrixDlg::SetLanguage(int language)
{
    SetLanguageMenu(language);
    m_nLanguage = language;
    UpdateCaptions();
    // Beyond the captions: what the fields tell, what a screen reader hears,
    // Qt's own texts and an open help document follow the face.
    m_face.SetLanguage(m_nLanguage);
    UpdateAccessibleNames();
    SetQtTextsLanguage(m_nLanguage);
    ReloadHelpViewer();
    ShowRefinedFigures();
    m_graph.UpdateAccessibleTexts();
}

void CQuadrixDlg::UpdateAccessibleNames()
{
    for (const FieldInfo &field : kFields)
        if (QWidget *widget = m_form.Widget(field.id))
            widget->setAccessibleName(QString::fromStdString(FieldAccessibleName(field.id, m_nLanguage)));
    for (int id : {IDC_FL_TO_CMAX, IDC_FL_TO_CMIN, IDC_FC_TO_L})
        if (QWidget *button = Control(id))
            button->setAccessibleName(QString::fromUtf8(ButtonAccessibleName(id, m_nLanguage)));
}

void CQuadrixDlg::SetLanguageMenu(int language)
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
            QAction *action = popup->addAction(text);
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
    const QString text = Text(Lang(m_nLanguage, italian, english));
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
