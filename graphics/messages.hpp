/*
 * Holds the German and English texts the graphics code reports as one X-macro list,
 * ZARVELO_GRAPHICS_MESSAGES. The list covers checks on a picture taken into the start image
 * editor, palettes, logo and grid data lying outside a flash image, writing the editor's result,
 * fitting a picture into the firmware's space, limits on decoded photos and the DSP logo's colour
 * report. ZARVELO_DECLARE_MESSAGES expands the list here into GraphicsMessage, and messages.cpp
 * expands it again with ZARVELO_DEFINE_MESSAGES, so both read one list. The msg helpers build
 * nested messages and fix the report's label order.
 */
#pragma once
// The messages of the palettes, pictures and grid lines, in German and English.

#include "flash/message.hpp"

#include <array>

namespace zarvelo {

// Each X entry holds an identifier, the German text and the English text, in that order, and all
// three must stay together because both expansions pass them to X as one set. Texts containing
// {0}, {1} or {2} take arguments; where a comment names {0} a reason, that argument is itself a
// message, as startImageNotWritten builds it. The colour report labels end in spaces that pad each
// to 34 characters in both languages, so the numbers printed after them line up; a changed label
// needs the same width. The pixel sizes and the 936-byte minimum are written into the texts
// themselves.
#define ZARVELO_GRAPHICS_MESSAGES(X)                                                                               \
    /* a picture taken into the start image editor */                                                              \
    X(TooManyColours, "Das Bild hat mehr als 256 Farben und wird von dieser Anwendung nicht unterstützt.",         \
      "The picture has more than 256 colours, which this program does not support.")                               \
    X(NoDspLogoSupport, "Diese Navi-Version unterstützt kein DSP-Logo.",                                           \
      "This navigation unit version does not support a DSP logo.")                                                 \
    X(WrongPictureSize,                                                                                            \
      "Das Bild hat nicht die erforderliche Größe.\n\r\r"                                                          \
      "        Startbild: 320 x 234 Pixel\n\r"                                                                     \
      "        DSP-Logo:  79 x  20 Pixel",                                                                         \
      "The picture does not have the required size.\n\r\r"                                                         \
      "        Start image: 320 x 234 pixels\n\r"                                                                  \
      "        DSP logo:     79 x  20 pixels")                                                                     \
    /* what lies outside a flash image cut short */                                                                \
    X(PalettesOutside, "Die Farbpaletten liegen außerhalb des Flash-Abbilds.",                                     \
      "The colour palettes lie outside the flash image.")                                                          \
    X(DspLogoOutsideImage, "Das DSP-Logo liegt außerhalb des Flash-Abbilds.",                                      \
      "The DSP logo lies outside the flash image.")                                                                \
    /* the start image editor's result written into the flash image: {0} is one of the reasons after it */        \
    X(InvalidStartImageSpace,                                                                                      \
      "Der Speicherplatz des vorhandenen Startbildes ist ungültig, das Bild passt nicht hinein.",                  \
      "The space of the existing start image is invalid; the picture does not fit into it.")                       \
    X(StartImageNotWritten, "Das neue Startbild wird nicht geschrieben: {0}", "The new start image is not written: {0}") \
    X(NoStartImageHeader,                                                                                          \
      "In dieser Datei wurde kein Startbild gefunden (die Kennung 01 40 00 EA fehlt). Es würde unbekannte Daten "   \
      "der Firmware überschreiben.",                                                                               \
      "No start image was found in this file (the marker 01 40 00 EA is missing). It would overwrite unknown "     \
      "data of the firmware.")                                                                                     \
    X(NoAvailableEntries, "Es steht kein Paletteneintrag für seine Farben zur Verfügung.",                         \
      "No palette entry is available for its colours.")                                                            \
    X(NoFittedDspLogo, "Es ist kein DSP-Logo mit 79 x 20 Pixeln vorhanden.",                                       \
      "There is no DSP logo of 79 x 20 pixels.")                                                                   \
    /* palettes and grid lines in the flash image: {0} is the reason */                                            \
    X(PalettesNotRead, "Die Farbpaletten können nicht gelesen werden: {0}", "The colour palettes cannot be read: {0}") \
    X(ColourNotWritten, "Die Farbe wird nicht geschrieben: {0}", "The colour is not written: {0}")                 \
    X(DayNightNotFixed, "Tag- und Nachtpalette werden nicht angeglichen: {0}",                                     \
      "The day and night palettes are not matched: {0}")                                                           \
    X(DspLogoNotRead, "Das DSP-Logo kann nicht gelesen werden: {0}", "The DSP logo cannot be read: {0}")           \
    X(NoGridPatch, "Diese Softwareversion hat keine Gitterlinien.", "This software version has no grid lines.")    \
    X(GridOutside,                                                                                                 \
      "Die Gitterlinien werden nicht umgeschaltet: Die Gitterdaten liegen außerhalb des Flash-Abbilds.",           \
      "The grid lines are not switched: the grid data lie outside the flash image.")                               \
    /* fitting a picture into the firmware's space */                                                              \
    X(FitNoEntries, "Für das Bild steht kein Paletteneintrag zur Verfügung.",                                      \
      "No palette entry is available for the picture.")                                                            \
    X(FitTooManyEntries, "Ein Bild kann höchstens 256 Paletteneinträge verwenden.",                                \
      "A picture can use at most 256 palette entries.")                                                            \
    X(FitNotStartImageSize, "Das Bild hat nicht die Größe des Startbildes (320 x 234 Pixel).",                     \
      "The picture does not have the size of the start image (320 x 234 pixels).")                                 \
    X(FitNotDspLogoSize, "Das Bild hat nicht die Größe des DSP-Logos (79 x 20 Pixel).",                            \
      "The picture does not have the size of the DSP logo (79 x 20 pixels).")                                      \
    X(FitSpaceTooSmall,                                                                                            \
      "Der Speicherplatz des vorhandenen Startbildes ist zu klein: Selbst ein Bild aus einer Farbe braucht 936 "   \
      "Bytes.",                                                                                                    \
      "The space of the existing start image is too small: even a picture of one colour needs 936 bytes.")         \
    /* a decoded photo */                                                                                          \
    X(PhotoNoPixels, "Das Bild hat keine Pixel.", "The picture has no pixels.")                                    \
    X(PhotoTooManyPixels, "Das Bild ist mit {0} x {1} Pixeln zu groß (höchstens {2} Megapixel).",                  \
      "At {0} x {1} pixels the picture is too large (at most {2} megapixels).")                                    \
    /* how close a fitted picture came, as zarvelo-cli reports it: {0} the quality; {0} the SSIM and {1} the PSNR of that */   \
    X(FittedStartImage, "Startbild angepasst: {0}", "Start image fitted: {0}")                                     \
    X(FittedDspLogo, "DSP-Logo angepasst: {0}", "DSP logo fitted: {0}")                                            \
    X(FitQuality, "Ähnlichkeit (SSIM) {0}, PSNR {1} dB", "Similarity (SSIM) {0}, PSNR {1} dB")                     \
    X(FitQualityExact, "Ähnlichkeit (SSIM) {0}, PSNR unendlich", "Similarity (SSIM) {0}, PSNR infinite")           \
    /* the editor's own fitting of a fitted logo into the start image's palette: {0} replaced of {1} */           \
    X(LogoColoursReplaced,                                                                                         \
      "Beim Einpassen in die Palette hat das DSP-Logo {0} seiner {1} Farben gegen ähnliche des Startbildes "        \
      "getauscht.",                                                                                                \
      "Fitting it into the palette, the DSP logo exchanged {0} of its {1} colours for similar ones of the start "  \
      "image.")                                                                                                    \
    /* the DSP logo's colour report: each label is followed by its number */                                       \
    X(ReportStartImageColours, "Anzahl Farben Startbild:          ", "Colours of the start image:       ")        \
    X(ReportDspLogoColours, "Anzahl Farben DSP-Logo:           ", "Colours of the DSP logo:          ")           \
    X(ReportColourSum, "Summe Farben:                     ", "Sum of colours:                   ")                \
    X(ReportIdentical, "davon Identisch:                  ", "of these identical:               ")                \
    X(ReportTheoreticalCount, "theoretisch erf. Farbanzahl:      ", "colours needed in theory:         ")         \
    X(ReportMaxDifference, "max. erf. Farbdifferenz DSP-Logo: ", "largest colour difference needed: ")            \
    X(ReportColoursUsed, "Insgesamt verwendete Farben:      ", "Colours used in all:              ")

// Expands the list into the GraphicsMessage identifiers that the helpers below and the graphics
// code name; the text of each identifier comes from the same X entry through the definition in
// messages.cpp.
ZARVELO_DECLARE_MESSAGES(GraphicsMessage, ZARVELO_GRAPHICS_MESSAGES)

namespace msg {
// The start image editor's result is not written, for `reason`.
inline Message startImageNotWritten(GraphicsMessage reason) {
    // The reason becomes the nested message that fills {0} of StartImageNotWritten; the reasons
    // meant for it are the entries listed after it, InvalidStartImageSpace, NoStartImageHeader,
    // NoAvailableEntries and NoFittedDspLogo. With NoFittedDspLogo the English text reads "The new
    // start image is not written: There is no DSP logo of 79 x 20 pixels."
    return Message(GraphicsMessage::StartImageNotWritten, Message(reason));
}
// The labels of the DSP logo's colour report, in its order.
inline constexpr std::array<GraphicsMessage, 7> kDspReportLabels = {
    GraphicsMessage::ReportStartImageColours, GraphicsMessage::ReportDspLogoColours,
    GraphicsMessage::ReportColourSum,         GraphicsMessage::ReportIdentical,
    GraphicsMessage::ReportTheoreticalCount,  GraphicsMessage::ReportMaxDifference,
    GraphicsMessage::ReportColoursUsed};
}  // namespace msg

}  // namespace zarvelo
