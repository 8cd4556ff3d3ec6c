// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/quadrixdlg.h"

#include "calc/loopcalc.h"
#include "res/maintemplate.h"
#include "ui/main/accessible.h"
#include "ui/main/accessnames.h"
#include "ui/graph/graphcontroller.h"
#include "ui/help/helpcontroller.h"
#include "ui/main/groupbox.h"
#include "ui/main/readingorder.h"
#include "ui/startup/icons.h"
#include "ui/platform/platform.h"
#include "ui/refined/refinedcontroller.h"
#include "ui/startup/dialogfont.h"
#include "ui/startup/qttexts.h"
#include "ui/startup/windowpixels.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>

#include <limits>

namespace quadrix {

namespace {

const QColor kDialogBackground(166, 202, 240);

QString Text(const char *utf8) { return QString::fromUtf8(utf8); }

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
    SetLanguageMenu(Language::Italian);
    // Qt's own texts (file and print dialogs, buttons, an edit field's menu)
    // speak the face's language.
    SetQtTextsLanguage(Language::Italian);
    CreateShortcuts();

    const int width = DluToPixelsX(kMainWidthDlu);
    const int height = DluToPixelsY(kMainHeightDlu);
    const int menuHeight = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width, menuHeight);
    m_client->setGeometry(0, menuHeight, width, height);
    setFixedSize(width, height + menuHeight);

    m_form.SetChangeHandler([this](int id) { OnFieldChanged(m_form, id); });
    m_face.Start(FaceLanguage());
    m_form.SetWriteObserver([this](int id) {
        m_face.FieldWritten(id);
        m_document.FieldWritten(id);
    });
    CreateControllers();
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
    // Screen readers walk the controls in the order of the parent's list,
    // which raising sets: the order in which the eye reads them. Each group
    // comes before what it holds, so its frame lies under its controls.
    std::vector<PlacedControl> placed;
    for (const ControlTemplate &t : kMainTemplate)
        placed.push_back({t.id, m_controls[t.id]->geometry(), t.kind == ControlKind::GroupBox});
    for (int id : ReadingOrder(placed))
        m_controls[id]->raise();
    // Each caption labels its field: a screen reader reads it once, as the
    // field's label.
    for (const ControlTemplate &t : kMainTemplate)
        if (const int caption = FieldCaption(t.id))
            if (auto *label = qobject_cast<QLabel *>(Control(caption)))
                label->setBuddy(m_controls[t.id]);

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
    CreateUndoFillShortcut();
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
    if (event->type() == QEvent::ThemeChange)
        FollowDesktopFont();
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
    case ID_VIEW_DESIGN:
        OnViewDesign();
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

void CQuadrixDlg::OnCalcInductance()
{
    CalcInductance(m_form);
    m_face.Computed(Calculation::Coil);
    m_document.Calculated();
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

} // namespace quadrix
