// SPDX-License-Identifier: GPL-3.0-or-later
// Release notes: CHANGELOG.md (Keep a Changelog) read into releases, and
// written out as the Debian package's changelog and as the <releases> of
// the AppStream metainfo. Standard library only.
#pragma once

#include <string>
#include <vector>

namespace quadrix::releasenotes {

struct Section {
    std::string kind;               // "Added", "Fixed"…; empty before any "###"
    std::vector<std::string> items; // one line each, Markdown code marks removed
};

struct Release {
    std::string version; // "1.0.0"
    std::string date;    // "2026-12-17"
    std::vector<Section> sections;
};

// Reads the released versions, newest first as they stand in the file;
// "Unreleased" is left out. On a malformed file returns no releases and
// sets `error` to a message naming the line.
std::vector<Release> ParseChangelog(const std::string &markdown, std::string &error);

// "Thu, 17 Dec 2026 00:00:00 +0000" for "2026-12-17"; empty when the date
// is not a real day of the Gregorian calendar.
std::string Rfc2822Date(const std::string &isoDate);

// The Debian changelog of `package`: one entry per release, version
// "<version>-<revision>", lines wrapped to at most 80 columns.
std::string DebianChangelog(const std::vector<Release> &releases, const std::string &package,
                            const std::string &revision, const std::string &maintainer);

// The <releases> element, indented for a child of <component>.
std::string AppStreamReleases(const std::vector<Release> &releases);

} // namespace quadrix::releasenotes
