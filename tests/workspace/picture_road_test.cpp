// Which road a picture file takes: the exact BMP road with its own refusals, or the photo
// road with the reason the user is told.

#include "workspace/picture_road.hpp"
#include "workspace/messages.hpp"
#include "workspace/picture_file.hpp"
#include "bmp_files.hpp"
#include "message_text.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using namespace zarvelo;

namespace {

// A picture of `colours` different colours (at most 256 * 256 of them).
RgbImage picture(int width, int height, int colours) {
    RgbImage p(width, height);
    for (int i = 0; i < width * height; ++i) {
        const int c = i % colours;
        // The colour index c is split into a low byte for red and a high byte for green, with blue
        // fixed at 7, so up to 65536 colours stay distinct; with 257 colours, pixel 256 gets red
        // 0, green 1 and pixel 257 wraps to c = 0.
        p.set(i % width, i / width, Rgb{static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>(c >> 8), 7});
    }
    return p;
}

// The stream is a temporary, so it is closed and flushed before the statement ends, and
// choosePictureRoad then sees the whole file.
void write(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Takes the bytes by value, so cutting leaves the caller's copy, such as start, unchanged.
Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

}  // namespace

TEST(PictureRoad, ExactSizeAndColoursKeepTheExactRoadEverythingElseIsFittedWithItsReason) {
    // 320 × 234 pixels hold 74880 pixels, so all 256 colour indices appear; this is the reference
    // file for the exact road.
    const Bytes start = encodeBmp24(picture(320, 234, 256));
    // An 8-bit BMP whose header claims a camera photo's size: only its header is needed.
    const Bytes huge = test::bmpFile({.width = 6000, .height = -4000, .bits = 8}, Bytes(64, 0));
    // reason is only checked on the Fit road, and refused only on the Exact road.
    struct Case {
        const char* name;
        std::optional<Bytes> file;  // none: no such file
        PictureRoad road;
        std::optional<Message> reason;  // Fit
        bool refused = false;           // Exact: loadPictureFile's refusal, word for word
    };
    const Case cases[] = {
        {"start image, 256 colours", start, PictureRoad::Exact, {}},
        {"DSP logo", encodeBmp24(picture(79, 20, 3)), PictureRoad::Exact, {}},
        {"start image stored top-down", test::bmpFile({.width = 320, .height = -234, .bits = 24}, Bytes(320 * 3 * 234, 9)),
         PictureRoad::Exact, {}},
        {"start image size, 257 colours", encodeBmp24(picture(320, 234, 257)), PictureRoad::Fit,
         Message(WorkspaceMessage::PictureFitColours)},
        {"other size", encodeBmp24(picture(321, 234, 2)), PictureRoad::Fit, Message(WorkspaceMessage::PictureFitSize, 321, 234)},
        {"logo height, start width", encodeBmp24(picture(320, 20, 2)), PictureRoad::Fit,
         Message(WorkspaceMessage::PictureFitSize, 320, 20)},
        {"camera-sized BMP", huge, PictureRoad::Fit, Message(WorkspaceMessage::PictureFitSize, 6000, 4000)},
        {"JPEG", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'}, PictureRoad::Fit,
         Message(WorkspaceMessage::PictureFitNotBmp)},
        {"PNG", Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10}, PictureRoad::Fit, Message(WorkspaceMessage::PictureFitNotBmp)},
        {"empty file", Bytes{}, PictureRoad::Fit, Message(WorkspaceMessage::PictureFitNotBmp)},
        {"start image cut short", cut(start, start.size() - 100), PictureRoad::Exact, {}, true},
        {"BMP header cut", cut(start, 20), PictureRoad::Exact, {}, true},
        {"no such file", std::nullopt, PictureRoad::Exact, {}, true},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses one path; removing it first keeps an earlier case's file from
        // answering the "no such file" case.
        const std::string path = dir.file("picture.bmp");
        std::filesystem::remove(path);
        if (c.file) write(path, *c.file);
        const PictureRoadChoice choice = choosePictureRoad(path);
        ASSERT_EQ(choice.road, c.road);
        // On the Fit road only the reason's text is compared; the picture in the choice is not
        // looked at.
        if (c.road == PictureRoad::Fit) {
            ASSERT_TRUE(choice.reason);
            EXPECT_EQ(choice.reason->text(), c.reason->text());
            continue;
        }
        EXPECT_FALSE(choice.reason);
        // On the Exact road the choice must carry exactly what loadPictureFile gives for the same
        // path: the same image, or the same refusal message.
        const Result<RgbImage> expected = loadPictureFile(path);
        ASSERT_EQ(choice.picture.ok(), !c.refused);
        ASSERT_EQ(expected.ok(), !c.refused);
        if (c.refused) EXPECT_EQ(choice.picture.message(), expected.message());
        else EXPECT_EQ(choice.picture.value(), expected.value());
    }
}
