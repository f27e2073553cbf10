// Quality of the picture fit against today's best classic road, over real pictures.
//
// Input: a folder with one sub-folder per picture (bench/fit_quality.sh prepares it):
// ref.bmp, the picture scaled to 320 x 234 in 24 bits, and any number of indexed BMPs of it
// reduced by other tools (im8.bmp, pq32.bmp, ...). For every picture and firmware case,
// each reduced BMP goes through the start image editor as `zarvelo-cli import-image` takes
// it, and the best of them by SSIM is compared with the fit of ref.bmp, imported the same
// way. Both are measured on what the editor writes, decoded again.
//
// Three measures: SSIM, PSNR, and the colour of what stands out: the mean OKLab distance
// (Euclidean, OKLab's own units, L 0..1) between the reference and the result over the 0.2%
// of the reference's pixels with the highest OKLab chroma sqrt(a^2 + b^2) (ties in reading
// order). A small subject of strong colour that the result loses shows there, however
// little it moves SSIM.
//
// Folders named NAME~VARIANT are variants of picture NAME (bench/fit_quality.sh: ~grey,
// ~neargrey, ~spot); each variant gets its own summary. On the grey variants the fit is also
// held against the best pngquant result alone (pq*.bmp, every colour count prepared).
//
// Usage: fit_quality DIR [--before-after OUT.png [--photo NAME]] [--only NAME] [--variants plain,grey,...]
//        [--space ycbcr|oklab] [--chroma W] [--rounds N] [--candidates M] [--states S] [--no-classic] [--no-standouts] [--structure S] [--kmeans N] [--polish N] [--quiet]

#include "graphics/picture_fit.hpp"
#include "graphics/picture_quality.hpp"
#include "workspace/picture_file.hpp"
#include "workspace/start_image_handover.hpp"
#include "workspace/workspace.hpp"
#include "editor_result.hpp"
#include "synthetic_firmware.hpp"

#include <QImage>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <string>
#include <vector>

using namespace zarvelo;
namespace fs = std::filesystem;

