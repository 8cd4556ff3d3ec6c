// SPDX-License-Identifier: GPL-3.0-or-later
// GraphController: the graph window's context menu and what it offers, the
// picture on the clipboard, the picture and the curve's data in files. The
// window itself (CVista), its margins, fonts, drawing and readout stay with
// the main dialog, which owns them; this object reads them when it needs a
// picture.
//
//   right button over the window -> Popup -> MakeContextMenu (its own three
//   items, then contextMenuMade lets others add theirs) -> an item chosen ->
//   CopyPicture / SavePicture / ExportData, once the menu has closed
//
// The language of the menu and of the file dialogs is the document's; the
// window's readout description follows it too.
#pragma once

#include "graph/canvas.h"
#include "graph/tuningcurve.h"
#include "ui/platform/platform.h"

#include <QObject>

#include <functional>
#include <optional>

class QByteArray;
class QImage;
class QMenu;
class QPoint;
class QString;
class QWidget;

namespace quadrix {

class CVista;
class LoopDocument;

class GraphController : public QObject {
    Q_OBJECT

public:
    using Overlay = std::function<void(GraphCanvas &, const GraphRect &)>;

    // owner: the main dialog (messages go to it while no window is open);
    // layout: the margins and fonts the window has now; overlay: what is
    // drawn over the standard curve, in pictures as in the window.
    GraphController(CVista &graph, LoopDocument &document, Platform &platform, QWidget *owner,
                    std::function<GraphLayout()> layout, Overlay overlay);

    // The context menu in the face's language, made anew for each use and
    // owned by parent. One place builds it: a new item is one more row there.
    QMenu *MakeContextMenu(QWidget *parent);
    // Pops that menu up over the open window at a point in screen coordinates.
    void Popup(QPoint globalPos);

    // Its commands.
    void CopyPicture();
    void SavePicture();
    void ExportData();
    // The picture the graph window shows now, at its size and pixel ratio;
    // a null image while the window is closed.
    QImage Picture() const;

Q_SIGNALS:
    // The menu's own items are in; others may add theirs.
    void contextMenuMade(QMenu *menu);

private:
    // The file to write, asked over the window with the filter of the face's
    // language.
    std::optional<FileChoice> ChooseTarget(const char *italianFilter, const char *englishFilter,
                                           const QString &extension) const;
    // Writes bytes to a file chosen by the user as reports are written, and
    // tells the user when that failed.
    void WriteFile(const QString &path, const QByteArray &bytes);

    CVista &m_graph;
    LoopDocument &m_document;
    Platform &m_platform;
    QWidget *m_owner;
    std::function<GraphLayout()> m_layout;
    Overlay m_overlay;
};

} // namespace quadrix
