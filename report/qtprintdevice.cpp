// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/qtprintdevice.h"

#include "report/fileerror.h"
#include "report/pdfcheck.h"
#include "report/reportfile.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPointF>
#include <QPrinter>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace quadrix {

namespace {

class QtPrintDevice final : public PrintDevice {
public:
    QtPrintDevice(std::unique_ptr<QPrinter> printer, std::string targetPath)
        : m_printer(std::move(printer)), m_targetPath(std::move(targetPath))
    {
    }

    ~QtPrintDevice() override
    {
        if (m_painter.isActive())
            m_painter.end();
        DropScratch();
    }

    std::string Name() const override
    {
        // Printing to a file (PDF) names the file; a printer, its queue.
        if (!m_targetPath.empty())
            return m_targetPath;
        const QString file = m_printer->outputFileName();
        return (file.isEmpty() ? m_printer->printerName() : file).toStdString();
    }

    int LogPixelsX() const override { return m_printer->logicalDpiX(); }
    int LogPixelsY() const override { return m_printer->logicalDpiY(); }
    // The paint device of a QPrinter is its printable area.
    int VertRes() const override { return m_printer->height(); }

    bool SelectFont(const std::string &face, int pixelHeight) override
    {
        if (pixelHeight <= 0)
            return false;
        QFont font(QString::fromStdString(face));
        // Where the face is missing, fall back on a fixed-pitch one.
        font.setStyleHint(QFont::TypeWriter);
        font.setPixelSize(pixelHeight);
        m_font = font;
        m_emHeight = pixelHeight;
        if (m_painter.isActive())
            m_painter.setFont(m_font);
        return true;
    }

    PrintTextMetrics TextMetrics() const override
    {
        const QFontMetrics metrics(m_font, m_printer.get());
        const int height = metrics.ascent() + metrics.descent();
        const int em = m_emHeight > 0 ? m_emHeight : height;
        return {height, height - em};
    }

    bool StartDoc(const std::string &documentName) override
    {
        m_printer->setDocName(QString::fromStdString(documentName));
        // A PDF is written to a scratch file first; only a whole document
        // goes to the file the user named (see EndDoc).
        if (!m_printer->outputFileName().isEmpty() && !ToScratch())
            return false;
        if (!m_painter.begin(m_printer.get())) {
            DropScratch();
            return false;
        }
        m_painter.setFont(m_font);
        m_ascent = QFontMetrics(m_font, m_printer.get()).ascent();
        // QPainter opens the first page with the job.
        m_firstPagePending = true;
        return true;
    }

    bool StartPage() override
    {
        if (!Printing())
            return false;
        if (m_firstPagePending) {
            m_firstPagePending = false;
            return true;
        }
        return m_printer->newPage();
    }

    bool EndPage() override { return Printing(); }

    bool EndDoc() override
    {
        if (!m_painter.isActive())
            return false;
        const bool ended = m_painter.end() && m_printer->printerState() != QPrinter::Error;
        if (m_scratch < 0)
            return ended;
        // Qt's PDF writer does not report a failed write: the file itself
        // must show that the document is whole before it is put in place.
        bool whole = false;
        std::string bytes;
        if (ended)
            whole = ReadScratch(bytes) && PdfIsComplete(bytes);
        DropScratch();
        return whole && SaveReportFile(m_targetPath, bytes).ok();
    }

    void AbortDoc() override
    {
        if (m_painter.isActive()) {
            m_printer->abort();
            m_painter.end();
        }
        DropScratch();
    }

    void TextOut(int x, int y, const std::string &text) override
    {
        if (!m_painter.isActive() || text.empty())
            return;
        // QPainter places text on its base line; the point given is the top
        // of the character cell.
        m_painter.drawText(QPointF(x, static_cast<double>(y) + m_ascent), QString::fromStdString(text));
    }

private:
    // Points the printer at a new scratch file without a name (so that
    // nothing is left behind whatever ends the program), beside the target
    // where its folder takes one (the room is then where the PDF will be),
    // else in the temporary folder; remembers the file the user named.
    bool ToScratch()
    {
        m_target = m_printer->outputFileName();
        if (m_targetPath.empty())
            m_targetPath = QFile::encodeName(m_target).toStdString();
        int fd = NamelessFile(FolderOf(m_targetPath));
        if (fd < 0)
            fd = NamelessFile(QFile::encodeName(QDir::tempPath()).toStdString());
        if (fd < 0)
            return false;
        m_scratch = fd;
        // Qt opens the scratch through the descriptor's name, which reaches
        // the same nameless file.
        m_printer->setOutputFileName(QStringLiteral("/proc/self/fd/") + QString::number(fd));
        return true;
    }

    // A new file in folder that has no name; -1 when none could be made.
    static int NamelessFile(const std::string &folder)
    {
        const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return fd;
        // A file system without nameless files: a named one, unnamed at once.
        std::string pattern = folder + "/.quadrix-XXXXXX";
        const int named = mkostemp(pattern.data(), O_CLOEXEC);
        if (named >= 0)
            unlink(pattern.c_str());
        return named;
    }

    bool ReadScratch(std::string &bytes) const
    {
        char buffer[65536];
        for (off_t offset = 0;;) {
            const ssize_t count = pread(m_scratch, buffer, sizeof buffer, offset);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return false;
            if (count == 0)
                return true;
            bytes.append(buffer, static_cast<std::size_t>(count));
            offset += count;
        }
    }

    void DropScratch()
    {
        if (m_scratch < 0)
            return;
        close(m_scratch);
        m_scratch = -1;
        if (!m_target.isEmpty())
            m_printer->setOutputFileName(m_target);
    }

    bool Printing() const { return m_painter.isActive() && m_printer->printerState() != QPrinter::Error; }

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter; // declared after the printer: ended before it goes
    QFont m_font;
    int m_emHeight = 0;
    int m_ascent = 0;
    bool m_firstPagePending = false;
    QString m_target;         // the PDF file the user named, when printing to one
    std::string m_targetPath; // and its name as bytes
    int m_scratch = -1;       // where the PDF is written until it is whole
};

} // namespace

std::unique_ptr<PrintDevice> MakeQtPrintDevice(std::unique_ptr<QPrinter> printer, const std::string &targetPath)
{
    if (!printer)
        return nullptr;
    return std::make_unique<QtPrintDevice>(std::move(printer), targetPath);
}

} // namespace quadrix
