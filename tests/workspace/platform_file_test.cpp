// The file layer on every system: the POSIX, Windows and portable implementations keep the
// same promises, take any path the system can hold, and say in German why they refuse.
#include "workspace/file_io.hpp"
#include "workspace/messages.hpp"
#include "workspace/platform_file.hpp"
#include "flash/messages.hpp"
#include "message_text.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/mount.h>
#endif

using namespace zarvelo;
using test::TempDir;
namespace fs = std::filesystem;

namespace {

struct Implementation {
    const char* name;
    Result<Bytes> (*read)(const std::string&, std::size_t, const Message&);
    Result<std::string> (*writeTarget)(const std::string&);
    Result<std::string> (*writeBeside)(const std::string&, ByteView);
    Status (*replaceWith)(const std::string&, const std::string&);
};

const Implementation kImplementations[] = {
    {"system", files::readFile, files::writeTarget, files::writeBeside, files::replaceWith},
    {"portable", portable_files::readFile, portable_files::writeTarget, portable_files::writeBeside,
     portable_files::replaceWith},
};

// The file system's view of a UTF-8 path, independent of the code under test (on Windows
// the narrow form would go through the ANSI code page; long paths need the \\?\ form).
fs::path native(const std::string& utf8) {
    fs::path p = fs::path(std::u8string(utf8.begin(), utf8.end())).lexically_normal();
#ifdef _WIN32
    if (p.native().size() >= 240) p = fs::path(L"\\\\?\\" + fs::absolute(p).make_preferred().native());
#endif
    return p;
}

std::size_t entries(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}
std::size_t entries(const std::string& dir) { return entries(native(dir)); }

// "PATH: REASON", the shape every file failure has.
std::string refusal(const std::string& path, WorkspaceMessage reason) {
    return messageText(WorkspaceMessage::FileFailure, path, Message(reason));
}

const Message kTooLarge(FlashMessage::FileTooLarge);

Bytes readBack(const std::string& path) {
    Result<Bytes> read = readWholeFile(path, 1 << 24, kTooLarge);
    EXPECT_TRUE(read.ok()) << read.message();
    return read.ok() ? read.value() : Bytes{};
}

bool isRoot() {
#ifdef _WIN32
    return false;
#else
    return ::geteuid() == 0;
#endif
}

}  // namespace

TEST(PlatformFiles, ReadsWritesAndReplacesAlike) {
    for (const Implementation& impl : kImplementations) {
        SCOPED_TRACE(impl.name);
        TempDir dir;
        const std::string target = dir.file("ziel.BIN");
        test::writeFile(target, Bytes{9, 9});
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        const Bytes data(200000, 0x5A);
        ASSERT_EQ(impl.writeTarget(target).value(), target);
        const Result<std::string> temp = impl.writeBeside(target, data);
        ASSERT_TRUE(temp.ok()) << temp.message();
        EXPECT_EQ(fs::path(temp.value()).parent_path(), fs::path(target).parent_path());
        EXPECT_EQ(test::readFile(target), (Bytes{9, 9}));  // untouched until replaced
        EXPECT_EQ(fs::status(temp.value()).permissions(), fs::status(target).permissions());
        const Status replaced = impl.replaceWith(temp.value(), target);
        ASSERT_TRUE(replaced.ok()) << replaced.message();
        EXPECT_EQ(test::readFile(target), data);
        EXPECT_EQ(entries(dir.file("")), 1u);

        const Result<Bytes> back = impl.read(target, 1 << 20, kTooLarge);
        ASSERT_TRUE(back.ok()) << back.message();
        EXPECT_EQ(back.value(), data);
        EXPECT_TRUE(impl.read(target, 1000, kTooLarge).is(FlashMessage::FileTooLarge));
        EXPECT_EQ(impl.read(target, data.size(), kTooLarge).value(), data);  // exactly the limit
        EXPECT_EQ(impl.read(dir.file("fehlt"), 1000, kTooLarge).message(), refusal(dir.file("fehlt"), WorkspaceMessage::FileMissing));
        EXPECT_EQ(impl.read(dir.file("leer"), 1000, kTooLarge).message(), refusal(dir.file("leer"), WorkspaceMessage::FileMissing));
        test::writeFile(dir.file("leer"), Bytes{});
        EXPECT_TRUE(impl.read(dir.file("leer"), 1000, kTooLarge).value().empty());
        fs::remove(dir.file("leer"));

        // A folder is neither read nor replaced; into a folder that does not exist, or where
        // a file stands, nothing is created.
        const std::string folder = dir.file("ordner");
        fs::create_directory(folder);
        EXPECT_EQ(impl.read(folder, 1000, kTooLarge).message(), refusal(folder, WorkspaceMessage::FileIsFolder));
        EXPECT_EQ(impl.writeTarget(folder).message(), refusal(folder, WorkspaceMessage::FileIsFolder));
        EXPECT_EQ(impl.writeBeside(dir.file("fehlt/x.BIN"), data).message(),
                  refusal(dir.file("fehlt/x.BIN"), WorkspaceMessage::FileMissing));
        EXPECT_FALSE(impl.writeBeside(target + "/x.BIN", data).message().empty());
        EXPECT_EQ(entries(dir.file("")), 2u);
        EXPECT_EQ(entries(folder), 0u);
    }
}

