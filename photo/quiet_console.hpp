#pragma once
// libpng, libtiff and libjpeg write their English complaints straight to the standard error,
// past every message handler, beside the German refusal the user reads.

namespace zarvelo {

// While one lives, the process's standard error goes nowhere. Nested and concurrent decodes
// share one redirection; the last one to end puts the console back.
class QuietConsole {
public:
    QuietConsole();
    ~QuietConsole();
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;
};

}  // namespace zarvelo
