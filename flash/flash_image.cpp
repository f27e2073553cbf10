/*
 * Turns a DNL record stream into a flash image, computes and stores the image checksum, and reads
 * the firmware's version strings out of the image. DNL_zu_BIN works in two passes. The first
 * checks every record and only records what to copy and where markers must be written. The second
 * fills an 0xFF image and only then changes `dnl`, so a cut-off stream returns failure with the
 * file untouched. BIN_schreibe_Pruefsumme relies on BIN_rechne_Pruefsumme skipping the checksum
 * area, so it can be called again after edits without the stored bytes feeding back into the sum.
 */
#include "flash_image.hpp"

#include "dnl_file.hpp"
#include "messages.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zarvelo {

Result<UnpackedDnl> DNL_zu_BIN(Bytes& dnl) {
    struct Span {
        std::uint32_t address;
        std::size_t data;  // position of the data bytes in the DNL file
        std::size_t length;
    };
    std::vector<Span> copies;
    std::vector<std::size_t> markersToFix;

    // First pass: check the whole stream and decide which records reach the image.
    ByteReader r(dnl, kDnlHeaderSize);
    // A record is copied only when its address is strictly above the previous record's. A first
    // record at address 0 and any record at or below its predecessor are still checked but are
    // never copied.
    std::uint32_t previous = 0;
    std::size_t highestEnd = 0;
    // The first 0x6000 record is taken as it is. Each later one must hold at least the four marker
    // bytes.
    bool seen6000 = false;
    do {
        const auto address = r.be(3);
        const auto length = r.u8();
        // Because the loop is do-while, a file with no bytes after the header fails here instead
        // of giving an empty image.
        if (!address || !length || r.remaining() < *length) return Status::failure(FlashMessage::RecordCutOff);
        if (*address == kFlashRoutineAddress) {
            if (!seen6000) {
                seen6000 = true;
            } else if (*length < kFlashRoutineMarker.size()) {
                return Status::failure(FlashMessage::ShortMarkerRecord);
            } else {
                // The peek cannot fail, since the marker length is at most `length` and at most
                // `remaining()`.
                const auto head = r.peek(kFlashRoutineMarker.size());
                if (!std::equal(kFlashRoutineMarker.begin(), kFlashRoutineMarker.end(), head->begin()))
                    markersToFix.push_back(r.pos());
            }
        }
        if (*address > previous) copies.push_back({*address, r.pos(), *length});
        r.skip(*length);
        previous = *address;
        // A record at 0x7FFF0 of 32 bytes ends at 0x80010, above 0x80000, which selects the
        // 0x100000-byte image.
        highestEnd = std::max<std::size_t>(highestEnd, *address + std::size_t{*length});
    } while (!r.atEnd());

    // Second pass: copy; bytes at or beyond the image size are discarded.
    Bytes flash(highestEnd > kSmallFlashSize ? kLargeFlashSize : kSmallFlashSize, 0xFF);
    for (const Span& c : copies) {
        if (c.address >= flash.size()) continue;
        // In a large image, a record at 0xFFFF0 of 32 bytes has only its first 16 bytes copied.
        const std::size_t n = std::min(c.length, flash.size() - c.address);
        std::copy_n(dnl.begin() + static_cast<std::ptrdiff_t>(c.data), n, flash.begin() + c.address);
    }
    // Markers are written only after the copy, so the image gets the record's original bytes.
    for (std::size_t pos : markersToFix)
        std::copy(kFlashRoutineMarker.begin(), kFlashRoutineMarker.end(), dnl.begin() + static_cast<std::ptrdiff_t>(pos));
    return UnpackedDnl{std::move(flash), !markersToFix.empty()};
}

namespace {
// Sum of bytes, eight at a time.
std::uint32_t byteSum(const std::uint8_t* p, std::size_t n) {
    std::uint64_t total = 0;
    std::size_t i = 0;
    constexpr std::uint64_t kLow = 0x00FF00FF00FF00FFull;
    while (i + 8 <= n) {
        // Each lane gains at most 2 × 255 = 510 per word, and 128 words per block give 65280,
        // which fits in 16 bits.
        std::uint64_t lanes = 0;  // four 16-bit lanes, at most 255 blocks before they overflow
        // The block stops after 128 words or at the last whole word, whichever comes first. The
        // bytes left over are added one by one below.
        const std::size_t blockEnd = std::min(n - (n - i) % 8, i + 8 * 128);
        for (; i < blockEnd; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            lanes += (w & kLow) + ((w >> 8) & kLow);
        }
        for (int k = 0; k < 4; ++k) total += (lanes >> (16 * k)) & 0xFFFF;
    }
    for (; i < n; ++i) total += p[i];
    return static_cast<std::uint32_t>(total);
}
}  // namespace

// The first part covers 0..0x7FEFF. The second covers 0x80000 to the end in a large image, leaving
// 0x7FF00..0x7FFFF out.
std::uint32_t BIN_rechne_Pruefsumme(ByteView flash) {
    const std::size_t firstEnd = std::min(flash.size(), kFlashChecksumOffset);
    std::uint32_t sum = 63240u + byteSum(flash.data(), firstEnd);
    if (flash.size() > kSmallFlashSize) sum += byteSum(flash.data() + kSmallFlashSize, flash.size() - kSmallFlashSize);
    return sum;
}

void BIN_schreibe_Pruefsumme(Bytes& flash) {
    if (flash.size() < kSmallFlashSize) return;
    const std::uint32_t sum = BIN_rechne_Pruefsumme(flash);
    for (int i = 0; i < 4; ++i) {
        // Example: a sum of 0x0012F708 is stored as 00 12 F7 08, followed by FF ED 08 F7.
        const auto b = static_cast<std::uint8_t>(sum >> (24 - 8 * i));
        flash[kFlashChecksumOffset + i] = b;
        flash[kFlashChecksumOffset + 4 + i] = static_cast<std::uint8_t>(255 - b);
    }
}

std::string BIN_lese_Versionstext(ByteView flash, std::size_t pointerPosition) {
    // Only the low three bytes of the four-byte pointer are read. If they lie beyond the image,
    // the text is empty.
    const auto target = readBE(flash, pointerPosition + 1, 3);
    std::string text;
    if (!target) return text;
    for (std::size_t p = *target; p < flash.size() && flash[p] != 0 && text.size() < 255; ++p)
        text.push_back(static_cast<char>(flash[p]));
    return text;
}

std::array<std::string, 4> BIN_zu_Versionstexte(ByteView flash, bool original) {
    std::array<std::string, 4> lines;
    auto cut = [](std::string s) {
        if (s.size() > 255) s.resize(255);
        return s;
    };
    lines[0] = cut(BIN_lese_Versionstext(flash, 0x6010));
    // Joining two strings of up to 255 bytes plus spaces can exceed 255, so the result is cut
    // again.
    lines[1] = cut(BIN_lese_Versionstext(flash, 0x6014) + ' ' + BIN_lese_Versionstext(flash, 0x6018) + ' ');
    lines[2] = cut(BIN_lese_Versionstext(flash, 0x6044) + ' ' + BIN_lese_Versionstext(flash, 0x6048) + ' ');
    lines[3] = Message(original ? FlashMessage::OriginalLine : FlashMessage::ModifiedLine).text();
    return lines;
}

}  // namespace zarvelo
