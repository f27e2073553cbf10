/*
 * Lists the file container's messages once, each with its identifier, German and English wording,
 * and from that one list declares the FlashMessage enumeration and the function that finds its
 * catalogue. The enumeration and the catalogue table are both expanded from the same list in the
 * same order, so an identifier's value is its entry's position in the table, which Message keeps
 * as its id. The placeholders of a wording are filled from the values given when the Message is
 * made.
 */
#pragma once
// The messages of the file container, in German and English.

#include "flash/message.hpp"

namespace zarvelo {

#define ZARVELO_FLASH_MESSAGES(X)                                                                                  \
    X(ChecksumError, "Prüfsummenfehler!", "Checksum error!")                                                       \
    /* a refused DNL file: {0} ChecksumError, {1} which check failed and what to try */                           \
    X(ChecksumRefused, "{0}\n{1}", "{0}\n{1}")                                                                     \
    X(ChecksumNoHeader,                                                                                            \
      "Die Datei ist kürzer als der Kopf einer DNL-Datei ({0} von 32 Bytes): sie ist abgeschnitten oder keine "   \
      "DNL-Datei. Bitte die Datei erneut von der Update-CD kopieren.",                                             \
      "The file is shorter than the header of a DNL file ({0} of 32 bytes): it is cut off or not a DNL file. "    \
      "Please copy the file from the update CD again.")                                                            \
    X(ChecksumLengthDiffers,                                                                                       \
      "Die Prüfsumme stimmt nicht, und die Datei ist {0} Bytes lang, ihr Kopf nennt {1} Bytes: sie ist "           \
      "abgeschnitten, beschädigt oder keine DNL-Datei. Bitte die Datei erneut von der Update-CD kopieren.",        \
      "The checksum does not match, and the file is {0} bytes long where its header says {1} bytes: it is cut "   \
      "off, damaged or not a DNL file. Please copy the file from the update CD again.")                            \
    X(ChecksumMismatch,                                                                                            \
      "Die Prüfsumme stimmt nicht: die Datei ist beschädigt oder keine DNL-Datei. Bitte die Datei erneut von der " \
      "Update-CD kopieren.",                                                                                       \
      "The checksum does not match: the file is damaged or not a DNL file. Please copy the file from the update "  \
      "CD again.")                                                                                                 \
    X(UnknownVersion, "unbekannte Softwareversion", "unknown software version")                                    \
    X(MarkerCorrected, "Flashroutine fehlerhaft, wird jetzt korrigiert!",                                          \
      "The flash routine is faulty and is being corrected now!")                                                   \
    X(FileTooShort,                                                                                                \
      "Die DNL-Datei ist zu kurz: Kopf und Abschluss einer DNL-Datei brauchen zusammen mindestens 100 Bytes.",     \
      "The DNL file is too short: the header and the end of a DNL file need at least 100 bytes together.")        \
    X(RecordCutOff, "Die DNL-Datei ist unvollständig: der letzte Datensatz ist am Dateiende abgeschnitten.",       \
      "The DNL file is incomplete: its last record is cut off at the end of the file.")                            \
    X(ShortMarkerRecord,                                                                                           \
      "Die DNL-Datei ist beschädigt: ein Datensatz für die Flashroutine (Adresse 0x6000) hat weniger als 4 "       \
      "Datenbytes.",                                                                                               \
      "The DNL file is damaged: a record for the flash routine (address 0x6000) has fewer than 4 data bytes.")     \
    X(NoFileLoaded, "Es ist keine DNL-Datei geladen.", "No DNL file is loaded.")                                   \
    X(FileTooLarge, "Die Datei ist zu groß für eine DNL-Datei.", "The file is too large for a DNL file.")             \
    /* the last software information line */                                                                       \
    X(OriginalLine, "Datei ist Original", "File is original")                                                      \
    X(ModifiedLine, "Datei wurde modifiziert", "File was modified")

// Expands the list into enum class FlashMessage : std::uint16_t, whose enumerators count from 0 in
// list order, and declares catalogueOf(FlashMessage). The declaration is inside namespace zarvelo,
// so Message finds it by argument-dependent lookup, and messages.cpp defines it in the same
// namespace.
ZARVELO_DECLARE_MESSAGES(FlashMessage, ZARVELO_FLASH_MESSAGES)

}  // namespace zarvelo
