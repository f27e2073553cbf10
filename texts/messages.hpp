/*
 * Lists every message the text features can show as one X-macro, each with a German and an English
 * wording, and hands that list both to the declaring macro here and to the defining macro in
 * messages.cpp. Callers in text_import.cpp build a Message from a TextMessage name and its
 * arguments in placeholder order. They may pass other Messages as arguments, so entries such as
 * InTextFile, TwoReasons or ListLines wrap whole reasons. An entry added to the list reaches both
 * macros at once, and its two wordings should use the same numbered arguments.
 */
#pragma once
// The messages about the firmware's texts, in German and English: the text table, typed texts
// and translators' text files.

#include "flash/message.hpp"

namespace zarvelo {

// Each X entry is a name, the German wording and the English wording. {n} takes argument n, {n:x2}
// and {n:x4} write it in hexadecimal, and {n|one|many} picks a singular or plural word by that
// argument. Placeholders may come in any order, as in TableEntryWouldBeTooLong. The stray-byte
// entries nest: StrayBytes are joined with ListBytes within one line, the lines with ListLines,
// and ListAndMore is added past the ten listed bytes, so 14 stray bytes read as the ten listed
// "and 4 more". RefusedTextLine and AtCharacter receive positions already counted from 1.
#define ZARVELO_TEXT_MESSAGES(X)                                                                                   \
    /* the text table: {0} is one of the reasons after it */                                                       \
    X(CannotEditTexts, "Die Texte dieser Datei können nicht bearbeitet werden: {0}",                               \
      "The texts of this file cannot be edited: {0}")                                                              \
    X(TableEndMissing, "das Ende der Texttabelle fehlt im Flash-Abbild.",                                          \
      "the end of the text table is missing from the flash image.")                                                \
    X(TableWithoutTexts, "die Texttabelle enthält keine Texte.", "the text table holds no texts.")                 \
    X(TooManyTableEntries, "die Texttabelle hat mehr als {0} Einträge.", "the text table has more than {0} entries.") \
    X(TableEntryTooLong, "Eintrag Nr. {0} der Texttabelle ist länger als {1} Bytes.",                              \
      "entry no. {0} of the text table is longer than {1} bytes.")                                                 \
    X(TableEntryWouldBeTooLong, "ein Eintrag der Texttabelle wäre länger als {1} Bytes ({0} Bytes).",              \
      "an entry of the text table would be longer than {1} bytes ({0} bytes).")                                    \
    X(TextsDoNotFitImage, "Die Texte konnten nicht in das Flash-Abbild geschrieben werden.",                       \
      "The texts could not be written into the flash image.")                                                      \
    X(TextsOfAnotherFile, "Die Texte passen nicht mehr zur geladenen Datei und werden nicht übernommen.",          \
      "The texts no longer belong to the loaded file and are not taken over.")                                     \
    /* the names of the "Überlange Texte" choices */                                                               \
    X(OverlongAllowed, "erlauben", "allow")                                                                        \
    X(OverlongLocked, "sperren", "lock")                                                                           \
    /* storing a text; {2} of TextTooLong is the choice's name */                                                  \
    X(NoSuchText, "Text Nr. {0} gibt es nicht: geladen sind {1} Texte.",                                           \
      "There is no text no. {0}: {1} texts are loaded.")                                                           \
    X(NoSuchTextInFile, "Text Nr. {0} gibt es nicht: die Datei hat {1} Texte.",                                    \
      "There is no text no. {0}: the file has {1} texts.")                                                         \
    X(TextTooLong,                                                                                                 \
      "Der Text ist zu lang: Text Nr. {0} fasst höchstens {1} Zeichen (Überlange Texte: {2}), der neue Text hat "   \
      "{3}.",                                                                                                      \
      "The text is too long: text no. {0} holds at most {1} characters (overlong texts: {2}), the new text has "    \
      "{3}.")                                                                                                      \
    X(TableUnreadableAfterStore,                                                                                   \
      "Text Nr. {0} kann so nicht eingetragen werden, danach wäre die Texttabelle nicht mehr lesbar: {1}",          \
      "Text no. {0} cannot be stored like this; the text table could not be read afterwards: {1}")                 \
    /* typed characters: {0} is the code point or the character as UTF-8 */                                       \
    X(TypedControlCharacter, "Der Text enthält ein Steuerzeichen (U+{0:x4}); es kann nicht eingetragen werden.",    \
      "The text holds a control character (U+{0:x4}); it cannot be stored.")                                       \
    X(CharacterNotInWindows1252,                                                                                   \
      "Das Zeichen „{0}“ gibt es im Windows-Zeichensatz (Windows-1252) nicht; es kann nicht eingetragen werden.",  \
      "The character “{0}” is not in the Windows character set (Windows-1252); it cannot be stored.")              \
    X(CharacterReadAsControl,                                                                                      \
      "Das Zeichen „{0}“ kann nicht eingetragen werden: das Navi liest es als Steuerzeichen.",                     \
      "The character “{0}” cannot be stored: the unit reads it as a control character.")                           \
    X(CharacterShownAs, "Das Zeichen „{0}“ kann nicht eingetragen werden: das Navi zeigt es als „{1}“.",           \
      "The character “{0}” cannot be stored: the unit shows it as “{1}”.")                                         \
    /* the warning beside a text */                                                                                \
    X(WarningControlCharacters, "Steuerzeichen im Text", "control characters in the text")                         \
    X(WarningUnknownSpecial, "nicht erkanntes Sonderzeichen im Text", "unrecognised special character in the text") \
    X(WarningNone, "OK", "OK")                                                                                     \
    /* translators' text files; {0} of CannotReadTextFile is the reason */                                         \
    X(TextFileTooLarge, "Die Textdatei ist größer als 1 MiB (1048576 Bytes) und wird nicht gelesen.",              \
      "The text file is larger than 1 MiB (1048576 bytes) and is not read.")                                       \
    X(CannotReadTextFile, "Die Textdatei kann nicht gelesen werden: {0}", "The text file cannot be read: {0}")     \
    X(TextFileEmpty, "Die Textdatei ist leer.", "The text file is empty.")                                         \
    X(LineHasNul, "Die Datei ist keine Textdatei: Zeile {0} enthält ein Nullbyte.",                                \
      "The file is not a text file: line {0} holds a null byte.")                                                  \
    X(LineHasLoneCr,                                                                                               \
      "Die Datei ist keine Textdatei: Zeile {0} enthält ein einzelnes CR (0x0D); Zeilen enden mit CR LF oder LF.", \
      "The file is not a text file: line {0} holds a lone CR (0x0D); lines end with CR LF or LF.")                 \
    X(LineHasControlByte, "Die Datei ist keine Textdatei: Zeile {0} enthält das Steuerzeichen 0x{1:x2}.",          \
      "The file is not a text file: line {0} holds the control character 0x{1:x2}.")                               \
    X(WrongLineCountTable,                                                                                         \
      "Die Tabelle hat {0} {0|Textzeile|Textzeilen}, die geladene Datei hat {1} {1|Text|Texte}; erwartet ist eine " \
      "Zeile je Text.",                                                                                            \
      "The table has {0} {0|text line|text lines}, the loaded file has {1} {1|text|texts}; one line per text is "  \
      "expected.")                                                                                                 \
    X(WrongLineCountFile,                                                                                          \
      "Die Textdatei hat {0} {0|Zeile|Zeilen}, die geladene Datei hat {1} {1|Text|Texte}; erwartet ist eine Zeile " \
      "je Text.",                                                                                                  \
      "The text file has {0} {0|line|lines}, the loaded file has {1} {1|text|texts}; one line per text is "        \
      "expected.")                                                                                                 \
    X(NotUtf8Throughout,                                                                                           \
      "Die Datei ist UTF-8 bis auf {0} {0|Byte|Bytes}, {0|das|die} kein UTF-8 {0|ist|sind} ({1}); sie wird nicht "  \
      "gelesen. Ist sie ganz in Windows-1252 geschrieben, wählen Sie diese Kodierung ausdrücklich.",                \
      "The file is UTF-8 except for {0} {0|byte|bytes} that {0|is|are} not UTF-8 ({1}); it is not read. If it is " \
      "written in Windows-1252 throughout, choose that encoding explicitly.")                                      \
    /* one line's stray bytes in NotUtf8Throughout, and how the list goes on */                                   \
    X(StrayBytesInLine, "Zeile {0}: {1}", "line {0}: {1}")                                                         \
    X(StrayByte, "0x{0:x2}", "0x{0:x2}")                                                                           \
    X(ListBytes, "{0} {1}", "{0} {1}")                                                                             \
    X(ListLines, "{0}; {1}", "{0}; {1}")                                                                           \
    X(ListAndMore, "{0} und {1} weitere", "{0} and {1} more")                                                      \
    X(ReadAsWindows1252,                                                                                           \
      "Hinweis: Die Datei ist kein gültiges UTF-8 (Zeile {0}) und wurde als Windows-1252 gelesen; Zeichen aus "     \
      "UTF-8 erscheinen dann als zwei Zeichen.",                                                                   \
      "Note: the file is not valid UTF-8 (line {0}) and was read as Windows-1252; characters from UTF-8 then "     \
      "appear as two characters.")                                                                                 \
    X(ChosenWindows1252OverUtf8,                                                                                   \
      "Hinweis: Die Datei wurde wie gewählt als Windows-1252 gelesen, ist aber gültiges UTF-8 mit Zeichen über "    \
      "ASCII (zuerst in Zeile {0}); diese erscheinen dann als zwei oder mehr Zeichen.",                            \
      "Note: the file was read as Windows-1252 as chosen, but it is valid UTF-8 with characters beyond ASCII "     \
      "(first in line {0}); these then appear as two or more characters.")                                         \
    /* a refusal of a named file: {0} is the name as given, {1} the reason */                                      \
    X(InTextFile, "{0}: {1}", "{0}: {1}")                                                                          \
    X(TableHeaderMissing,                                                                                          \
      "Die erste Zeile der Tabelle ist nicht die Kopfzeile „{0}“ (Spalten durch Tabulatoren getrennt).",           \
      "The first line of the table is not the header “{0}” (columns separated by tabs).")                          \
    X(TableColumnsMissing,                                                                                         \
      "Zeile {0} der Tabelle hat keine vier Spalten (Nummer, Zeichen ohne und mit Überlänge, Text).",              \
      "Line {0} of the table does not have four columns (number, characters without and with overlength, text).")  \
    X(TableNumberWrong, "Zeile {0} der Tabelle: erwartet ist die Textnummer {1}, dort steht „{2}“.",               \
      "Line {0} of the table: text number {1} is expected, it says “{2}”.")                                        \
    /* the import report */                                                                                        \
    X(RefusedTextLine, "Text Nr. {0}: {1}", "Text no. {0}: {1}")                                                   \
    X(AtCharacter, "An Stelle {0}: {1}", "At position {0}: {1}")                                                   \
    X(TwoReasons, "{0} {1}", "{0} {1}")                                                                            \
    X(LineTooLong,                                                                                                 \
      "Der Text ist um {0} Zeichen zu lang: {1} Zeichen, Platz für höchstens {2} (Überlange Texte: {3}).",         \
      "The text is {0} {0|character|characters} too long: {1} characters, room for at most {2} (overlong texts: "  \
      "{3}).")                                                                                                     \
    X(LineTooLongMoreAllowed,                                                                                      \
      "Der Text ist um {0} Zeichen zu lang: {1} Zeichen, Platz für höchstens {2} (Überlange Texte: {3}; mit „{4}“ " \
      "bis zu {5}).",                                                                                              \
      "The text is {0} {0|character|characters} too long: {1} characters, room for at most {2} (overlong texts: "  \
      "{3}; with “{4}” up to {5}).")                                                                               \
    X(ImportSummary, "{0} {0|Text|Texte} übernommen, {1} abgelehnt.", "{0} {0|text|texts} taken over, {1} refused.")

// Declares TextMessage, whose names the code uses as TextMessage::StrayByte and the like, from the
// same list that messages.cpp defines. refusedForStrayBytes looks for NotUtf8Throughout either on
// its own or as the second, nested argument of InTextFile, so InTextFile must keep the name first
// and the reason second.
ZARVELO_DECLARE_MESSAGES(TextMessage, ZARVELO_TEXT_MESSAGES)

}  // namespace zarvelo
