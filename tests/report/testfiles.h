// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the report tests: scratch folders, file bytes, and small file
// systems mounted for the test (root only).
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quadrix::test {

inline std::string ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The golden files of the report tests.
inline std::string Golden(const std::string &name) { return ReadBytes(std::string(QUADRIX_GOLDEN_DIR "/") + name); }

// The names in a folder, without "." and "..".
inline std::set<std::string> Listing(const std::string &folder)
{
    std::set<std::string> names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(dir);
    }
    return names;
}

inline void RemoveTree(const std::string &path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode)) {
        chmod(path.c_str(), 0700);
        for (const std::string &name : Listing(path))
            RemoveTree(path + "/" + name);
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

// A scratch folder, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/quadrix-test-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempDir()
    {
        if (!m_path.empty())
            RemoveTree(m_path);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &Path() const { return m_path; }
    std::string File(const std::string &name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// A tmpfs of the given options mounted on a folder; needs root. Mounted()
// is false when mounting is not possible here.
class TmpfsMount {
public:
    TmpfsMount(const std::string &folder, const std::string &options, unsigned long flags = 0) : m_folder(folder)
    {
        if (geteuid() == 0 && mkdir(folder.c_str(), 0755) == 0)
            m_mounted = mount("tmpfs", folder.c_str(), "tmpfs", flags, options.c_str()) == 0;
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            umount2(m_folder.c_str(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;
    bool Mounted() const { return m_mounted; }
    // Makes the mount read-only (files written before stay).
    bool MakeReadOnly()
    {
        return m_mounted && mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Fills the file system up: a filler file grows until there is no room.
    void Fill()
    {
        const std::string filler = m_folder + "/filler";
        std::FILE *file = std::fopen(filler.c_str(), "wb");
        if (!file)
            return;
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {
        }
        std::fclose(file);
    }

private:
    std::string m_folder;
    bool m_mounted = false;
};

// The peak resident memory of this process so far, in KiB.
inline long PeakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace quadrix::test
