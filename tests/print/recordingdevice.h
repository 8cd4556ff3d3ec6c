// SPDX-License-Identifier: GPL-3.0-or-later
// A print device that prints nothing: it records every call, lays the drawn
// lines out by page, and refuses the calls a test tells it to refuse.
#pragma once

#include "report/printdevice.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quadrix::test {

struct PrintedLine {
    int x;
    int y;
    std::string text;
};

// What the device saw; shared, so it outlives the device's owner.
struct PrintLog {
    std::vector<std::string> calls;              // "StartDoc <name>", "StartPage", ...
    std::vector<std::vector<PrintedLine>> pages; // lines drawn, one list per started page
    int drawnOutsidePage = 0;                    // lines drawn while no page was open
    std::string fontFace;
    int fontHeight = 0;

    std::vector<PrintedLine> Lines() const
    {
        std::vector<PrintedLine> all;
        for (const auto &page : pages)
            all.insert(all.end(), page.begin(), page.end());
        return all;
    }
};

struct RecordingSetup {
    std::string name = "Recorder";
    int logPixelsX = 600;
    int logPixelsY = 600;
    int vertRes = 6600;   // 11 inches
    int cellHeight = 114; // as Courier New at 100 pixels
    int internalLeading = 14;
    bool failStartDoc = false;
    int failStartPage = -1; // the n-th StartPage call (from 0) fails
    int failEndPage = -1;   // the n-th EndPage call (from 0) fails
    bool failEndDoc = false;
};

class RecordingDevice final : public PrintDevice {
public:
    RecordingDevice(RecordingSetup setup, std::shared_ptr<PrintLog> log)
        : m_setup(std::move(setup)), m_log(std::move(log))
    {
    }

    std::string Name() const override { return m_setup.name; }
    int LogPixelsX() const override { return m_setup.logPixelsX; }
    int LogPixelsY() const override { return m_setup.logPixelsY; }
    int VertRes() const override { return m_setup.vertRes; }

    bool SelectFont(const std::string &face, int pixelHeight) override
    {
        m_log->calls.push_back("SelectFont");
        m_log->fontFace = face;
        m_log->fontHeight = pixelHeight;
        return true;
    }

    PrintTextMetrics TextMetrics() const override { return {m_setup.cellHeight, m_setup.internalLeading}; }

    bool StartDoc(const std::string &documentName) override
    {
        m_log->calls.push_back("StartDoc " + documentName);
        return !m_setup.failStartDoc;
    }

    bool StartPage() override
    {
        m_log->calls.push_back("StartPage");
        if (m_startPages++ == m_setup.failStartPage)
            return false;
        m_log->pages.emplace_back();
        m_pageOpen = true;
        return true;
    }

    bool EndPage() override
    {
        m_log->calls.push_back("EndPage");
        if (m_endPages++ == m_setup.failEndPage)
            return false;
        m_pageOpen = false;
        return true;
    }

    bool EndDoc() override
    {
        m_log->calls.push_back("EndDoc");
        return !m_setup.failEndDoc;
    }

    void AbortDoc() override { m_log->calls.push_back("AbortDoc"); }

    void TextOut(int x, int y, const std::string &text) override
    {
        m_log->calls.push_back("TextOut");
        if (!m_pageOpen) {
            ++m_log->drawnOutsidePage;
            return;
        }
        m_log->pages.back().push_back({x, y, text});
    }

private:
    RecordingSetup m_setup;
    std::shared_ptr<PrintLog> m_log;
    int m_startPages = 0;
    int m_endPages = 0;
    bool m_pageOpen = false;
};

} // namespace quadrix::test
