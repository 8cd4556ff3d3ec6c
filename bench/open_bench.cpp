// SPDX-License-Identifier: GPL-3.0-or-later
// open_bench: the time to open a stored report of about 1 KB against a 1 GiB
// file that starts with the same report (the rest a hole, so it costs no
// disk), and against a 1 MiB one made the same way. The reader stops after
// its 25 lines, so they should all take about the same time. Every file is
// checked to load before it is timed.
//
//   open_bench [folder] [iterations]     (an empty folder: a temporary one)
// With a folder, the files are written there and left for the caller (who
// times quadrix-cli on them too and removes them); without, a temporary
// folder is made and removed.
#include "calc/loopcalc.h"
#include "exampleform.h"
#include "calc/loopform.h"
#include "calc/fields.h"
#include "report/reportfile.h"
#include "report/reportreader.h"
#include "report/reportwriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

using namespace quadrix;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

bool WriteFile(const fs::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

bool Loads(const fs::path &path)
{
    MemoryLoopForm form;
    return ReadReportFile(path.string(), form).outcome == ReadResult::Outcome::Loaded &&
           form.GetText(IDC_TURNS) == "7" && form.GetText(IDC_CMIN) == "10";
}

// Median microseconds of one open of each file, in batches of ten, the files
// taking turns so that none gets a quieter machine.
std::vector<double> TimeOpens(const std::vector<fs::path> &paths, int iterations)
{
    std::vector<std::vector<double>> times(paths.size());
    MemoryLoopForm form;
    for (int n = 0; n < std::max(1, iterations / 10); ++n) {
        for (size_t f = 0; f < paths.size(); ++f) {
            const auto start = Clock::now();
            for (int i = 0; i < 10; ++i)
                ReadReportFile(paths[f].string(), form);
            const std::chrono::duration<double, std::micro> took = Clock::now() - start;
            times[f].push_back(took.count() / 10);
        }
    }
    std::vector<double> medians;
    for (auto &t : times) {
        std::sort(t.begin(), t.end());
        medians.push_back(t[t.size() / 2]);
    }
    return medians;
}

} // namespace

int main(int argc, char **argv)
{
    const bool own = argc < 2 || argv[1][0] == '\0';
    fs::path folder;
    if (own) {
        std::string name = (fs::temp_directory_path() / "quadrix-open-XXXXXX").string();
        if (!mkdtemp(name.data())) {
            std::perror("open_bench: mkdtemp");
            return 1;
        }
        folder = name;
    } else {
        folder = argv[1];
    }
    const int iterations = argc > 2 ? std::max(10, std::atoi(argv[2])) : 2000;
    const fs::path small = folder / "small.txt";
    const fs::path medium = folder / "medium.txt";
    const fs::path large = folder / "large.txt";

    const MemoryLoopForm form = test::ExampleForm();
    const std::string bytes = ToFileBytes(BuildReport(form, Language::Italian, small.string()));

    int status = 0;
    std::error_code error;
    if (!WriteFile(small, bytes) || !WriteFile(medium, bytes) || !WriteFile(large, bytes)) {
        std::fprintf(stderr, "open_bench: cannot write into %s\n", folder.c_str());
        status = 1;
    } else if (fs::resize_file(medium, std::uintmax_t{1} << 20, error), error) {
        std::fprintf(stderr, "open_bench: cannot grow %s: %s\n", medium.c_str(), error.message().c_str());
        status = 1;
    } else if (fs::resize_file(large, std::uintmax_t{1} << 30, error), error) {
        std::fprintf(stderr, "open_bench: cannot grow %s: %s\n", large.c_str(), error.message().c_str());
        status = 1;
    } else if (!Loads(small) || !Loads(medium) || !Loads(large)) {
        std::fprintf(stderr, "open_bench: a report did not load\n");
        status = 1;
    } else {
        const std::vector<double> micros = TimeOpens({small, medium, large}, iterations);
        std::printf("small_bytes %llu\nmedium_bytes %llu\nlarge_bytes %llu\n"
                    "open_small_us %.2f\nopen_medium_us %.2f\nopen_large_us %.2f\n",
                    static_cast<unsigned long long>(fs::file_size(small)),
                    static_cast<unsigned long long>(fs::file_size(medium)),
                    static_cast<unsigned long long>(fs::file_size(large)), micros[0], micros[1], micros[2]);
    }
    if (own)
        fs::remove_all(folder, error);
    return status;
}
