// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/graph/graphcontroller.h"

#include "graph/curvedata.h"
#include "graph/graphpicture.h"
#include "report/fileerror.h"
#include "ui/graph/vista.h"
#include "ui/platform/loopdocument.h"
#include "ui/platform/platform.h"
#include "ui/platform/savetold.h"
#include "ui/printsvg/printsvg.h"

#include <QImage>
#include <QMenu>

namespace quadrix {

namespace {

// Only a case-insensitive .svg ending chooses SVG; any other name, with or without an ending, is
// saved as PNG.
bool IsSvgName(const QString &path) { return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive); }

} // namespace

GraphController::GraphController(CVista &graph, LoopDocument &document, Platform &platform, QWidget *owner,
                                 std::function<GraphLayout()> layout, Overlay overlay)
    : m_graph(graph), m_document(document), m_platform(platform), m_owner(owner), m_layout(std::move(layout)),
      m_overlay(std::move(overlay))
{
    // What a screen reader hears of the window speaks the face's language.
    connect(&document, &LoopDocument::languageChanged, this, [this] { m_graph.UpdateAccessibleTexts(); });
}

// A new menu in the face's current language each time; contextMenuMade lets listeners add their
// own actions before it is returned.
QMenu *GraphController::MakeContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("graphMenu"));
    const Language language = m_document.FaceLanguage();
    const auto add = [this, menu, language](const char *italian, const char *english,
                                            void (GraphController::*command)()) {
        QAction *action = menu->addAction(QString::fromUtf8(Lang(language, italian, english)));
        // Run once the menu has closed, outside its own event handling.
        connect(action, &QAction::triggered, this, command, Qt::QueuedConnection);
        return action;
    };
    add("Copia immagine", "Copy picture", &GraphController::CopyPicture);
    add("Salva immagine...", "Save picture...", &GraphController::SavePicture);
    add("Esporta dati...", "Export data...", &GraphController::ExportData);
    Q_EMIT contextMenuMade(menu);
    return menu;
}

void GraphController::Popup(QPoint globalPos)
{
    QWidget *window = m_graph.Window();
    if (!window)
        return;
    QMenu *menu = MakeContextMenu(window);
    // The menu deletes itself once hidden, so each popup frees the menu it built.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(globalPos);
}

// Drawn at the window's size and pixel ratio, so the picture matches what the screen shows; with
// no window an empty image comes back.
QImage GraphController::Picture() const
{
    const QWidget *window = m_graph.Window();
    if (!window)
        return {};
    // The refined curve too, when the window shows it.
    return RenderGraphImage(m_document.Form(), m_layout(), window->size(), window->devicePixelRatioF(), m_overlay);
}

void GraphController::CopyPicture()
{
    const QImage picture = Picture();
    // A null picture leaves the clipboard as it was.
    if (!picture.isNull())
        m_platform.SetClipboardImage(picture);
}

void GraphController::SavePicture()
{
    if (!m_graph.IsWindow())
        return;
    const std::optional<FileChoice> choice =
        ChooseTarget("Immagine PNG (*.png)|*.png|Immagine SVG (*.svg)|*.svg||",
                     "PNG picture (*.png)|*.png|SVG picture (*.svg)|*.svg||", QStringLiteral("png"));
    // The window is checked again after the file dialog, as it may have closed while the dialog
    // was open.
    if (!choice || !m_graph.IsWindow())
        return;
    // SVG pictures come from the module of printing and SVG (printsvg.h);
    // without it nothing is written and the user is told.
    QByteArray bytes;
    // If PrintSvg gives nothing, bytes stay empty and WriteFile shows an error instead of writing
    // an empty file.
    if (!IsSvgName(choice->fullPath))
        bytes = EncodePng(Picture());
    else if (const PrintSvgFunctions *functions = PrintSvg())
        bytes = functions->renderGraphSvg(m_document.Form(), m_layout(), m_graph.Window()->size(), m_overlay);
    WriteFile(choice->fullPath, bytes);
}

void GraphController::ExportData()
{
    const std::optional<FileChoice> choice = ChooseTarget(
        "Dati CSV (*.csv)|*.csv|Tutti i file (*.*)|*.*||", "CSV data (*.csv)|*.csv|All files (*.*)|*.*||",
        QStringLiteral("csv"));
    if (!choice)
        return;
    // The data come from the form alone, not from the window's picture.
    const std::string csv = CurveCsv(m_document.Form());
    WriteFile(choice->fullPath, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
}

std::optional<FileChoice> GraphController::ChooseTarget(const char *italianFilter, const char *englishFilter,
                                                        const QString &extension) const
{
    // Filters use the pipe-separated form the platform's chooser reads, picked in the face's
    // language, along with the given default extension.
    const QString filter = QString::fromUtf8(Lang(m_document.FaceLanguage(), italianFilter, englishFilter));
    return m_platform.ChooseFile(m_graph.Window(), SaveDialog(filter, extension, QStringLiteral("Quadrix")));
}

void GraphController::WriteFile(const QString &path, const QByteArray &bytes)
{
    // Messages are parented to the graph window when it exists, otherwise to the owner given at
    // construction.
    QWidget *owner = m_graph.Window() ? m_graph.Window() : m_owner;
    // Empty bytes mean no picture or SVG was made; a generic file error naming the path is shown
    // and nothing is written.
    if (bytes.isEmpty()) {
        m_platform.MessageBox(owner, QString::fromStdString(FileErrorText(FileErrorCause::Generic, path.toStdString())),
                              MessageIcon::Stop);
        return;
    }
    // Writing, and telling the user of any failure, is left to SaveTellingFailure.
    SaveTellingFailure(m_platform, owner, path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

} // namespace quadrix
