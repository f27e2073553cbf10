#pragma once
// Scratch folders and whole-file helpers for tests.

#include "flash/bytes.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

namespace zarvelo::test {

// A fresh folder under the system's temporary directory, removed with its content.
class TempDir {
public:
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("zarvelo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    // Never throws: a folder that cannot be removed (a path too long for the system, a file
    // still open) stays behind rather than ending the test program.
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// A folder in which this process cannot create a file, or an empty string where the system
// offers none: root writes into a folder without write permission (but not into /proc), and
// Windows ignores a folder's read-only flag.
inline std::string unwritableFolder(const TempDir& dir) {
    namespace fs = std::filesystem;
    const std::string locked = dir.file("locked");
    fs::create_directories(locked);
    std::error_code ec;
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec, ec);
    for (const std::string& folder : {locked, std::string("/proc")}) {
        if (!fs::is_directory(folder, ec)) continue;
        const std::string probe = folder + "/probe";
        if (!std::ofstream(probe, std::ios::binary)) return folder;
        fs::remove(probe, ec);
    }
    return {};
}

inline void writeFile(const std::string& path, ByteView bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace zarvelo::test
