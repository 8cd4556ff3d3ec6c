// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: the Debian changelog and the AppStream metainfo from
// CHANGELOG.md. The newest release there must be the project's version.
//
//   quadrix-releasenotes debian CHANGELOG VERSION REVISION MAINTAINER OUT
//   quadrix-releasenotes metainfo CHANGELOG VERSION TEMPLATE HOMEPAGE OUT
//
// In the metainfo template a line "@RELEASES@" becomes the <releases>
// element and a line "@HOMEPAGE@" the homepage <url> (or nothing when
// HOMEPAGE is empty).
#include "releasenotes.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

bool ReadFile(const std::string &path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return static_cast<bool>(in);
}

bool WriteFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

std::string FillTemplate(const std::string &text, const std::string &releases, const std::string &homepage)
{
    std::istringstream lines(text);
    std::string line;
    std::string out;
    while (std::getline(lines, line)) {
        const std::size_t first = line.find_first_not_of(' ');
        const std::string content = first == std::string::npos ? std::string() : line.substr(first);
        if (content == "@RELEASES@")
            out += releases;
        else if (content == "@HOMEPAGE@")
            out += homepage.empty() ? std::string() : "  <url type=\"homepage\">" + homepage + "</url>\n";
        else
            out += line + "\n";
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    namespace rn = quadrix::releasenotes;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc != 7 || (mode != "debian" && mode != "metainfo")) {
        std::cerr << "usage: quadrix-releasenotes debian CHANGELOG VERSION REVISION MAINTAINER OUT\n"
                     "       quadrix-releasenotes metainfo CHANGELOG VERSION TEMPLATE HOMEPAGE OUT\n";
        return 2;
    }
    std::string markdown;
    if (!ReadFile(argv[2], markdown)) {
        std::cerr << "quadrix-releasenotes: cannot read " << argv[2] << "\n";
        return 1;
    }
    std::string error;
    const std::vector<rn::Release> releases = rn::ParseChangelog(markdown, error);
    if (releases.empty()) {
        std::cerr << error << "\n";
        return 1;
    }
    if (releases.front().version != argv[3]) {
        std::cerr << "CHANGELOG.md: the newest release is " << releases.front().version << ", the version is "
                  << argv[3] << ": add its entry\n";
        return 1;
    }

    std::string text;
    if (mode == "debian") {
        text = rn::DebianChangelog(releases, "quadrix", argv[4], argv[5]);
    } else {
        std::string templ;
        if (!ReadFile(argv[4], templ)) {
            std::cerr << "quadrix-releasenotes: cannot read " << argv[4] << "\n";
            return 1;
        }
        text = FillTemplate(templ, rn::AppStreamReleases(releases), argv[5]);
    }
    if (!WriteFile(argv[6], text)) {
        std::cerr << "quadrix-releasenotes: cannot write " << argv[6] << "\n";
        return 1;
    }
    return 0;
}