// Names a user gives: letters beyond ASCII, spaces, long paths; a new and an existing target.
TEST(FilePaths, AnyNameTheSystemHoldsIsReadAndReplaced) {
    const std::string longFolder(100, 'o');
    const std::vector<std::string> names = {
        "Größe.DNL",
        "Jürgen/Straße Ölmühle €.DNL",
        "mit Leerzeichen/ziel datei .BIN",
        "日本語/ナビ.DNL",
        longFolder + "/" + longFolder + "/" + std::string(150, 'n') + ".DNL",  // beyond 260 characters
        std::string(251, 'l') + ".DNL",                                       // the longest name
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string path = dir.file("") + name;
        fs::create_directories(native(path).parent_path());
        const Bytes first(5000, 0x11), second(7000, 0x22);
        const Status written = writeFileAtomically(path, first);
        ASSERT_TRUE(written.ok()) << written.message();
        ASSERT_TRUE(fs::is_regular_file(native(path))) << "written under another name";
        EXPECT_EQ(readBack(path), first);
        const Status replaced = writeFileAtomically(path, second);
        ASSERT_TRUE(replaced.ok()) << replaced.message();
        EXPECT_EQ(readBack(path), second);
        EXPECT_EQ(entries(native(path).parent_path()), 1u) << "a temporary file was left";
        // A refused check leaves the existing target and no temporary file.
        const Status refused = writeFileAtomically(
            path, first, [](const std::string&) -> Status { return Status::failure(WorkspaceMessage::VerifyChecksum); });
        EXPECT_TRUE(refused.is(WorkspaceMessage::VerifyChecksum)) << refused.message();
        EXPECT_EQ(readBack(path), second);
    }
}

// Why a read or write is refused, in German, with the path first; nothing is created.
TEST(FilePaths, RefusalsNameTheReasonInGerman) {
    TempDir dir;
    const std::string folder = dir.file("ordner"), file = dir.file("da.DNL");
    fs::create_directory(folder);
    test::writeFile(file, Bytes{1, 2, 3});
    const std::string tooLongName = dir.file(std::string(300, 'x') + ".DNL");
    struct Case {
        const char* name;
        std::string path;
        bool write;
        WorkspaceMessage reason;
    };
    const std::vector<Case> cases = {
        {"missing file", dir.file("fehlt.DNL"), false, WorkspaceMessage::FileMissing},
        {"missing folder", dir.file("fehlt/neu.DNL"), true, WorkspaceMessage::FileMissing},
        {"folder read", folder, false, WorkspaceMessage::FileIsFolder},
        {"folder written", folder, true, WorkspaceMessage::FileIsFolder},
        {"file as folder", file + "/neu.DNL", true, WorkspaceMessage::FileMissing},
        {"name too long, read", tooLongName, false, WorkspaceMessage::FilePathTooLong},
        {"name too long, written", tooLongName, true, WorkspaceMessage::FilePathTooLong},
#ifdef _WIN32
        {"device read", "NUL", false, WorkspaceMessage::FileNotRegular},
        {"device written", "NUL", true, WorkspaceMessage::FileNotRegular},
#else
        {"device read", "/dev/zero", false, WorkspaceMessage::FileNotRegular},
        {"device written", "/dev/zero", true, WorkspaceMessage::FileNotRegular},
        {"device written through a link", dir.file("null-link"), true, WorkspaceMessage::FileNotRegular},
#endif
    };
#ifndef _WIN32
    fs::create_symlink("/dev/null", dir.file("null-link"));
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Status outcome = c.write ? writeFileAtomically(c.path, Bytes{7}) : readWholeFile(c.path, 100, kTooLarge).status();
        EXPECT_EQ(outcome.message(), refusal(c.path, c.reason));
    }
