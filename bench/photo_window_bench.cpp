// The photo window's waits with a 24-megapixel JPEG (bench/photo_window_bench.sh makes one):
// the time from choosing the photo to the first preview, to a new preview after a frame move
// and after a change of the colour count only, as medians; the crop frame's redraw after a
// mouse move; and the peak memory of reading the photo into the session, measured in a child
// process. Targets: first preview at most 350 ms, a new preview at most 150 ms, the crop frame
// redrawn within 20 ms, peak memory at most 2.5 times one 24-bit copy.
//
//   photo_window_bench PHOTO.jpg [RUNS]
#include "graphics/photo_road.hpp"
#include "photo/photo_file.hpp"

#if __has_include("graphics/photo_pyramid.hpp") && defined(ZARVELO_BENCH_WINDOW)
#include "ui/photo_fit_dialog.hpp"
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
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
        result = fitScaledPhoto(result.scaled, session.target(), session.imageDataSize(), session.colours(),
                                session.keptColours(), session.logoRoom());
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
    std::vector<double> whole, redraw;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        PhotoFitDialog d([path](const PhotoFitDialog::PreviewSink& look) { return loadPhotoFile(path, look); }, editor,
                         PhotoSettings{}, {});
        // Sleeps until an event comes, as exec() does: a busy loop here would take the cores
        // the background work needs.
        auto waitFor = [&](auto done) {
            QElapsedTimer clock;
            clock.start();
            while (!done() && clock.elapsed() < 60000) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            return done();
        };
        auto settled = [&] { return waitFor([&] { return !d.loading() && !d.busy(); }); };
        if (!waitFor([&] { return d.previewShown() || !d.loading(); })) return 1;
        first.push_back(ms(start));
        if (!settled()) return 1;
        whole.push_back(ms(start));
        const auto move = Clock::now();
        emit d.cropView->frameDragged(40, 25);
        settled();
        moved.push_back(ms(move));
        const auto count = Clock::now();
        d.coloursSpin->setValue(d.coloursSpin->value() - 10);
        settled();
        colours.push_back(ms(count));

        // The crop frame under the mouse: a move event sent to the view, until its paint is done
        // (the view shown, so the paint is real). Each move is one pass of the event loop.
        d.show();
        QApplication::processEvents();
        CropView* view = d.cropView;
        QPointF at(view->width() / 2.0, view->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        for (int step = 0; step < 20; ++step) {
            at += QPointF(step % 2 ? -3 : 4, 2);
            const auto before = Clock::now();
            QMouseEvent moveEvent(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &moveEvent);
            view->repaint();
            redraw.push_back(ms(before));
            QApplication::processEvents();
        }
        QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &release);
        settled();
        d.hide();
    }
    std::printf("window (median of %d): first preview %.0f ms, the photo read and fitted %.0f ms, after a frame move %.0f ms, "
                "after a colour count %.0f ms\n",
                runs, median(first), median(whole), median(moved), median(colours));
    std::printf("crop frame redraw after a mouse move (median of %zu): %.1f ms\n", redraw.size(), median(redraw));
#endif
    return 0;
}
