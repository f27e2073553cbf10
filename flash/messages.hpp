#pragma once
// The messages of the file container, in German and English.

#include "flash/message.hpp"

namespace zarvelo {

#define ZARVELO_FLASH_MESSAGES(X)                                                                                  \
    X(ChecksumError, "Prüfsummenfehler!", "Checksum error!")                                                       \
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

ZARVELO_DECLARE_MESSAGES(FlashMessage, ZARVELO_FLASH_MESSAGES)

}  // namespace zarvelo