#ifdef _WIN32
    EXPECT_EQ(entries(dir.file("")), 2u);
#else
    EXPECT_EQ(entries(dir.file("")), 3u);
#endif
    EXPECT_EQ(entries(folder), 0u);
    EXPECT_EQ(test::readFile(file), (Bytes{1, 2, 3}));
#ifndef _WIN32
    EXPECT_TRUE(fs::is_symlink(dir.file("null-link")));
    EXPECT_TRUE(fs::is_character_file("/dev/zero"));
#endif
}

TEST(FilePaths, NoPermissionIsSaidSo) {
    if (isRoot()) GTEST_SKIP() << "root may read and write everything";
    TempDir dir;
    const std::string target = dir.file("ziel.DNL");
    test::writeFile(target, Bytes{1, 2, 3});
#ifdef _WIN32
    // The read-only attribute: the file is not replaced.
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(writeFileAtomically(target, Bytes{4}).message(), refusal(target, WorkspaceMessage::FileNoPermission));
#else
    fs::permissions(target, fs::perms::none);
    EXPECT_EQ(readWholeFile(target, 100, kTooLarge).message(), refusal(target, WorkspaceMessage::FileNoPermission));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(dir.file(""), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(writeFileAtomically(target, Bytes{4}).message(), refusal(target, WorkspaceMessage::FileNoPermission));
    fs::permissions(dir.file(""), fs::perms::owner_all);
#endif
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(test::readFile(target), (Bytes{1, 2, 3}));
    EXPECT_EQ(entries(dir.file("")), 1u);
}

// Another program has the target open, as a viewer would (reading, sharing reads only).
TEST(FilePaths, TargetHeldOpenIsReplacedOrRefusedAsInUse) {
    TempDir dir;
    const std::string target = dir.file("offen.DNL");
    test::writeFile(target, Bytes{1, 2, 3});
#ifdef _WIN32
    HANDLE held = ::CreateFileW(native(target).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const Status outcome = writeFileAtomically(target, Bytes{4, 5});
    ::CloseHandle(held);
    // Windows cannot replace it: said so, and the target stays as it was.
    EXPECT_EQ(outcome.message(), refusal(target, WorkspaceMessage::FileInUse));
    EXPECT_EQ(test::readFile(target), (Bytes{1, 2, 3}));
#else
    const int held = ::open(target.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    const Status outcome = writeFileAtomically(target, Bytes{4, 5});
    ::close(held);
    ASSERT_TRUE(outcome.ok()) << outcome.message();
    EXPECT_EQ(test::readFile(target), (Bytes{4, 5}));
#endif
    EXPECT_EQ(entries(dir.file("")), 1u);
}

#ifndef _WIN32
// A pipe without a writer: the read is refused at once instead of waiting for one.
TEST(FilePaths, FifoIsRefusedAtOnce) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "built without threads under node: nothing could watch a read that waits";
#endif
    for (const Implementation& impl : kImplementations) {
        SCOPED_TRACE(impl.name);
        TempDir dir;
        const std::string fifo = dir.file("pipe.DNL");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        auto reading = std::async(std::launch::async, [&] { return impl.read(fifo, 1000, kTooLarge); });
        if (reading.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            ADD_FAILURE() << "the read waits for a writer";
            ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // let it go
        }
        EXPECT_EQ(reading.get().message(), refusal(fifo, WorkspaceMessage::FileNotRegular));
        EXPECT_EQ(impl.writeTarget(fifo).message(), refusal(fifo, WorkspaceMessage::FileNotRegular));
    }
    // The same through the layer every reader and writer takes.
    TempDir dir;
    const std::string fifo = dir.file("pipe.DNL");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(writeFileAtomically(fifo, Bytes{1}).message(), refusal(fifo, WorkspaceMessage::FileNotRegular));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(entries(dir.file("")), 1u);
}

// Writing through a link writes the file it leads to, through a chain of relative links,
// and keeps every link; a link to nothing yet creates its target.
TEST(FilePaths, WritingThroughALinkKeepsTheLink) {
    for (const Implementation& impl : kImplementations) {
        SCOPED_TRACE(impl.name);
        TempDir dir;
        fs::create_directories(dir.file("echt"));
        fs::create_directories(dir.file("links"));
        const std::string real = dir.file("echt/Größe.DNL");
        test::writeFile(real, Bytes{1});
        fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        fs::create_symlink("../echt/Größe.DNL", dir.file("links/zweiter"));
        fs::create_symlink("links/zweiter", dir.file("erster.DNL"));
        fs::create_symlink("echt/neu.DNL", dir.file("ins-leere.DNL"));

        for (const auto& [link, target] : {std::pair{dir.file("erster.DNL"), real},
                                           std::pair{dir.file("ins-leere.DNL"), dir.file("echt/neu.DNL")}}) {
            const Result<std::string> resolved = impl.writeTarget(link);
            ASSERT_TRUE(resolved.ok()) << resolved.message();
            EXPECT_TRUE(fs::equivalent(fs::path(resolved.value()).parent_path(), dir.file("echt")));
            const Result<std::string> temp = impl.writeBeside(resolved.value(), Bytes{2, 3});
            ASSERT_TRUE(temp.ok()) << temp.message();
            ASSERT_TRUE(impl.replaceWith(temp.value(), resolved.value()).ok());
            EXPECT_EQ(test::readFile(target), (Bytes{2, 3}));
        }
        EXPECT_TRUE(fs::is_symlink(dir.file("erster.DNL")));
        EXPECT_TRUE(fs::is_symlink(dir.file("links/zweiter")));
        EXPECT_TRUE(fs::is_symlink(dir.file("ins-leere.DNL")));
        EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_EQ(entries(dir.file("echt")), 2u);
        EXPECT_EQ(entries(dir.file("links")), 1u);

        // A loop of links is refused.
        fs::create_symlink("schleife-b", dir.file("schleife-a"));
        fs::create_symlink("schleife-a", dir.file("schleife-b"));
        EXPECT_FALSE(impl.writeTarget(dir.file("schleife-a")).ok());
    }
}

// A new file gets the usual permissions of the umask, but always stays readable for its
// owner: the save reads it back before it replaces anything.
TEST(FilePaths, NewFileFollowsTheUmaskButStaysReadable) {
    TempDir dir;
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0777}}) {
        SCOPED_TRACE(mask);
        const std::string target = dir.file("neu" + std::to_string(mask) + ".DNL");
        const mode_t previous = ::umask(mask);
        const Status written = writeFileAtomically(target, Bytes{1, 2}, [](const std::string& temp) {
            return readWholeFile(temp, 100, kTooLarge).status();
        });
        ::umask(previous);
        ASSERT_TRUE(written.ok()) << written.message();
#ifndef __EMSCRIPTEN__
        // Under node the real file takes node's own umask, not the emulated one.
        const auto mode = static_cast<mode_t>(fs::status(target).permissions());
        EXPECT_EQ(mode, (0666 & ~mask) | 0600);
#endif
    }
}
#endif

#ifdef __linux__
// A full disk says so, and what stood there before stays. Needs a small file system of its own,
// which only root can mount.
TEST(FilePaths, FullDiskIsNamedAndLeavesTheOldFile) {
    TempDir dir;
    const std::string small = dir.file("klein");
    fs::create_directory(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{small};
    const std::string target = small + "/voll.DNL";
    ASSERT_TRUE(writeFileAtomically(target, Bytes(1000, 0x11)).ok());
    const Status outcome = writeFileAtomically(target, Bytes(200000, 0x22));
    EXPECT_EQ(outcome.message(), refusal(target, WorkspaceMessage::FileDiskFull));
    EXPECT_EQ(readBack(target), Bytes(1000, 0x11));
    EXPECT_EQ(entries(small), 1u) << "a temporary file was left";
}
#endif
