/*
 * Holds zarvelo-cli's own texts as one X-macro table, ZARVELO_CLI_MESSAGES, with entries running
 * from the help through usage errors and refusals to the report lines. The declaration at the end
 * of this header expands the table into CliMessage, and messages.cpp expands the same table into
 * the definitions. A key and its two texts are therefore added in this one place only.
 * localeLanguage picks German or English from the locale variables that the --lang help names.
 */
#pragma once
// What zarvelo-cli says in its own words, in German and English; the core's messages come
// from their folders' catalogues. Key names and numbers that scripts read stay out of here.

#include "flash/message.hpp"

#include <cstdint>

namespace zarvelo {

// Each X entry is a key, then the German text, then the English text, so every new entry needs
// both languages. Because the table is a single macro, every line but the last ends in a
// backslash, and the section notes inside it must be block comments. {0}, {1} and so on take the
// arguments in order. {n|one|many} picks wording by argument n: NothingWritten with 1 reads "1
// text does not fit", and with 3 "3 texts do not fit". Help descriptions stay in the column after
// the usage. Info labels are padded to 16 characters so the values line up.
#define ZARVELO_CLI_MESSAGES(X) \
    /* the help: its text, the positional argument, each option and the names of the values */                       \
    X(HelpDescription,                                                                                               \
      "Zarvelo für Skripte: liest DNL-Dateien, zeigt ihre Daten und schreibt sie neu.\n\n"                           \
      "Befehle:\n"                                                                                                   \
      "  info DATEI.DNL [--json]                      Zusammenfassung der Datei\n"                                   \
      "  bin DATEI.DNL AUSGABE.BIN                    Flash-Abbild direkt nach dem Laden\n"                          \
      "  save DATEI.DNL AUSGABE.DNL [--colour-mode M] neu aufbauen und schreiben\n"                                  \
      "       [--grid on|off] [--fix-day-night]       (M: normal, day, swap, night;\n"                               \
      "                                               Gitterlinien vorher ein- oder ausschalten;\n"                  \
      "                                               vorher Tag und Nacht angleichen)\n"                            \
      "  texts DATEI.DNL AUSGABE.TXT [--table T.TSV]  Liste der Texte (Windows-1252, CR LF);\n"                      \
      "                                               --table: Tabelle für Übersetzer (UTF-8)\n"                     \
      "  import-texts DATEI.DNL TEXTE.TXT AUSGABE.DNL [--overlong] [--partial]\n"                                    \
      "       [--encoding auto|utf-8|windows-1252]    geänderte Texte aus der Datei eintragen;\n"                    \
      "                                               --partial: die passenden, Rest im Bericht\n"                   \
      "  set-text DATEI.DNL NR AUSGABE.DNL --text TEXT [--overlong]\n"                                               \
      "                                               Text Nr. NR ersetzen und speichern;\n"                         \
      "                                               --overlong: Überlange Texte erlauben\n"                        \
      "  export-image DATEI.DNL BILD.BMP [--night]    Startbild als 24-Bit-BMP\n"                                    \
      "  export-logo DATEI.DNL LOGO.BMP [--night]     DSP-Logo als 24-Bit-BMP\n"                                     \
      "  import-image DATEI.DNL AUSGABE.DNL [--image BILD.BMP] [--colours N]\n"                                      \
      "       [--logo LOGO.BMP] [--logo-colours M]    neues Startbild und DSP-Logo einsetzen\n"                      \
      "                                               (die Bildgröße entscheidet: 320 x 234\n"                       \
      "                                               Startbild, 79 x 20 DSP-Logo); N, M: Farben\n"                  \
      "  import-image DATEI.DNL AUSGABE.DNL --image FOTO --fit [--crop fill|fit|stretch]\n"                          \
      "       [--background RRGGBB] [--colours N] [--logo FOTO] [--logo-colours M]\n"                                \
      "       [--no-keep-logo]                        Fotos jeder Größe (PNG, JPEG, BMP, GIF,\n"                     \
      "                                               WebP, TIFF, HEIC, AVIF, JPEG XL)\n"                            \
      "                                               zuschneiden, skalieren und in\n"                               \
      "                                               den Platz der Firmware einpassen;\n"                           \
      "                                               N, M: höchstens so viele Farben",                              \
      "Zarvelo for scripts: reads DNL files, shows their data and writes them anew.\n\n"                             \
      "Commands:\n"                                                                                                  \
      "  info FILE.DNL [--json]                       summary of the file\n"                                         \
      "  bin FILE.DNL OUTPUT.BIN                      flash image right after loading\n"                             \
      "  save FILE.DNL OUTPUT.DNL [--colour-mode M]   rebuild and write\n"                                           \
      "       [--grid on|off] [--fix-day-night]       (M: normal, day, swap, night;\n"                               \
      "                                               switch the grid lines on or off first;\n"                      \
      "                                               match day and night first)\n"                                  \
      "  texts FILE.DNL OUTPUT.TXT [--table T.TSV]    list of the texts (Windows-1252, CR LF);\n"                    \
      "                                               --table: table for translators (UTF-8)\n"                      \
      "  import-texts FILE.DNL TEXTS.TXT OUTPUT.DNL [--overlong] [--partial]\n"                                      \
      "       [--encoding auto|utf-8|windows-1252]    store the changed texts of the file;\n"                        \
      "                                               --partial: those that fit, the rest reported\n"                \
      "  set-text FILE.DNL NO OUTPUT.DNL --text TEXT [--overlong]\n"                                                 \
      "                                               replace text no. NO and save;\n"                               \
      "                                               --overlong: allow overlong texts\n"                            \
      "  export-image FILE.DNL IMAGE.BMP [--night]    start image as a 24-bit BMP\n"                                 \
      "  export-logo FILE.DNL LOGO.BMP [--night]      DSP logo as a 24-bit BMP\n"                                    \
      "  import-image FILE.DNL OUTPUT.DNL [--image IMAGE.BMP] [--colours N]\n"                                       \
      "       [--logo LOGO.BMP] [--logo-colours M]    put in a new start image and DSP logo\n"                       \
      "                                               (the picture's size decides: 320 x 234\n"                      \
      "                                               start image, 79 x 20 DSP logo); N, M: colours\n"               \
      "  import-image FILE.DNL OUTPUT.DNL --image PHOTO --fit [--crop fill|fit|stretch]\n"                           \
      "       [--background RRGGBB] [--colours N] [--logo PHOTO] [--logo-colours M]\n"                               \
      "       [--no-keep-logo]                        crop photos of any size (PNG, JPEG, BMP, GIF,\n"               \
      "                                               WebP, TIFF, HEIC, AVIF, JPEG XL), scale them\n"                \
      "                                               and fit them into the firmware's space;\n"                     \
      "                                               N, M: at most so many colours")                                \
    X(HelpCommandName, "befehl", "command")                                                                          \
    X(HelpCommandList,                                                                                               \
      "info, bin, save, texts, set-text, import-texts, export-image, export-logo oder import-image",                 \
      "info, bin, save, texts, set-text, import-texts, export-image, export-logo or import-image")                   \
    X(HelpJson, "Ausgabe als JSON-Objekt (info).", "Output as a JSON object (info).")                                \
    X(HelpColourMode,                                                                                                \
      "Farbdarstellung im Navi (save): normal, day, swap, night.",                                                   \
      "How the unit shows the colours (save): normal, day, swap, night.")                                            \
    X(HelpColourModeValue, "modus", "mode")                                                                          \
    X(HelpText, "Neuer Text (set-text).", "The new text (set-text).")                                                \
    X(HelpOverlong,                                                                                                  \
      "Überlange Texte erlauben: der Text darf den Füllraum nutzen (set-text, import-texts).",                       \
      "Allow overlong texts: a text may use the padding after it (set-text, import-texts).")                         \
    X(HelpTable,                                                                                                     \
      "Die Texte zusätzlich als Tabelle für Übersetzer schreiben (texts).",                                          \
      "Also write the texts as a table for translators (texts).")                                                    \
    X(HelpPartial,                                                                                                   \
      "Passende Texte eintragen, auch wenn andere abgelehnt werden (import-texts).",                                 \
      "Store the texts that fit even when others are refused (import-texts).")                                       \
    X(HelpEncoding,                                                                                                  \
      "Kodierung der ganzen Textdatei (import-texts): auto (Vorgabe), utf-8 oder windows-1252.",                     \
      "Encoding of the whole text file (import-texts): auto (default), utf-8 or windows-1252.")                     \
    X(HelpEncodingValue, "kodierung", "encoding")                                                                    \
    X(HelpGrid, "Gitterlinien im Navi (save): on oder off.", "Grid lines in the unit (save): on or off.")            \
    X(HelpFixDayNight,                                                                                               \
      "Wie \"Korrigieren?\": die im Startbild und DSP-Logo verwendeten Einträge der Nachtpalette "                   \
      "bekommen die Farben der Tagpalette (save).",                                                                  \
      "As \"Korrigieren?\" does: the night palette's entries that the start image and DSP logo use "                 \
      "get the colours of the day palette (save).")                                                                  \
    X(HelpNight,                                                                                                     \
      "Mit der Nachtpalette (export-image, export-logo).",                                                           \
      "With the night palette (export-image, export-logo).")                                                         \
    X(HelpImage, "Neues Startbild (import-image).", "The new start image (import-image).")                           \
    X(HelpImageValue, "bild", "picture")                                                                             \
    X(HelpColours,                                                                                                   \
      "Farbanzahl des Startbildes, 1 bis 256 (import-image).",                                                       \
      "Number of colours of the start image, 1 to 256 (import-image).")                                              \
    X(HelpLogo, "Neues DSP-Logo (import-image).", "The new DSP logo (import-image).")                                \
    X(HelpLogoColours,                                                                                               \
      "Farbanzahl des DSP-Logos, 1 bis 256 (import-image).",                                                         \
      "Number of colours of the DSP logo, 1 to 256 (import-image).")                                                 \
    X(HelpFit,                                                                                                       \
      "Fotos jeder Größe und jedes gängigen Formats einpassen (import-image).",                                      \
      "Fit photos of any size and common format (import-image).")                                                    \
    X(HelpCrop,                                                                                                      \
      "Zuschnitt mit --fit: fill (füllen, Vorgabe), fit (einpassen), stretch (strecken).",                           \
      "Cropping with --fit: fill (the default), fit (with a border), stretch.")                                      \
    X(HelpBackground,                                                                                                \
      "Hintergrundfarbe mit --fit für Rand und Transparenz, Vorgabe 000000.",                                        \
      "Background colour with --fit for the border and transparency, default 000000.")                               \
    X(HelpNoKeepLogo,                                                                                                \
      "Mit --fit: das Startbild darf auch die Farben des DSP-Logos nehmen, das Logo wird dann in "                   \
      "die Farben des Fotos eingepasst (ohne die Option bleibt es unverändert).",                                    \
      "With --fit: the start image may take the DSP logo's colours too; the logo is then fitted into "               \
      "the photo's colours (without the option it stays as it is).")                                                 \
    X(HelpLang,                                                                                                      \
      "Sprache der Ausgabe: de (Deutsch) oder en (Englisch); ohne die Option nach der Locale "                       \
      "(LC_ALL, LC_MESSAGES, LANG).",                                                                                \
      "Language of the output: de (German) or en (English); without the option from the locale "                     \
      "(LC_ALL, LC_MESSAGES, LANG).")                                                                                \
    /* a wrong call; SeeHelp follows each of them on a line of its own */                                            \
    X(SeeHelp, "Aufruf: zarvelo-cli --help", "Usage: zarvelo-cli --help")                                            \
    X(NoCommand, "Kein Befehl angegeben.", "No command given.")                                                      \
    X(UnknownCommand, "Unbekannter Befehl: {0}", "Unknown command: {0}")                                             \
    X(UnknownLanguage, "--lang kennt de und en.", "--lang takes de or en.")                                          \
    X(UnknownEncoding, "--encoding erwartet windows-1252, utf-8 oder auto.",                                         \
      "--encoding takes windows-1252, utf-8 or auto.")                                                               \
    X(InfoArguments, "info erwartet genau eine DNL-Datei.", "info expects exactly one DNL file.")                    \
    X(BinArguments, "bin erwartet eine DNL-Datei und eine BIN-Datei.", "bin expects a DNL file and a BIN file.")     \
    X(SaveArguments,                                                                                                 \
      "save erwartet eine DNL-Datei zum Lesen und eine zum Schreiben.",                                              \
      "save expects a DNL file to read and one to write.")                                                           \
    X(ColourModeValues,                                                                                              \
      "--colour-mode kennt normal, day, swap und night.",                                                            \
      "--colour-mode takes normal, day, swap or night.")                                                             \
    X(GridValues, "--grid kennt on und off.", "--grid takes on or off.")                                             \
    X(TextsArguments,                                                                                                \
      "texts erwartet eine DNL-Datei und eine TXT-Datei (oder --table TSV-Datei).",                                  \
      "texts expects a DNL file and a TXT file (or --table TSV file).")                                              \
    X(SetTextArguments,                                                                                              \
      "set-text erwartet eine DNL-Datei, eine Textnummer und eine DNL-Datei zum Schreiben.",                         \
      "set-text expects a DNL file, a text number and a DNL file to write.")                                         \
    X(SetTextNeedsText,                                                                                              \
      "set-text braucht den neuen Text: --text TEXT.",                                                               \
      "set-text needs the new text: --text TEXT.")                                                                   \
    X(TextNumberNotANumber, "Die Textnummer ist keine Zahl: {0}", "The text number is not a number: {0}")            \
    X(ImportTextsArguments,                                                                                          \
      "import-texts erwartet eine DNL-Datei, eine Textdatei und eine DNL-Datei zum Schreiben.",                      \
      "import-texts expects a DNL file, a text file and a DNL file to write.")                                       \
    X(ExportImageArguments,                                                                                          \
      "export-image erwartet eine DNL-Datei und eine BMP-Datei.",                                                    \
      "export-image expects a DNL file and a BMP file.")                                                             \
    X(ExportLogoArguments,                                                                                           \
      "export-logo erwartet eine DNL-Datei und eine BMP-Datei.",                                                     \
      "export-logo expects a DNL file and a BMP file.")                                                              \
    X(ImportImageArguments,                                                                                          \
      "import-image erwartet eine DNL-Datei zum Lesen und eine zum Schreiben.",                                      \
      "import-image expects a DNL file to read and one to write.")                                                   \
    X(ColoursValue,                                                                                                  \
      "--colours erwartet eine Farbanzahl von 1 bis 256.",                                                           \
      "--colours expects a number of colours from 1 to 256.")                                                        \
    X(LogoColoursValue,                                                                                              \
      "--logo-colours erwartet eine Farbanzahl von 1 bis 256.",                                                      \
      "--logo-colours expects a number of colours from 1 to 256.")                                                   \
    X(FitOnly,                                                                                                       \
      "--crop, --background und --no-keep-logo gelten nur zusammen mit --fit.",                                      \
      "--crop, --background and --no-keep-logo apply only together with --fit.")                                     \
    X(CropValues, "--crop kennt fill, fit und stretch.", "--crop takes fill, fit or stretch.")                       \
    X(BackgroundValue,                                                                                               \
      "--background erwartet eine Farbe als RRGGBB, zum Beispiel 000000 für Schwarz.",                               \
      "--background expects a colour as RRGGBB, for example 000000 for black.")                                      \
    X(FitNeedsPhoto,                                                                                                 \
      "--fit braucht ein Foto: --image FOTO oder --logo FOTO.",                                                      \
      "--fit needs a photo: --image PHOTO or --logo PHOTO.")                                                         \
    /* refusals of the tool's own; OverlongHint follows the core's reason after a space */                           \
    X(NoDspLogo, "Diese Softwareversion hat kein DSP-Logo.", "This software version has no DSP logo.")               \
    X(OverlongHint, "Mit --overlong passen bis zu {0} Zeichen.", "With --overlong up to {0} characters fit.")        \
    X(NothingWritten,                                                                                                \
      "Nichts geschrieben: {0} {0|Text passt|Texte passen} nicht. Mit --partial werden die übrigen übernommen.",     \
      "Nothing written: {0} {0|text does|texts do} not fit. With --partial the others are taken over.")              \
    /* reports: the info lines keep their labels' column, {0:x1} is hexadecimal as it stands */                     \
    X(ImageReport,                                                                                                   \
      "Startbild: {0} Farben, max. möglich {1}, geschrieben {2} (verfügbare Farben: {3})",                           \
      "Start image: {0} colours, at most {1} possible, {2} written (colours available: {3})")                        \
    X(InfoVersion, "Version:        {0} ({1})", "Version:        {0} ({1})")                                         \
    X(InfoDspLogo, "DSP-Logo:       {0}", "DSP logo:       {0}")                                                     \
    X(InfoVwOverlays, "VW-Einblendungen: {0}", "VW overlays:    {0}")                                                \
    X(InfoFlashSize, "Flash-Größe:    0x{0:x1}", "Flash size:     0x{0:x1}")                                         \
    X(InfoChecksum, "DNL-Prüfsumme:  0x{0:x4}", "DNL checksum:   0x{0:x4}")                                          \
    X(InfoTexts, "Texte:          {0}", "Texts:          {0}")                                                       \
    X(InfoStartImage,                                                                                                \
      "Startbild:      0x{0:x1}, {1} Bytes, {2} Farben",                                                             \
      "Start image:    0x{0:x1}, {1} bytes, {2} {2|colour|colours}")                                                 \
    X(InfoStartImageNoHeader,                                                                                        \
      "Startbild:      0x{0:x1}, {1} Bytes, {2} Farben (kein Bildkopf gefunden)",                                    \
      "Start image:    0x{0:x1}, {1} bytes, {2} {2|colour|colours} (no image header found)")                         \
    X(InfoDspLogoColours, "DSP-Logo-Farben: {0}", "DSP logo colours: {0}")                                           \
    X(InfoGrid, "Gitter:         {0}", "Grid:           {0}")                                                        \
    X(InfoDayNight, "Tag/Nacht:      {0}", "Day/night:      {0}")                                                    \
    X(InfoFreeEntries, "Freie Einträge: {0}", "Free entries:   {0}")                                                 \
    X(Yes, "ja", "yes")                                                                                              \
    X(No, "nein", "no")                                                                                              \
    X(GridActive, "aktiv", "active")                                                                                 \
    X(GridInactive, "inaktiv", "inactive")                                                                           \
    X(DayNightIdentical, "identisch", "identical")                                                                   \
    X(DayNightDiffers, "Startbild variiert zwischen Tag und Nacht", "the start image differs between day and night") \
    X(DayNightUnusedOnly, "Unterschiede nur in unbenutzten Farben", "differences only in unused colours")

// Turns the table into the CliMessage set through the shared message machinery. The definition in
// messages.cpp is given the same table, which keeps every key paired with its two texts.
ZARVELO_DECLARE_MESSAGES(CliMessage, ZARVELO_CLI_MESSAGES)

// The language of a locale's setting as POSIX picks it: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty; German for "de..." and English for anything else, unset too.
Language localeLanguage(const char* lcAll, const char* lcMessages, const char* lang);

}  // namespace zarvelo
