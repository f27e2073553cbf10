#pragma once
// The workspace's own German messages: why a file cannot be read or written, pictures read
// from BMP files and the check of a written DNL file.

#include <string>

namespace zarvelo::msg {

// Why a file cannot be read or written (FileError), after "PATH: ".
inline constexpr const char* kFileMissing = "Die Datei oder ein Ordner auf ihrem Pfad existiert nicht.";
inline constexpr const char* kFileNoPermission = "Der Zugriff ist nicht erlaubt.";
inline constexpr const char* kFileDiskFull = "Auf dem Datenträger ist nicht genug Platz frei.";
inline constexpr const char* kFileReadOnly = "Der Datenträger ist schreibgeschützt.";
inline constexpr const char* kFileIsFolder = "Das ist ein Ordner, keine Datei.";
inline constexpr const char* kFileNotRegular = "Das ist keine gewöhnliche Datei (sondern ein Gerät, eine Pipe oder ein Socket).";
inline constexpr const char* kFileInUse = "Die Datei wird gerade von einem anderen Programm benutzt.";
inline constexpr const char* kFilePathTooLong = "Der Pfad oder der Dateiname ist zu lang.";

// A file the command line tool could not write, naming it; `reason` is the file layer's message.
inline std::string fileNotWritten(const std::string& path, const std::string& reason) {
    return "Die Datei " + path + " kann nicht geschrieben werden: " + reason;
}

// BMP pictures.
inline constexpr const char* kNotBmp = "Die Datei ist keine BMP-Grafik.";
inline constexpr const char* kBmpDamagedHeader = "Der Kopf der BMP-Grafik ist beschädigt.";
inline constexpr const char* kBmpUnsupported = "Diese Art von BMP-Grafik wird nicht unterstützt.";
inline constexpr const char* kBmpTruncated = "Die Bilddaten sind kürzer, als der Kopf der BMP-Grafik angibt.";
inline constexpr const char* kPictureTooLarge = "Die Grafik ist zu groß.";

// A picture file (BMP or photo) that is refused, naming the file and why.
inline std::string pictureFileUnreadable(const std::string& path, const std::string& reason) {
    return "Die Grafik-Datei " + path + " kann nicht gelesen werden: " + reason;
}

// The check of a written DNL file before it replaces the target.
inline constexpr const char* kNotVerified = "Die geschriebene Datei konnte nicht überprüft werden";
inline constexpr const char* kTargetUnchanged = "Die Zieldatei bleibt unverändert.";
inline constexpr const char* kVerifyUnreadable = "sie lässt sich nicht wieder lesen";
inline constexpr const char* kVerifyChecksum = "ihre Prüfsumme stimmt nicht";
inline constexpr const char* kVerifyUnpack = "sie lässt sich nicht entpacken";
inline constexpr const char* kVerifyFlashDiffers = "ihr Flash-Abbild weicht vom bearbeiteten ab";
inline constexpr const char* kVerifyBytesDiffer = "sie weicht von den geschriebenen Daten ab";

// Bytes handed back as saved that a save would not write now.
inline constexpr const char* kSavedBytesOutdated =
    "Die gespeicherten Daten passen nicht zum aktuellen Stand der Datei; sie gelten nicht als gespeichert.";

// "Die geschriebene Datei konnte nicht überprüft werden: REASON (DETAIL). Die Zieldatei bleibt unverändert."
inline std::string notVerified(const std::string& reason, const std::string& detail = {}) {
    return std::string(kNotVerified) + ": " + reason + (detail.empty() ? "" : " (" + detail + ")") + ". " +
           kTargetUnchanged;
}

}  // namespace zarvelo::msg
