// SPDX-License-Identifier: GPL-3.0-or-later
// Release notes: CHANGELOG.md read into releases and written as the Debian
// changelog and the AppStream releases.
#include "releasenotes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quadrix::releasenotes {
namespace {

// Reads the whole file as bytes. Binary mode keeps CR LF line endings as written. A file that
// cannot be opened yields an empty string.
std::string ReadText(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Covers an introduction list before any release, an Unreleased section to skip, an item continued
// on an indented line, backticks, CR LF endings in one section, a heading without brackets and
// with no kind, and a trailing link reference.
const char *const kChangelog = "# Changelog\n"
                               "\n"
                               "Introduction with a list:\n"
                               "- not a change\n"
                               "\n"
                               "## [Unreleased]\n"
                               "\n"
                               "### Added\n"
                               "- not released yet\n"
                               "\n"
                               "## [1.1.0] - 2027-03-01\n"
                               "\n"
                               "### Added\n"
                               "\n"
                               "- The `--graph` option of quadrix-cli,\n"
                               "  continued on a second line\n"
                               "- Fish & <chips>\n"
                               "\n"
                               "### Fixed\r\n"
                               "- A crash\r\n"
                               "\n"
                               "## 1.0.0 - 2026-12-17\n"
                               "- First release\n"
                               "\n"
                               "[1.1.0]: https://example.org/compare/1.0.0...1.1.0\n";

TEST(ReleaseNotes, ReadsReleasesNewestFirstWithoutUnreleased)
{
    std::string error;
    const std::vector<Release> releases = ParseChangelog(kChangelog, error);
    // A successful parse leaves error empty.
    EXPECT_EQ(error, "");
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_EQ(releases[0].version, "1.1.0");
    EXPECT_EQ(releases[0].date, "2027-03-01");
    ASSERT_EQ(releases[0].sections.size(), 2u);
    EXPECT_EQ(releases[0].sections[0].kind, "Added");
    // Backticks are dropped and the continuation line is joined with one space. "&" and "<" stay
    // as they are, because escaping belongs to the outputs.
    EXPECT_EQ(releases[0].sections[0].items,
              (std::vector<std::string>{"The --graph option of quadrix-cli, continued on a second line",
                                        "Fish & <chips>"}));
    EXPECT_EQ(releases[0].sections[1].kind, "Fixed");
    EXPECT_EQ(releases[0].sections[1].items, std::vector<std::string>{"A crash"});
    EXPECT_EQ(releases[1].version, "1.0.0");
    ASSERT_EQ(releases[1].sections.size(), 1u);
    // Items placed directly under a version heading land in a section whose kind is empty.
    EXPECT_EQ(releases[1].sections[0].kind, "");
    EXPECT_EQ(releases[1].sections[0].items, std::vector<std::string>{"First release"});
}

TEST(ReleaseNotes, RefusesMalformedFiles)
{
    // Each text must give an empty result and exactly this message. Note that 2026-02-29 fails
    // because 2026 is not a leap year, the duplicate is reported at the line of the second
    // heading, and the no-changes message carries no line number.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"# Changelog\n## [Unreleased]\n- soon\n", "CHANGELOG.md:3: no released version"},
        {"## [1.0.0 - 2026-12-17\n- x\n", "CHANGELOG.md:1: heading without its closing ']'"},
        {"## [v1.0] - 2026-12-17\n- x\n", "CHANGELOG.md:1: 'v1.0' is not a version"},
        {"## [1.0-1] - 2026-12-17\n- x\n", "CHANGELOG.md:1: '1.0-1' is not a version"},
        {"## [1.0.0]\n- x\n", "CHANGELOG.md:1: version 1.0.0 without ' - YYYY-MM-DD'"},
        {"## [1.0.0] - 2026-02-29\n- x\n", "CHANGELOG.md:1: '2026-02-29' is not a date YYYY-MM-DD"},
        {"## [1.0.0] - 17 Dec 2026\n- x\n", "CHANGELOG.md:1: '17 Dec 2026' is not a date YYYY-MM-DD"},
        {"## [1.0.0] - 2026-12-17\n- x\n## [1.0.0] - 2026-12-18\n- y\n", "CHANGELOG.md:3: version 1.0.0 listed twice"},
        {"## [1.0.0] - 2026-12-17\n### Added\n\n", "CHANGELOG.md: version 1.0.0 lists no changes"},
    };
    for (const auto &c : cases) {
        std::string error;
        EXPECT_TRUE(ParseChangelog(c.text, error).empty()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Valid dates become midnight UTC with the correct weekday. 2000-02-29 is accepted because 2000 is
// divisible by 400, while 2100-02-29 is not a real date. Dates before 1970, unpadded fields,
// slashes and an empty string all give an empty result.
TEST(ReleaseNotes, DatesInTheFormOfMail)
{
    const struct {
        const char *iso;
        const char *mail;
    } cases[] = {
        {"2026-12-17", "Thu, 17 Dec 2026 00:00:00 +0000"}, {"1970-01-01", "Thu, 01 Jan 1970 00:00:00 +0000"},
        {"2000-02-29", "Tue, 29 Feb 2000 00:00:00 +0000"}, {"2024-03-01", "Fri, 01 Mar 2024 00:00:00 +0000"},
        {"2027-01-03", "Sun, 03 Jan 2027 00:00:00 +0000"}, {"2100-02-29", ""},
        {"2023-02-29", ""}, {"2026-04-31", ""}, {"2026-13-01", ""}, {"2026-00-10", ""},
        {"1969-12-31", ""}, {"2026-1-017", ""}, {"2026/12/17", ""}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Rfc2822Date(c.iso), c.mail) << c.iso;
}

TEST(ReleaseNotes, DebianChangelogEntries)
{
    // Each release holds a version, a date and a list of sections, and each section holds a kind
    // and its items.
    const std::vector<Release> releases = {
        {"1.1.0",
         "2027-03-01",
         {{"Added",
           {"A long item of many words that goes on and on beyond the width of one line of the changelog, "
            "which Debian wants at most eighty columns wide"}},
          {"Fixed", {"A crash"}}}},
        {"1.0.0", "2026-12-17", {{"", {"First release"}}}},
    };
    // The revision "1" becomes "-1" after the version. A kind becomes "  * Kind:" with its items
    // on "    - " lines, and wrapped lines are indented six spaces. An empty kind puts its items
    // directly on "  * " lines. The sign-off date is the release date in mail form.
    EXPECT_EQ(DebianChangelog(releases, "quadrix", "1", "A Packager <a@example.org>"),
              "quadrix (1.1.0-1) unstable; urgency=medium\n"
              "\n"
              "  * Added:\n"
              "    - A long item of many words that goes on and on beyond the width of one\n"
              "      line of the changelog, which Debian wants at most eighty columns wide\n"
              "  * Fixed:\n"
              "    - A crash\n"
              "\n"
              " -- A Packager <a@example.org>  Mon, 01 Mar 2027 00:00:00 +0000\n"
              "\n"
              "quadrix (1.0.0-1) unstable; urgency=medium\n"
              "\n"
              "  * First release\n"
              "\n"
              " -- A Packager <a@example.org>  Thu, 17 Dec 2026 00:00:00 +0000\n");
}

TEST(ReleaseNotes, AppStreamReleasesEscapeTheText)
{
    // "&", "<", ">" and double quotes must each become an entity in the item text.
    const std::vector<Release> releases = {{"1.0.0", "2026-12-17", {{"Added", {"Fish & <chips> \"here\""}}}}};
    EXPECT_EQ(AppStreamReleases(releases), "  <releases>\n"
                                           "    <release version=\"1.0.0\" date=\"2026-12-17\">\n"
                                           "      <description>\n"
                                           "        <p>Added:</p>\n"
                                           "        <ul>\n"
                                           "          <li>Fish &amp; &lt;chips&gt; &quot;here&quot;</li>\n"
                                           "        </ul>\n"
                                           "      </description>\n"
                                           "    </release>\n"
                                           "  </releases>\n");
}

// The project's own file: it reads, its newest release is the version in
// VERSION, and its Debian changelog keeps within lintian's line width.
TEST(ReleaseNotes, TheProjectsChangelogMatchesItsVersion)
{
    std::string error;
    const std::vector<Release> releases = ParseChangelog(ReadText(QUADRIX_CHANGELOG), error);
    ASSERT_FALSE(releases.empty()) << error;
    std::string version = ReadText(QUADRIX_VERSION_FILE);
    // Strips trailing CR and LF from the version file. If the file holds only line breaks,
    // find_last_not_of returns npos, the +1 wraps to 0, and the whole text is erased.
    version.erase(version.find_last_not_of("\r\n") + 1);
    EXPECT_EQ(releases.front().version, version);
    std::istringstream lines(DebianChangelog(releases, "quadrix", "1", "Quadrix maintainers <quadrix@example.org>"));
    std::string line;
    // Every line of the generated Debian changelog must stay within 80 characters.
    while (std::getline(lines, line))
        EXPECT_LE(line.size(), 80u) << line;
}

} // namespace
} // namespace quadrix::releasenotes
