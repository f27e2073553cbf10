/*
 * Sends descriptor 2 to /dev/null while any QuietConsole lives. Under one mutex, a depth count
 * lets only the first constructor redirect and the last destructor restore, and each of them
 * flushes stderr first. Without unistd.h both do nothing.
 */
#include "photo/quiet_console.hpp"

#include <cstdio>
#include <mutex>

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define ZARVELO_QUIET_CONSOLE 1
#endif

namespace zarvelo {

namespace {

std::mutex consoleMutex;
int quietDepth = 0;
int savedConsole = -1;  // the real standard error while quiet

}  // namespace

QuietConsole::QuietConsole() {
#ifdef ZARVELO_QUIET_CONSOLE
    const std::lock_guard lock(consoleMutex);
    if (quietDepth++ > 0) return;
    std::fflush(stderr);
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (sink < 0) return;
    savedConsole = fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (savedConsole >= 0) dup2(sink, 2);
    close(sink);
#endif
}

QuietConsole::~QuietConsole() {
#ifdef ZARVELO_QUIET_CONSOLE
    const std::lock_guard lock(consoleMutex);
    // If open or the duplicate failed, savedConsole is still -1 and stderr was never moved, so
    // there is nothing to restore.
    if (--quietDepth > 0 || savedConsole < 0) return;
    std::fflush(stderr);
    dup2(savedConsole, 2);
    close(savedConsole);
    savedConsole = -1;
#endif
}

}  // namespace zarvelo
