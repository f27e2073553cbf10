/*
 * Holds the one list of workspace messages; each entry becomes a WorkspaceMessage member with its
 * German and English text, so a new message is one more X entry in the list.
 */
#pragma once
// The workspace's messages, in German and English: pictures read from BMP and photo files, files read and
// written, and the check of a written DNL file.

#include "flash/message.hpp"

namespace zarvelo {

// Each entry is X(name, German text, English text), and the same list is expanded by
// ZARVELO_DECLARE_MESSAGES below and ZARVELO_DEFINE_MESSAGES in messages.cpp; every line but the
// last must end in a backslash. {0} and {1} mark the arguments passed to Status::failure after the
// name: fileFailure fills FileFailure with the path and a File* reason or the system text,
// loadPhotoFile fills PictureFileUnreadable with the path and a reason, and decodePhoto gives
// PhotoTooManyScans kMaxJpegScans. The Step* entries are the undo labels that steplabel in
// history.hpp names.
#define ZARVELO_WORKSPACE_MESSAGES(X)                                                                              \
    /* BMP pictures */                                                                                             \
    X(NotBmp, "Die Datei ist keine BMP-Grafik.", "The file is not a BMP picture.")                                 \
    X(BmpDamagedHeader, "Der Kopf der BMP-Grafik ist beschädigt.", "The header of the BMP picture is damaged.")    \
    X(BmpUnsupported, "Diese Art von BMP-Grafik wird nicht unterstützt.", "This kind of BMP picture is not supported.") \
    X(BmpTruncated, "Die Bilddaten sind kürzer, als der Kopf der BMP-Grafik angibt.",                              \
      "The picture data are shorter than the header of the BMP picture says.")                                     \
    X(PictureTooLarge, "Die Grafik ist zu groß.", "The picture is too large.")                                     \
    /* photo files: why one is refused (the file name goes in front, PictureFileUnreadable) */                      \
    X(PhotoFileTooLarge, "Die Datei ist zu groß.", "The file is too large.")                                       \
    X(PhotoFileEmpty, "Die Datei ist leer.", "The file is empty.")                                                 \
    X(PhotoFileMissing, "Die Datei gibt es nicht.", "The file does not exist.")                                    \
    X(PhotoUnknownFormat,                                                                                          \
      "Das Dateiformat ist unbekannt; gelesen werden PNG, JPEG, BMP, GIF, WebP, TIFF, HEIC, AVIF und JPEG XL.",    \
      "The file format is unknown; PNG, JPEG, BMP, GIF, WebP, TIFF, HEIC, AVIF and JPEG XL are read.")             \
    X(PhotoDamaged, "Die Bilddaten sind beschädigt oder unvollständig.", "The picture data are damaged or incomplete.") \
    X(PhotoTooManyScans, "Die JPEG-Datei hat mehr als {0} Bilddurchläufe.", "The JPEG file has more than {0} scans.") \
    X(PhotoUnsupported, "Diese Art von Grafik wird nicht unterstützt.", "This kind of picture is not supported.")   \
    /* a picture that takes the photo road instead of the exact one: why, one line */                              \
    X(PictureFitNotBmp, "Das Bild ist keine BMP-Grafik: es wird über FOTO ANPASSEN eingepasst.",                   \
      "The picture is not a BMP picture: it is fitted through FIT PHOTO.")                                     \
    X(PictureFitSize,                                                                                              \
      "Das Bild hat {0} x {1} Pixel, nicht 320 x 234 (Startbild) oder 79 x 20 (DSP-Logo): es wird über FOTO "      \
      "ANPASSEN eingepasst.",                                                                                      \
      "The picture has {0} x {1} pixels, not 320 x 234 (start image) or 79 x 20 (DSP logo): it is fitted through " \
      "FIT PHOTO.")                                                                                            \
    X(PictureFitColours, "Das Bild hat mehr als 256 Farben: es wird über FOTO ANPASSEN eingepasst.",               \
      "The picture has more than 256 colours: it is fitted through FIT PHOTO.")                                \
    /* a picture file (BMP or photo) that is refused: {0} the file, {1} why */                                     \
    X(PictureFileUnreadable, "Die Grafik-Datei {0} kann nicht gelesen werden: {1}",                                \
      "The picture file {0} cannot be read: {1}")                                                                  \
    /* a file that cannot be read or written: {0} the file, {1} why, one of the causes after it or the system's    \
       own words */                                                                                                \
    X(FileFailure, "{0}: {1}", "{0}: {1}")                                                                         \
    X(FileMissing, "Die Datei oder ein Ordner auf ihrem Pfad existiert nicht.",                                    \
      "The file or a folder on its path does not exist.")                                                          \
    X(FileNoPermission, "Der Zugriff ist nicht erlaubt.", "Access is not permitted.")                              \
    X(FileDiskFull, "Auf dem Datenträger ist nicht genug Platz frei.", "There is not enough free space on the disk.") \
    X(FileReadOnly, "Der Datenträger ist schreibgeschützt.", "The disk is write-protected.")                        \
    X(FileIsFolder, "Das ist ein Ordner, keine Datei.", "This is a folder, not a file.")                           \
    X(FileNotRegular, "Das ist keine gewöhnliche Datei (sondern ein Gerät, eine Pipe oder ein Socket).",           \
      "This is not an ordinary file (but a device, a pipe or a socket).")                                          \
    X(FileInUse, "Die Datei wird gerade von einem anderen Programm benutzt.",                                      \
      "The file is being used by another program.")                                                                \
    X(FilePathTooLong, "Der Pfad oder der Dateiname ist zu lang.", "The path or the file name is too long.")       \
    /* a file the command line tool could not write: {0} the file, {1} the file layer's message */                  \
    X(FileNotWritten, "Die Datei {0} kann nicht geschrieben werden: {1}", "The file {0} cannot be written: {1}")   \
    /* bytes handed back as saved that a save would not write now */                                               \
    X(SavedBytesOutdated,                                                                                          \
      "Die gespeicherten Daten passen nicht zum aktuellen Stand der Datei; sie gelten nicht als gespeichert.",     \
      "The saved data do not match the current state of the file; they do not count as saved.")                   \
    /* the check of a written DNL file before it replaces the target: {0} one of the reasons after it, {1} the    \
       detail */                                                                                                   \
    X(NotVerified, "Die geschriebene Datei konnte nicht überprüft werden: {0}. Die Zieldatei bleibt unverändert.", \
      "The written file could not be checked: {0}. The target file stays unchanged.")                              \
    X(NotVerifiedDetail,                                                                                           \
      "Die geschriebene Datei konnte nicht überprüft werden: {0} ({1}). Die Zieldatei bleibt unverändert.",        \
      "The written file could not be checked: {0} ({1}). The target file stays unchanged.")                        \
    X(VerifyUnreadable, "sie lässt sich nicht wieder lesen", "it cannot be read back")                             \
    X(VerifyChecksum, "ihre Prüfsumme stimmt nicht", "its checksum is wrong")                                      \
    X(VerifyUnpack, "sie lässt sich nicht entpacken", "it cannot be unpacked")                                     \
    X(VerifyFlashDiffers, "ihr Flash-Abbild weicht vom bearbeiteten ab", "its flash image differs from the edited one") \
    X(VerifyBytesDiffer, "sie weicht von den geschriebenen Daten ab", "it differs from the data written")             \
    /* the steps of the history, as undo and redo name them */                                                     \
    X(StepColour, "Farbe ändern", "Change colour")                                                                 \
    X(StepDayNight, "Tag und Nacht angleichen", "Match day and night")                                             \
    X(StepGridOn, "Gitter einschalten", "Switch grid lines on")                                                    \
    X(StepGridOff, "Gitter ausschalten", "Switch grid lines off")                                                  \
    X(StepStartImage, "Startbild übernehmen", "Take over start image")                                             \
    X(StepEntries, "Paletteneinträge auswählen", "Choose palette entries")                                         \
    X(StepTexts, "Texte übernehmen", "Take over texts")                                                            \
    X(StepColourMode, "Farbmodus speichern", "Save colour mode")                                                   \
    X(StepChecksum, "Prüfsumme eintragen", "Write checksum")

ZARVELO_DECLARE_MESSAGES(WorkspaceMessage, ZARVELO_WORKSPACE_MESSAGES)

}  // namespace zarvelo
