// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/graphfile.h"

#include "graph/curvedata.h"
#include "graph/graphpicture.h"
#include "graph/graphsvg.h"
#include "graph/refinedoverlay.h"
#include "estimates/estimates.h"
#include "cli/offscreen.h"
#include "report/reportfile.h"

#include <QGuiApplication>
#include <QImage>

#include <cctype>
#include <memory>
#include <optional>
#include <string_view>

namespace quadrix {

namespace {

// The extension test ignores case, so "plot.SVG" gives SVG; any other name gives PNG.
bool EndsWithSvg(const std::string &path)
{
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    for (char &c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".svg";
}

// `message` is written only on failure, from the cause SaveReportFile returned.
bool Save(const std::string &path, std::string_view bytes, std::string &message)
{
    const SaveResult saved = SaveReportFile(path, bytes);
    if (saved.ok())
        return true;
    message = FileErrorText(saved.cause, path);
    return false;
}

// Five digits at most keeps the value under 100000 before the range check, so `value` cannot
// overflow; signs and spaces are refused.
bool ParseSide(std::string_view text, int &side)
{
    if (text.empty() || text.size() > 5)
        return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kGraphMaxSide)
        return false;
    side = value;
    return true;
}

} // namespace

// The first x or X splits: "800x600" gives 800 by 600, while "800x600x2" fails on the height.
// width and height change only when both sides parse.
bool ParseGraphSize(const std::string &text, int &width, int &height)
{
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    int w = 0;
    int h = 0;
    if (!ParseSide(std::string_view(text).substr(0, x), w) || !ParseSide(std::string_view(text).substr(x + 1), h))
        return false;
    width = w;
    height = h;
    return true;
}

bool WriteGraphFile(const LoopForm &form, const std::string &path, int width, int height, bool refinedCurve,
                    std::string &message)
{
    GraphOverlay overlay;
    std::vector<CurveSample> samples;
    if (refinedCurve) {
        std::string why;
        const std::optional<physics::RefinedInputs> inputs = physics::ReadRefinedInputs(form, &why);
        // A reason from ReadRefinedInputs comes first; the range check runs only when reading gave
        // none.
        if (inputs && why.empty())
            why = OutsideRefinedRange(*inputs);
        if (!inputs || !why.empty()) {
            message = "quadrix-cli: the refined model cannot take this loop" + (why.empty() ? "" : ": " + why);
            return false;
        }
        for (const RefinedSample &s : ComputeRefinedResult(*inputs, nullptr, true).curve)
            samples.push_back({s.capacitancePF / 1e12, s.frequencyKHz * 1000});
        // The overlay holds references to form and samples; it is used only by the rendering
        // below, while both still exist.
        overlay = [&form, &samples](GraphCanvas &canvas, const GraphRect &P) {
            DrawRefinedCurve(form, canvas, P, samples);
        };
    }
    // The offscreen application is held until the function returns, covering the font fitting and
    // rendering.
    const std::unique_ptr<QGuiApplication> application = StartOffscreen();
    const QSize size(width, height);
    // Fonts fitted as the window fits them on its resize, measured on an
    // image of the same kind as the one painted.
    const QImage device(1, 1, QImage::Format_RGB32);
    const GraphLayout layout = FitGraphLayout(form, size, &device);
    const QByteArray bytes =
        EndsWithSvg(path) ? RenderGraphSvg(form, layout, size, overlay)
                          : EncodePng(RenderGraphImage(form, layout, size, 1.0, overlay));
    // Rendering that produced no bytes is reported as a generic file error for the path.
    if (bytes.isEmpty()) {
        message = FileErrorText(FileErrorCause::Generic, path);
        return false;
    }
    return Save(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), message);
}

// Writes the CSV text from CurveCsv for the form, with Save's error message on failure.
bool WriteCurveCsvFile(const LoopForm &form, const std::string &path, std::string &message)
{
    return Save(path, CurveCsv(form), message);
}

} // namespace quadrix