namespace {

struct Case {
    std::string label;
    EditorInputs inputs;
};

std::vector<Case> firmwareCases() {
    std::vector<Case> cases;
    EditorInputs first;
    for (int v = 1; v <= 13; ++v) {
        Workspace ws;
        if (!ws.loadBytes(synth::makeSample({.version = v}).dnl, "sample.DNL").ok()) std::abort();
        EditorInputs in = editorInputs(ws);
        if (v == 1) first = in;
        cases.push_back({"sample " + std::to_string(v), in});
    }
    for (const auto& [size, entries] : {std::pair<std::size_t, int>{3456, 6}, {7714, 29}, {13724, 35}}) {
        EditorInputs in = first;
        in.imageDataSize = size;
        in.availableCount = entries;
        in.availableEntries = {};
        for (int i = 0; i < entries; ++i) in.availableEntries[static_cast<std::size_t>(i)] = true;
        in.dspLogoSupported = false;
        in.dspPicture = {};
        cases.push_back({std::to_string(size) + "/" + std::to_string(entries), in});
    }
    return cases;
}

struct Measure {
    double ssim = 0, psnr = 0, standout = 0;
    std::string name;
    RgbImage shown;
};

std::array<double, 3> okLab(Rgb c) {
    static const PerceptualSpace space{FitColourSpace::OkLab, 1.0f};
    const auto p = space.toPoint(c);
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
}

// The 0.2% most chromatic pixels of the reference (at least one).
std::vector<std::size_t> mostChromatic(const RgbImage& reference) {
    const std::size_t n = static_cast<std::size_t>(reference.width) * static_cast<std::size_t>(reference.height);
    std::vector<std::pair<double, std::size_t>> chroma(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto lab = okLab({reference.rgb[3 * i], reference.rgb[3 * i + 1], reference.rgb[3 * i + 2]});
        chroma[i] = {-std::hypot(lab[1], lab[2]), i};
    }
    const std::size_t take = std::max<std::size_t>(1, n / 500);
    std::partial_sort(chroma.begin(), chroma.begin() + static_cast<std::ptrdiff_t>(take), chroma.end());
    std::vector<std::size_t> out;
    for (std::size_t k = 0; k < take; ++k) out.push_back(chroma[k].second);
    return out;
}

double standoutDistance(const RgbImage& shown, const RgbImage& reference, const std::vector<std::size_t>& pixels) {
    double sum = 0;
    for (const std::size_t i : pixels) {
        const auto a = okLab({reference.rgb[3 * i], reference.rgb[3 * i + 1], reference.rgb[3 * i + 2]});
        const auto b = okLab({shown.rgb[3 * i], shown.rgb[3 * i + 1], shown.rgb[3 * i + 2]});
        sum += std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    }
    return sum / static_cast<double>(pixels.size());
}

std::string variantOf(const std::string& name) {
    const auto at = name.find('~');
    return at == std::string::npos ? "plain" : name.substr(at + 1);
}

struct Summary {
    std::vector<double> ssimGains, psnrGains, standoutClassic, standoutFit, pqGaps;
    int below = 0, belowPq = 0;
};

// The picture through the editor's import; what it writes, decoded, against the reference.
bool throughEditor(const StartImageEditor& takenOver, const RgbImage& picture, const RgbImage& reference,
                   const std::vector<std::size_t>& chromatic, Measure& m, bool mustKeepAll = false) {
    StartImageEditor editor = takenOver;
    const Result<ImportKind> imported = editor.importPicture(picture);
    if (!imported.ok() || imported.value() != ImportKind::StartImage) return false;
    if (mustKeepAll && (editor.AKT.count != editor.O.count || editor.maximumPossible != editor.O.count)) {
        std::fprintf(stderr, "the editor merged colours of a fitted picture (%d -> %d)\n", editor.O.count, editor.AKT.count);
        return false;
    }
    const auto result = synth::editorResult(editor);
    if (!result) return false;
    m.shown = result->shown;
    m.ssim = ssim(result->shown, reference);
    m.psnr = psnr(result->shown, reference);
    m.standout = standoutDistance(result->shown, reference, chromatic);
    return true;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool writeSideBySide(const std::string& path, const std::vector<const RgbImage*>& pictures) {
    constexpr int gap = 4;
    const int w = kStartImageWidth, h = kStartImageHeight;
    const int n = static_cast<int>(pictures.size());
    QImage out(n * w + (n - 1) * gap, h, QImage::Format_RGB888);
    out.fill(Qt::white);
    for (int k = 0; k < n; ++k)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgb c = pictures[static_cast<std::size_t>(k)]->at(x, y);
                out.setPixel(k * (w + gap) + x, y, qRgb(c.r, c.g, c.b));
            }
    return out.save(QString::fromStdString(path), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [--before-after OUT.png [--photo NAME]] [--only NAME] [settings]\n", argv[0]);
        return 2;
    }
    const fs::path dir = argv[1];
    std::string beforeAfter, photo = "EveningGlow", only, variants;
    bool quiet = false;
    FitSettings settings;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--before-after") beforeAfter = next, ++i;
        else if (a == "--photo") photo = next, ++i;
        else if (a == "--only") only = next, ++i;
        else if (a == "--variants") variants = "," + std::string(next) + ",", ++i;
        else if (a == "--quiet") quiet = true;
        else if (a == "--space") settings.space.space = std::strcmp(next, "oklab") == 0 ? FitColourSpace::OkLab : FitColourSpace::WeightedYCbCr, ++i;
        else if (a == "--chroma") settings.space.chromaWeight = std::stof(next), ++i;
        else if (a == "--rounds") settings.rounds = std::stoi(next), ++i;
        else if (a == "--candidates") settings.candidates = std::stoi(next), ++i;
        else if (a == "--structure") settings.structure = std::stof(next), ++i;
        else if (a == "--no-classic") settings.classicRoad = false;
        else if (a == "--no-standouts") settings.standouts = false;
        else if (a == "--states") settings.states = std::stoi(next), ++i;
        else if (a == "--polish") settings.polish = std::stoi(next), ++i;
        else if (a == "--kmeans") settings.kmeansRounds = std::stoi(next), ++i;
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }

    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_directory() && fs::exists(entry.path() / "ref.bmp") &&
            (only.empty() || entry.path().filename() == only) &&
            (variants.empty() || variants.find("," + variantOf(entry.path().filename().string()) + ",") != std::string::npos))
            pictures.push_back(entry.path());
    std::sort(pictures.begin(), pictures.end());
    if (pictures.empty()) {
        std::fprintf(stderr, "no pictures in %s\n", dir.c_str());
        return 1;
    }
    const std::vector<Case> cases = firmwareCases();
    std::vector<StartImageEditor> editors;
    for (const Case& c : cases) {
        StartImageEditor e;
        e.Zeige_vorhandene_Bilder_an(c.inputs);
        editors.push_back(e);
    }

    std::map<std::string, Summary> summaries;
    std::vector<double> fitMillis;
    int failures = 0;
    std::printf("%-24s %-10s %-6s %7s %7s %7s %7s %7s %7s %6s %6s %7s %7s\n", "picture", "case", "best", "SSIM cl", "SSIM fit", "gain",
                "PSNR cl", "PSNR fit", "gain", "std cl", "std fit", "pq gap", "fit ms");
    for (const fs::path& p : pictures) {
        const std::string name = p.filename().string();
        const Result<RgbImage> ref = loadPictureFile((p / "ref.bmp").string());
        if (!ref.ok()) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), ref.message().c_str());
            return 1;
        }
        std::vector<std::pair<std::string, RgbImage>> alternatives;
        for (const auto& entry : fs::directory_iterator(p)) {
            if (entry.path().filename() == "ref.bmp" || entry.path().extension() != ".bmp") continue;
            const Result<RgbImage> alt = loadPictureFile(entry.path().string());
            if (alt.ok()) alternatives.emplace_back(entry.path().stem().string(), alt.value());
            else std::fprintf(stderr, "%s: %s\n", name.c_str(), alt.message().c_str());
        }
        std::sort(alternatives.begin(), alternatives.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const std::string variant = variantOf(name);
        const bool grey = variant == "grey" || variant == "neargrey";
        Summary& summary = summaries[variant];
        const std::vector<std::size_t> chromatic = mostChromatic(ref.value());
        // The classic results depend only on the prepared pictures: kept beside them, so
        // runs that compare settings of the fit go fast. Recomputed for the before/after picture.
        const fs::path cacheFile = p / "classic-results-2.txt";
        std::map<std::string, std::pair<Measure, double>> cached;  // the best classic, the best pngquant's SSIM
        if (std::ifstream in(cacheFile); in && name != photo) {
            std::string label, altName;
            double s, q, d, pq;
            while (in >> std::quoted(label) >> s >> q >> d >> pq >> altName) cached[label] = {{s, q, d, altName, {}}, pq};
        }
        std::ofstream cache(cacheFile);
        for (std::size_t c = 0; c < cases.size(); ++c) {
            Measure classic;
            classic.ssim = -1;
            double bestPq = -1;
            if (const auto hit = cached.find(cases[c].label); hit != cached.end()) {
                classic = hit->second.first;
                bestPq = hit->second.second;
            } else {
                for (const auto& [altName, alt] : alternatives) {
                    Measure m;
                    if (!throughEditor(editors[c], alt, ref.value(), chromatic, m)) continue;
                    if (altName.rfind("pq", 0) == 0) bestPq = std::max(bestPq, m.ssim);
                    // 128 and 256 colours are there to find pngquant's best; the classic
                    // road stays what it is for every picture.
                    const bool classicCount = altName.size() <= 4;
                    if (classicCount && m.ssim > classic.ssim) {
                        classic = m;
                        classic.name = altName;
                    }
                }
            }
            cache << std::quoted(cases[c].label) << ' ' << std::setprecision(17) << classic.ssim << ' ' << classic.psnr << ' '
                  << classic.standout << ' ' << bestPq << ' ' << classic.name << '\n';
            const auto t0 = std::chrono::steady_clock::now();
            const Result<PictureFit> fit =
                fitStartImage(ref.value(), cases[c].inputs.imageDataSize, cases[c].inputs.availableCount, settings);
            const auto t1 = std::chrono::steady_clock::now();
            fitMillis.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            Measure fitted;
            if (!fit.ok() || !throughEditor(editors[c], fit->picture(), ref.value(), chromatic, fitted, true)) {
                std::fprintf(stderr, "%s %s: the fit did not go through the editor\n", name.c_str(), cases[c].label.c_str());
                ++failures;
                continue;
            }
            const double gs = fitted.ssim - classic.ssim, gp = fitted.psnr - classic.psnr;
            summary.ssimGains.push_back(gs);
            summary.psnrGains.push_back(gp);
            summary.standoutClassic.push_back(classic.standout);
            summary.standoutFit.push_back(fitted.standout);
            if (gs < -0.005) ++summary.below;
            const double pqGap = grey && bestPq >= 0 ? fitted.ssim - bestPq : 0;
            if (grey && bestPq >= 0) {
                summary.pqGaps.push_back(pqGap);
                if (pqGap < -0.005) ++summary.belowPq;
            }
            if (!quiet)
                std::printf("%-24s %-10s %-6s %7.4f %8.4f %+7.4f %7.2f %8.2f %+7.2f %6.3f %6.3f %+7.4f %7.1f\n", name.c_str(),
                            cases[c].label.c_str(), classic.name.c_str(), classic.ssim, fitted.ssim, gs, classic.psnr, fitted.psnr,
                            gp, classic.standout, fitted.standout, pqGap, fitMillis.back());
            if (!beforeAfter.empty() && name == photo && cases[c].label == "7714/29") {
                if (!writeSideBySide(beforeAfter, {&ref.value(), &classic.shown, &fitted.shown})) {
                    std::fprintf(stderr, "cannot write %s\n", beforeAfter.c_str());
                    return 1;
                }
                std::printf("before/after written to %s\n", beforeAfter.c_str());
            }
        }
        std::fflush(stdout);
    }
    const double ms = median(fitMillis);
    std::printf("\n%zu pictures x %zu firmware cases, failures: %d\n", pictures.size(), cases.size(), failures);
    std::printf("%-9s %6s %11s %11s %6s %13s %13s %12s %9s\n", "variant", "cases", "SSIM gain", "PSNR gain", "below",
                "standout cl", "standout fit", "worst pq gap", "pq below");
    int below = 0, belowPq = 0;
    for (const auto& [variant, s] : summaries) {
        below += s.below;
        belowPq += s.belowPq;
        const double worstPq = s.pqGaps.empty() ? 0 : *std::min_element(s.pqGaps.begin(), s.pqGaps.end());
        std::printf("%-9s %6zu %+11.4f %+8.2f dB %6d %13.4f %13.4f %+12.4f %9d\n", variant.c_str(), s.ssimGains.size(),
                    median(s.ssimGains), median(s.psnrGains), s.below, median(s.standoutClassic), median(s.standoutFit), worstPq,
                    s.belowPq);
    }
    std::printf("(medians; standout: mean OKLab distance over the 0.2%% most chromatic pixels, lower is better;\n"
                " pq gap: fit SSIM less the best pngquant SSIM at any colour count, grey variants only)\n\n");
    // The gains are held on the wallpapers as they are, so the figures compare over time.
    const auto plain = summaries.find("plain");
    const double gs = plain == summaries.end() ? 0 : median(plain->second.ssimGains);
    const double gp = plain == summaries.end() ? 0 : median(plain->second.psnrGains);
    if (plain != summaries.end()) {
        std::printf("median SSIM gain (plain): %+.4f (target >= +0.06)\n", gs);
        std::printf("median PSNR gain (plain): %+.2f dB (target >= +5 dB)\n", gp);
    }
    std::printf("cases more than 0.005 SSIM below the best classic: %d (target 0)\n", below);
    std::printf("grey cases more than 0.005 SSIM below the best pngquant: %d (target 0)\n", belowPq);
    std::printf("fit time median: %.1f ms (target <= 250 ms)\n", ms);
    const bool met = (plain == summaries.end() || (gs >= 0.06 && gp >= 5)) && below == 0 && belowPq == 0 && ms <= 250 &&
                     failures == 0;
    std::printf("targets %s\n", met ? "met" : "NOT met");
    return met ? 0 : 3;
}
