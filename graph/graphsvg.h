// SPDX-License-Identifier: GPL-3.0-or-later
// The graph as an SVG document, in a library of its own: only the programs
// that write SVG pictures need Qt Svg.
#pragma once

#include "graph/graphpicture.h"

#include <QByteArray>
#include <QSize>

namespace quadrix {

class LoopForm;

// The picture of RenderGraphImage as an SVG document of size pixels.
QByteArray RenderGraphSvg(const LoopForm &form, const GraphLayout &layout, QSize size,
                          const GraphOverlay &overlay = {});

} // namespace quadrix
