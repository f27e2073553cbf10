/*
 * Computes, reads and writes the two header fields that guard a DNL file (the body length and the
 * 16-bit body checksum), explains a checksum failure, and matches the header's version id against
 * the firmware version table.
 */
#include "dnl_file.hpp"

#include "firmware_versions.hpp"
#include "messages.hpp"

namespace zarvelo {

// Each 16-bit word of the body is subtracted modulo 65536, so body bytes 01 02 give 0 - 0x0201 =
// 0xFDFF. A file no longer than the header gives 0.
std::uint16_t DNL_rechne_Pruefsumme(ByteView dnl) {
    std::uint16_t sum = 0;
    for (std::size_t p = kDnlHeaderSize; p < dnl.size(); p += 2) {
        const std::uint8_t lo = dnl[p];
        // For an odd body with last byte 05, the final word counts as 0x0505.
        const std::uint8_t hi = p + 1 < dnl.size() ? dnl[p + 1] : lo;
        sum = static_cast<std::uint16_t>(sum - lo - 256u * hi);
    }
    return sum;
}

std::uint16_t DNL_lese_Pruefsumme(ByteView dnl) {
    return static_cast<std::uint16_t>(readBE(dnl, 30, 1).value_or(0) | (readBE(dnl, 31, 1).value_or(0) << 8));
}

Message DNL_Pruefsummenhinweis(ByteView dnl) {
    if (dnl.size() < kDnlHeaderSize) return Message(FlashMessage::ChecksumNoHeader, dnl.size());
    std::uint64_t body = 0;
    // The body length is stored little-endian in bytes 2..5. A header saying 1000 matches a file
    // of 1032 bytes.
    for (std::size_t k = 0; k < 4; ++k) body |= static_cast<std::uint64_t>(dnl[2 + k]) << (8 * k);
    // A cut-off copy keeps its header; a renamed file of another kind rarely names its own size.
    if (body + kDnlHeaderSize != dnl.size())
        return Message(FlashMessage::ChecksumLengthDiffers, dnl.size(), body + kDnlHeaderSize);
    // The length agrees, so only the sum itself is wrong.
    return Message(FlashMessage::ChecksumMismatch);
}

void DNL_schreibe_Pruefsumme(Bytes& dnl, std::uint16_t checksum) {
    if (dnl.size() < kDnlHeaderSize) return;
    // This keeps the length field in step with the size that the checksum was computed over.
    const auto length = static_cast<std::uint32_t>(dnl.size() - kDnlHeaderSize);
    for (int i = 0; i < 4; ++i) dnl[2 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    dnl[30] = static_cast<std::uint8_t>(checksum & 0xFF);
    dnl[31] = static_cast<std::uint8_t>(checksum >> 8);
}

VersionFlags DNL_lese_Version(ByteView dnl) {
    VersionFlags result;
    // Peek does not move the reader. If fewer than four bytes follow offset 6, `id` is empty and
    // the index stays -1.
    ByteReader r(dnl, 6);
    const auto id = r.peek(4);
    if (!id) return result;
    // There is no break, so if several rows share an id, the last one wins.
    for (int row = 1; row <= kVersionCount; ++row) {
        const auto& v = firmwareVersion(row);
        if (std::equal(v.id.begin(), v.id.end(), id->begin())) result.index = row;
    }
    if (result.index > 0) {
        result.dspLogoSupported = firmwareVersion(result.index).dspLogoSupported();
        result.vwOverlays = firmwareVersion(result.index).vwOverlays();
    }
    return result;
}

bool DNL_CheckOriginal(ByteView dnl, int versionIndex) {
    // An unknown version (-1) or a short header always counts as modified.
    if (versionIndex < 1 || versionIndex > kVersionCount || dnl.size() < kDnlHeaderSize) return false;
    return DNL_lese_Pruefsumme(dnl) == firmwareVersion(versionIndex).originalChecksum;
}

}  // namespace zarvelo
