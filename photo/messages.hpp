/*
 * Lists each photo message once as X(name, German text, English text). This header passes the list
 * to ZARVELO_DECLARE_MESSAGES and messages.cpp passes it to ZARVELO_DEFINE_MESSAGES, so one entry
 * reaches both.
 */
#pragma once
// The messages of photo files, in German and English; the file name goes in front of each
// (WorkspaceMessage::PictureFileUnreadable).

#include "flash/message.hpp"

namespace zarvelo {

// Every line ends in a backslash so the whole list stays one macro; a new entry needs both a
// German and an English text.
#define ZARVELO_PHOTO_MESSAGES(X)                                                                                  \
    X(PhotoFileTooLarge, "Die Datei ist zu groß.", "The file is too large.")                                       \
    X(PhotoFileEmpty, "Die Datei ist leer.", "The file is empty.")                                                 \
    X(PhotoFileMissing, "Die Datei gibt es nicht.", "The file does not exist.")                                    \
    X(PhotoUnknownFormat, "Das Dateiformat ist unbekannt; gelesen werden PNG, JPEG, BMP, GIF, WebP und TIFF.",     \
      "The file format is unknown; PNG, JPEG, BMP, GIF, WebP and TIFF are read.")                                  \
    X(PhotoNoPixels, "Das Bild hat keine Pixel.", "The picture has no pixels.")                                    \
    X(PhotoDamaged, "Die Bilddaten sind beschädigt oder unvollständig.", "The picture data are damaged or incomplete.") \
    X(PhotoUnsupported, "Diese Art von Grafik wird nicht unterstützt.", "This kind of picture is not supported.")   \
    /* {0} x {1} pixels, at most {2} megapixels */                                                                 \
    X(PhotoTooManyPixels, "Das Bild ist mit {0} x {1} Pixeln zu groß (höchstens {2} Megapixel).",                  \
      "At {0} x {1} pixels the picture is too large (at most {2} megapixels).")

ZARVELO_DECLARE_MESSAGES(PhotoMessage, ZARVELO_PHOTO_MESSAGES)

}  // namespace zarvelo
