/*
 * Carries data between the workspace and the start-image editor. editorInputs copies the palettes,
 * entries, data size and previews the editor starts from. The write call checks that a file is
 * loaded and that the editor's logo support matches the file. It then runs the editor's write into
 * the flash through takeStartImage, which records it as one undoable change together with the
 * editor's entries.
 */
#include "workspace/start_image_handover.hpp"

#include "flash/firmware_versions.hpp"
#include "graphics/messages.hpp"

namespace zarvelo {

EditorInputs editorInputs(const Workspace& ws, bool dayView) {
    EditorInputs in;
    in.availableCount = ws.availableCount();
    in.availableEntries = ws.availableEntries();
    in.dayPalette = ws.dayPalette();
    in.nightPalette = ws.nightPalette();
    in.dspLogoSupported = ws.dspLogoSupported();
    in.imageDataSize = ws.imageDataSize();
    in.startPicture = ws.startImagePreview(dayView);
    // The logo preview exists only when the loaded version supports a logo.
    if (ws.dspLogoSupported()) in.dspPicture = ws.dspLogoPreview(dayView);
    return in;
}

Status BB_schreibe_NEU_in_BINClick(Workspace& ws, const StartImageEditor& editor) {
    if (!ws.fileLoaded()) return Status::failure(msg::startImageNotWritten(GraphicsMessage::NoStartImageHeader));
    FlashTarget target;
    target.startImageHeaderFound = ws.startImageHeaderFound();
    target.startImageOffset = ws.startImageOffset();
    target.paletteOffset = ws.paletteOffset();
    const std::int32_t dspOffset = firmwareVersion(ws.versionIndex()).dspLogoOffset;
    // A version offset of zero or below becomes 0.
    target.dspLogoOffset = dspOffset > 0 ? static_cast<std::size_t>(dspOffset) : 0;
    // An editor whose logo support differs from the loaded file's is refused before anything is
    // written.
    if (editor.dspLogoSupported != ws.dspLogoSupported()) return Status::failure(msg::startImageNotWritten(GraphicsMessage::InvalidStartImageSpace));

    return ws.takeStartImage([&](Bytes& flash) { return editor.NEU_schreibe_in_BIN(flash, target); },
                             editor.availableEntries);
}

}  // namespace zarvelo
