// The bytes a save writes, for fixed inputs, must be the same on every platform the core is
// built for (Linux, Windows, WebAssembly). Each case is hashed and compared with the value in
// expected_hashes.inc. After an intended change of the output, refresh that file with
//   ZARVELO_GOLDEN_WRITE=tests/golden/expected_hashes.inc test_golden
// and build again (the values are compiled in, so the test reads no file at run time).
#include "flash/rebuild.hpp"
#include "graphics/photo_fit_session.hpp"
#include "graphics/start_image_editor.hpp"
#include "texts/text_table.hpp"
#include "workspace/start_image_handover.hpp"
#include "workspace/workspace.hpp"
#include "synthetic_firmware.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zarvelo {
namespace {

struct Expected {
    const char* name;
    std::uint64_t hash;
};

const Expected kExpected[] = {
#include "expected_hashes.inc"
};

// FNV-1a, 64 bits: no library, the same on every platform.
std::uint64_t fnv1a(ByteView bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const std::uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Integer arithmetic only, so the picture itself cannot differ between platforms: smooth
// gradients with noise (thousands of colours), flat areas with hard edges (ties in the fit's
// choices) and a thin diagonal stripe pattern.
Photo generatedPhoto(int width, int height, std::uint32_t seed) {
    Photo photo{RgbImage(width, height), {}};
    std::uint32_t state = seed * 2654435761u + 1;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int r = x * 255 / width, g = y * 255 / height, b = (x + y) * 255 / (width + height);
            const int dx = x - width / 3, dy = y - height / 2, radius = height / 4;
            if (dx * dx + dy * dy < radius * radius) {
                r = 200, g = 40, b = 40;  // flat disc
            } else if (x > width * 2 / 3 && y < height / 3) {
                r = g = b = 240;  // flat corner
            } else if ((x + 2 * y) % 23 < 3) {
                r = 20, g = 20, b = 90;  // stripes
            } else {
                const int noise = static_cast<int>(next() % 17) - 8;
                r = std::clamp(r + noise, 0, 255), g = std::clamp(g - noise, 0, 255), b = std::clamp(b + noise / 2, 0, 255);
            }
            photo.picture.set(x, y, {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
        }
    return photo;
}

Workspace loaded(const synth::Options& options) {
    Workspace ws;
    const Status status = ws.loadBytes(synth::makeSample(options).dnl, "GOLDEN.DNL");
    EXPECT_TRUE(status.ok()) << status.message();
    return ws;
}

// The bytes of a real save: written, read back and verified by the workspace, then read here.
std::uint64_t savedHash(Workspace& ws, ColourMode mode) {
    test::TempDir dir;
    const std::string path = dir.file("SAVED.DNL");
    const Status saved = ws.saveDnl(path, mode);
    EXPECT_TRUE(saved.ok()) << saved.message();
    return fnv1a(test::readFile(path));
}

using Cases = std::vector<std::pair<std::string, std::uint64_t>>;

Cases sampleCases() {
    Cases out;
    const std::pair<ColourMode, const char*> modes[] = {
        {ColourMode::Normal, "normal"}, {ColourMode::AlwaysDay, "always day"}, {ColourMode::Swap, "swap"}, {ColourMode::AlwaysNight, "always night"}};
    for (int version = 1; version <= 13; ++version)
        for (const auto& [mode, label] : modes) {
            Workspace ws = loaded({.version = version});
            char name[64];
            std::snprintf(name, sizeof name, "sample %02d %s", version, label);
            out.emplace_back(name, savedHash(ws, mode));
        }
    return out;
}

Cases editCases() {
    Cases out;
    {
        Workspace ws = loaded({.version = 4});
        EXPECT_TRUE(ws.BIN_Gitter(false).ok());
        out.emplace_back("grid off, version 04", savedHash(ws, ColourMode::Normal));
    }
    {
        Workspace ws = loaded({.version = 1, .grid = synth::GridData::Inactive});
        EXPECT_TRUE(ws.BIN_Gitter(true).ok());
        out.emplace_back("grid on, version 01", savedHash(ws, ColourMode::Normal));
    }
    {
        Workspace ws = loaded({.version = 11});
        Result<TextList> list = ws.BIN_zu_TexteArray();
        EXPECT_TRUE(list.ok()) << list.message();
        if (list.ok()) {
            EXPECT_TRUE(Edit_zu_TexteArray(list.value(), 0, "Ziel", OverlongMode::Sperren).ok());
            EXPECT_TRUE(Edit_zu_TexteArray(list.value(), 5, "\xC4nderung", OverlongMode::Sperren).ok());
            EXPECT_TRUE(ws.TexteArray_zu_BIN(list.value()).ok());
        }
        out.emplace_back("text change, version 11", savedHash(ws, ColourMode::Normal));
    }
    return out;
}

// The photo road as the dialog takes it: session, fit, import into the editor, hand-over, save.
Cases photoCases() {
    struct PhotoCase {
        const char* name;
        int version, width, height;
        std::uint32_t seed;
    };
    const PhotoCase cases[] = {
        {"photo 200x150 stretched, version 02", 2, 200, 150, 1},
        {"photo 480x360 stretched, version 06", 6, 480, 360, 2},
        {"photo 1024x600 stretched, version 11", 11, 1024, 600, 3},
    };
    Cases out;
    for (const PhotoCase& c : cases) {
        Workspace ws = loaded({.version = c.version});
        StartImageEditor editor;
        editor.Zeige_vorhandene_Bilder_an(editorInputs(ws));
        PhotoFitSession session(generatedPhoto(c.width, c.height, c.seed), editor);
        session.setMode(CropMode::Stretch);
        const PhotoFitResult result = session.fit();
        EXPECT_TRUE(result.fit.ok()) << c.name << ": " << result.fit.message();
        if (!result.fit.ok()) continue;
        const Result<ImportKind> imported = editor.importPicture(result.fit->picture());
        EXPECT_TRUE(imported.ok()) << c.name << ": " << imported.message();
        const Status handed = BB_schreibe_NEU_in_BINClick(ws, editor);
        EXPECT_TRUE(handed.ok()) << c.name << ": " << handed.message();
        out.emplace_back(c.name, savedHash(ws, ColourMode::Normal));
    }
    return out;
}

// Every value computed by any test of this program, for the refresh.
Cases& computed() {
    static Cases all;
    return all;
}

void expectAsCommitted(const Cases& cases) {
    std::map<std::string, std::uint64_t> expected;
    for (const Expected& e : kExpected) expected[e.name] = e.hash;
    for (const auto& [name, hash] : cases) {
        computed().emplace_back(name, hash);
        const auto it = expected.find(name);
        if (it == expected.end()) {
            ADD_FAILURE() << name << ": no expected value in expected_hashes.inc";
            continue;
        }
        EXPECT_EQ(hash, it->second) << name << " differs: 0x" << std::hex << hash << " instead of 0x" << it->second;
    }
}

TEST(GoldenHash, IsFnv1a64) {
    const std::uint8_t a[] = {'a'};
    EXPECT_EQ(fnv1a({}), 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a(a), 0xaf63dc4c8601ec8cull);
}

TEST(Golden, SamplesInEveryColourMode) { expectAsCommitted(sampleCases()); }
TEST(Golden, GridAndTextEdits) { expectAsCommitted(editCases()); }
TEST(Golden, PhotoFitsThroughTheEditor) { expectAsCommitted(photoCases()); }

// Writes the values of this run in the form of expected_hashes.inc when asked to.
class RefreshOnRequest : public ::testing::Environment {
public:
    void TearDown() override {
        const char* path = std::getenv("ZARVELO_GOLDEN_WRITE");
        if (!path || !*path) return;
        std::FILE* f = std::fopen(path, "wb");  // the same file on Windows: no CR
        if (!f) {
            std::fprintf(stderr, "cannot write %s\n", path);
            return;
        }
        std::fprintf(f, "// FNV-1a 64 of the DNL file each case saves; written by test_golden (ZARVELO_GOLDEN_WRITE).\n");
        for (const auto& [name, hash] : computed()) std::fprintf(f, "{\"%s\", 0x%016" PRIx64 "ull},\n", name.c_str(), hash);
        std::fclose(f);
        std::printf("wrote %zu values to %s\n", computed().size(), path);
    }
};

const auto* const kRefresh = ::testing::AddGlobalTestEnvironment(new RefreshOnRequest);

}  // namespace
}  // namespace zarvelo
