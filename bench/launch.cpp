// SPDX-License-Identifier: GPL-3.0-or-later
// bench_launch: notes the time and becomes the program to measure, handing
// it the start in QUADRIX_BENCH_T0 (CLOCK_MONOTONIC nanoseconds), so that the
// program can tell how long its start-up took from before its exec.
//
//   bench_launch program [arguments...]
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_launch program [arguments...]\n");
        return 2;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::string t0 = std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    setenv("QUADRIX_BENCH_T0", t0.c_str(), 1);
    execvp(argv[1], argv + 1);
    std::fprintf(stderr, "bench_launch: cannot run %s: %s\n", argv[1], std::strerror(errno));
    return 127;
}
