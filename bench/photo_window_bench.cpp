// The photo window's waits with a 24-megapixel JPEG (bench/photo_window_bench.sh makes one):
// the time from choosing the photo to the first preview, to a new preview after a frame move
// and after a change of the colour count only, as medians; and the peak memory of reading
// the photo into the session, measured in a child process. Targets: first preview at most
// 350 ms, a new preview at most 150 ms, peak memory at most 2.5 times one 24-bit copy.
//
//   photo_window_bench PHOTO.jpg [RUNS]
#include "graphics/photo_road.hpp"
#include "photo/photo_file.hpp"

#if __has_include("graphics/photo_pyramid.hpp") && defined(ZARVELO_BENCH_WINDOW)
#include "ui/photo_fit_dialog.hpp"
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#define WITH_WINDOW 1
#endif

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace zarvelo;
using Clock = std::chrono::steady_clock;

namespace {

StartImageEditor editorLikeAUnit() {
    StartImageEditor editor;
    editor.availableCount = 200;
    editor.imageDataSize = 50'000;
    editor.dspLogoSupported = true;
    return editor;
}

double ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

long maxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Reading the photo into the session and its first fit, in a child: its own peak, less what
// it had before.
void measureMemory(const std::string& path) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const long before = maxRssKb();
        const StartImageEditor editor = editorLikeAUnit();
        Result<Photo> photo = loadPhotoFile(path);
        long pixels = 0;
        if (photo.ok()) {
            pixels = static_cast<long>(photo->picture.width) * photo->picture.height;
            const PhotoFitSession session = photoSession(std::move(photo).value(), editor, PhotoSettings{});
            const PhotoFitResult fitted = session.fit();
            (void)fitted;
        }
        const long values[3] = {before, maxRssKb(), pixels};
        [[maybe_unused]] const auto written = write(pipeEnds[1], values, sizeof values);
        _exit(0);
    }
    close(pipeEnds[1]);
    long values[3] = {0, 0, 0};
    [[maybe_unused]] const auto got = read(pipeEnds[0], values, sizeof values);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const double copyMb = values[2] * 3.0 / (1 << 20);
    const double peakMb = (values[1] - values[0]) / 1024.0;
    std::printf("peak memory: %.0f MB above the start (%.0f MB in all), one 24-bit copy %.0f MB: %.2f copies\n", peakMb,
                values[1] / 1024.0, copyMb, copyMb > 0 ? peakMb / copyMb : 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PHOTO [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    measureMemory(path);

#ifdef WITH_WINDOW
    QApplication app(argc, argv);
#else
    QGuiApplication app(argc, argv);
#endif
    const StartImageEditor editor = editorLikeAUnit();
    std::vector<double> first, moved, colours;
#ifdef WITH_WINDOW
    QTimer wake;  // a lost wake-up costs at most this
    wake.start(50);
#endif

    // The core road as zarvelo-cli takes it: read, session, fit; a move and a colour count.
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        Result<Photo> photo = loadPhotoFile(path);
        if (!photo.ok()) {
            std::fprintf(stderr, "%s\n", photo.message().c_str());
            return 1;
        }
        PhotoFitSession session = photoSession(std::move(photo).value(), editor, PhotoSettings{});
        PhotoFitResult result = session.fit();
        first.push_back(ms(start));
        const auto move = Clock::now();
        session.moveFrame(40, 25);
        result = session.fit();
        moved.push_back(ms(move));
        const auto count = Clock::now();
        session.setColours(editor.availableCount - 10);
#if __has_include("graphics/photo_pyramid.hpp")
        // Only the count changed: the scaled picture is kept, as the window keeps it.
        result = fitScaledPhoto(result.scaled, session.target(), session.imageDataSize(), session.colours());
#else
        result = session.fit();
#endif
        colours.push_back(ms(count));
    }
    std::printf("core road (median of %d): first preview %.0f ms, after a frame move %.0f ms, after a colour count %.0f ms\n",
                runs, median(first), median(moved), median(colours));

#ifdef WITH_WINDOW
    first.clear();
    moved.clear();
    colours.clear();
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        PhotoFitDialog d([path] { return loadPhotoFile(path); }, editor, PhotoSettings{}, {});
        auto settled = [&] {
            QElapsedTimer clock;
            clock.start();
            // Sleeps until an event comes, as exec() does: a busy loop here would take the
            // cores the background work needs.
            while ((d.loading() || d.busy()) && clock.elapsed() < 60000)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            return !d.loading() && !d.busy();
        };
        if (!settled()) return 1;
        first.push_back(ms(start));
        const auto move = Clock::now();
        emit d.cropView->frameDragged(40, 25);
        settled();
        moved.push_back(ms(move));
        const auto count = Clock::now();
        d.coloursSpin->setValue(d.coloursSpin->value() - 10);
        settled();
        colours.push_back(ms(count));
    }
    std::printf("window (median of %d): first preview %.0f ms, after a frame move %.0f ms, after a colour count %.0f ms\n",
                runs, median(first), median(moved), median(colours));
#endif
    return 0;
}
