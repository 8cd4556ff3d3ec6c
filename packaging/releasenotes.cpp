// SPDX-License-Identifier: GPL-3.0-or-later
#include "releasenotes.h"

#include <cstddef>
#include <set>
#include <sstream>

namespace quadrix::releasenotes {

namespace {

bool StartsWith(const std::string &text, const std::string &prefix)
{
    // compare with a count clamps at the end of text, so a text shorter than the prefix simply
    // does not match.
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string Trim(const std::string &text)
{
    // Only spaces, tabs and carriage returns are trimmed; a line of nothing but those gives an
    // empty string.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Backticks are dropped so that code spans read as plain text in both the Debian and the AppStream
// output.
std::string WithoutCodeMarks(const std::string &text)
{
    std::string plain;
    for (char c : text) {
        if (c != '`')
            plain += c;
    }
    return plain;
}

bool IsDigits(const std::string &text)
{
    // An empty text is not a number, so Rfc2822Date rejects an empty field.
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Characters an upstream version may hold in a Debian version that has a
// revision after it (a hyphen would be taken for the revision's start).
bool IsVersion(const std::string &text)
{
    // A version must start with a digit: "1.2.0" passes, while "v1.2" and "1.2-rc1" fail.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    for (char c : text) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                        c == '+' || c == '~';
        if (!ok)
            return false;
    }
    return true;
}

// Words of `text` on lines of at most `width` columns: the first starts with
// `first`, the others with `next`.
std::string Wrap(const std::string &text, const std::string &first, const std::string &next, std::size_t width)
{
    std::istringstream words(text);
    std::string word;
    std::string out;
    std::string line = first;
    bool empty = true;
    // Extraction splits at any whitespace, so runs of spaces and tabs collapse into single spaces.
    while (words >> word) {
        // A line breaks only when it already holds a word, so a word longer than the width sits
        // alone on a line that runs past it.
        if (!empty && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line = next;
            empty = true;
        }
        if (!empty)
            line += ' ';
        line += word;
        empty = false;
    }
    // The result always ends in a newline; an empty text gives just the first prefix and "\n".
    return out + line + "\n";
}

std::string XmlEscaped(const std::string &text)
{
    std::string out;
    // Each character is replaced once, so the '&' of an inserted entity is never escaped again.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

std::string Rfc2822Date(const std::string &isoDate)
{
    // Anything but exactly four digits, a hyphen, two digits, a hyphen and two digits gives an
    // empty string, which ParseChangelog uses as the test of a date.
    if (isoDate.size() != 10 || isoDate[4] != '-' || isoDate[7] != '-')
        return std::string();
    const std::string ys = isoDate.substr(0, 4), ms = isoDate.substr(5, 2), ds = isoDate.substr(8, 2);
    if (!IsDigits(ys) || !IsDigits(ms) || !IsDigits(ds))
        return std::string();
    // stoi is given at most four digits here and cannot fail.
    const int year = std::stoi(ys), month = std::stoi(ms), day = std::stoi(ds);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Days per month follow the Gregorian leap rule, so February 29 passes only in a leap year,
    // and years before 1970 are refused.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::string();
    // Day of the week (Sakamoto's method), 0 = Sunday.
    static const int kOffset[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the previous year, so the leap day is counted only
    // from March on.
    const int y = month < 3 ? year - 1 : year;
    const int weekday = (y + y / 4 - y / 100 + y / 400 + kOffset[month - 1] + day) % 7;
    static const char *const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The day keeps its leading zero as written, and the time is always midnight UTC.
    return std::string(kWeekdays[weekday]) + ", " + ds + " " + kMonths[month - 1] + " " + ys + " 00:00:00 +0000";
}

std::vector<Release> ParseChangelog(const std::string &markdown, std::string &error)
{
    std::vector<Release> releases;
    std::set<std::string> versions;
    error.clear();
    // Every failure sets error with the line number and returns an empty list, so the caller never
    // sees a partial parse.
    const auto fail = [&](int number, const std::string &why) {
        error = "CHANGELOG.md:" + std::to_string(number) + ": " + why;
        return std::vector<Release>();
    };

    bool inRelease = false; // false before the first version and in "Unreleased"
    bool inItem = false;    // the last line was an item or its continuation
    int number = 0;
    std::istringstream lines(markdown);
    std::string line;
    while (std::getline(lines, line)) {
        ++number;
        // Strips the carriage return of CRLF files so that prefix tests and trimming behave the
        // same for both line endings.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (StartsWith(line, "## ")) {
            inItem = false;
            std::string title = Trim(line.substr(3));
            std::string version;
            std::string rest;
            // A heading may name its version in brackets, "## [x] - date", or bare up to the first
            // space, "## x - date".
            if (StartsWith(title, "[")) {
                const std::size_t close = title.find(']');
                if (close == std::string::npos)
                    return fail(number, "heading without its closing ']'");
                version = title.substr(1, close - 1);
                rest = title.substr(close + 1);
            } else {
                const std::size_t space = title.find(' ');
                version = title.substr(0, space);
                rest = space == std::string::npos ? std::string() : title.substr(space);
            }
            // Cleared before the Unreleased check, so the lines under an Unreleased heading are
            // skipped like those before the first version.
            inRelease = false;
            if (version == "Unreleased" || version == "unreleased")
                continue;
            if (!IsVersion(version))
                return fail(number, "'" + version + "' is not a version");
            rest = Trim(rest);
            if (!StartsWith(rest, "- "))
                return fail(number, "version " + version + " without ' - YYYY-MM-DD'");
            // Only the first ten characters after "- " are taken as the date, so text after the
            // date is accepted and dropped.
            const std::string date = Trim(rest.substr(2)).substr(0, 10);
            if (Rfc2822Date(date).empty())
                return fail(number, "'" + Trim(rest.substr(2)) + "' is not a date YYYY-MM-DD");
            // The set records each version seen, so a second heading for the same version fails.
            if (!versions.insert(version).second)
                return fail(number, "version " + version + " listed twice");
            releases.push_back(Release{version, date, {}});
            inRelease = true;
            continue;
        }
        if (!inRelease) {
            inItem = false;
            continue;
        }
        // back() exists here because inRelease becomes true only right after a release is pushed.
        Release &release = releases.back();
        if (StartsWith(line, "### ")) {
            release.sections.push_back(Section{Trim(line.substr(4)), {}});
            inItem = false;
        } else if (StartsWith(line, "- ") || StartsWith(line, "* ")) {
            // Items before any "###" heading go into a section with an empty kind, which both
            // outputs print without a title.
            if (release.sections.empty())
                release.sections.push_back(Section{});
            release.sections.back().items.push_back(WithoutCodeMarks(Trim(line.substr(2))));
            inItem = true;
        } else if (inItem && StartsWith(line, "  ") && !Trim(line).empty()) {
            release.sections.back().items.back() += " " + WithoutCodeMarks(Trim(line));
        } else {
            // A blank line or any other text ends the current item, so later indented lines are no
            // longer joined to it.
            inItem = false;
        }
    }

    // Reported against the last line read, since no heading exists to point to.
    if (releases.empty())
        return fail(number, "no released version");
    // Each release needs at least one item in some section; this error has no line number.
    for (const Release &release : releases) {
        bool any = false;
        for (const Section &section : release.sections)
            any = any || !section.items.empty();
        if (!any) {
            error = "CHANGELOG.md: version " + release.version + " lists no changes";
            return {};
        }
    }
    return releases;
}

std::string DebianChangelog(const std::vector<Release> &releases, const std::string &package,
                            const std::string &revision, const std::string &maintainer)
{
    std::string out;
    for (const Release &release : releases) {
        if (!out.empty())
            out += "\n";
        // Entries follow the order of releases, with a blank line between them, and the version is
        // the release's plus "-" and the revision.
        out += package + " (" + release.version + "-" + revision + ") unstable; urgency=medium\n\n";
        for (const Section &section : release.sections) {
            if (section.items.empty())
                continue;
            if (section.kind.empty()) {
                for (const std::string &item : section.items)
                    out += Wrap(item, "  * ", "    ", 78);
                continue;
            }
            // A titled section becomes a "Kind:" bullet with its items as indented "-" sub-items;
            // untitled items are top-level "*" bullets; both are wrapped to 78 columns.
            out += "  * " + section.kind + ":\n";
            for (const std::string &item : section.items)
                out += Wrap(item, "    - ", "      ", 78);
        }
        // The trailer separates the maintainer and the date with two spaces, as Debian changelogs
        // require; the date is valid for releases produced by ParseChangelog.
        out += "\n -- " + maintainer + "  " + Rfc2822Date(release.date) + "\n";
    }
    return out;
}

std::string AppStreamReleases(const std::vector<Release> &releases)
{
    std::string out = "  <releases>\n";
    for (const Release &release : releases) {
        // The date is written unescaped; from ParseChangelog it holds only digits and hyphens.
        out += "    <release version=\"" + XmlEscaped(release.version) + "\" date=\"" + release.date + "\">\n";
        out += "      <description>\n";
        for (const Section &section : release.sections) {
            if (section.items.empty())
                continue;
            // Untitled sections give a bare list with no heading paragraph.
            if (!section.kind.empty())
                out += "        <p>" + XmlEscaped(section.kind) + ":</p>\n";
            out += "        <ul>\n";
            for (const std::string &item : section.items)
                out += "          <li>" + XmlEscaped(item) + "</li>\n";
            out += "        </ul>\n";
        }
        out += "      </description>\n";
        out += "    </release>\n";
    }
    return out + "  </releases>\n";
}

} // namespace quadrix::releasenotes
