// SPDX-License-Identifier: GPL-3.0-or-later
// quadrix-cli --graph and --curve-csv: the graph of a form as a PNG or SVG
// picture, painted by the same drawing as the graph window, and the curve's
// points as CSV. No display is needed.
#pragma once

#include <string>

namespace quadrix {

class LoopForm;

inline constexpr int kGraphDefaultWidth = 640;
inline constexpr int kGraphDefaultHeight = 480;
inline constexpr int kGraphMaxSide = 8192;

// "WxH" with whole numbers from 1 to kGraphMaxSide; false when it is not.
bool ParseGraphSize(const std::string &text, int &width, int &height);

// Writes the graph of form as the window shows it in a client area of
// width x height pixels: SVG when path ends in ".svg" (any case), else PNG;
// with refinedCurve, the refined tuning curve drawn over it as the window's
// "Curva raffinata" draws it (false, and the reason, when the refined model
// cannot take the loop). Runs Qt's offscreen platform inside the process
// when no application runs yet. The file is put in place only once it is
// whole. On failure, false and the message for the user.
bool WriteGraphFile(const LoopForm &form, const std::string &path, int width, int height, bool refinedCurve,
                    std::string &message);

// Writes the curve's CSV (UTF-8) the same way; needs no toolkit at all.
bool WriteCurveCsvFile(const LoopForm &form, const std::string &path, std::string &message);

} // namespace quadrix
