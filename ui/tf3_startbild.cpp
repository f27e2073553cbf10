/*
 * Drives the editor for the start image and the DSP logo. The model editor_ holds all picture and
 * colour state. This window feeds it imports (file dialog, drag and drop, photo fitting), slider
 * moves and the expert entry selection, and then redraws the views each change affects. A
 * workspace listener sets takeOverPending_ on a load, undo or redo. FormShow rebuilds from the
 * workspace only while that flag is set, and showImported clears it. Sub-dialogs run through
 * modalRunner_. Accept writes through the free function BB_schreibe_NEU_in_BINClick, and reject
 * asks before dropping edits.
 */
#include "tf3_startbild.hpp"

#include "graphics/palette_strip.hpp"
#include "graphics/photo_road.hpp"
#include "photo/photo_file.hpp"
#include "photo/rgb_qimage.hpp"
#include "workspace/picture_file.hpp"
#include "workspace/picture_road.hpp"
#include "workspace/platform.hpp"
#include "workspace/start_image_handover.hpp"
#include "workspace/workspace.hpp"
#include "ui/fonts.hpp"
#include "ui/file_path.hpp"
#include "ui/photo_fit_dialog.hpp"
#include "ui/tf10_farbpalette.hpp"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace zarvelo {

namespace {

// Fill for views whose picture or colour set is empty.
const QColor kGrey(128, 128, 128);

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A picture of the given size in grey when the set or picture is empty.
QImage toQImage(const RgbImage& picture, int width, int height) {
    // Example: an empty colour set yields RgbImage{} with width 0, which becomes a grey image of
    // the requested size rather than a null image.
    if (picture.width <= 0 || picture.height <= 0) {
        QImage blank(width, height, QImage::Format_RGB888);
        blank.fill(kGrey);
        return blank;
    }
    return zarvelo::toQImage(picture);
}

// An empty set is not rendered; the local toQImage then paints it grey.
RgbImage picture(const ColourSet& set) { return set.count > 0 ? renderColourSet(set) : RgbImage{}; }

void showReadout(const StripReadout& r, QLabel* position, QLabel* red, QLabel* green, QLabel* blue, QLabel* pixels) {
    position->setText(fromUtf8(r.position));
    red->setText(fromUtf8(r.red));
    green->setText(fromUtf8(r.green));
    blue->setText(fromUtf8(r.blue));
    pixels->setText(fromUtf8(r.pixels));
}

// A redrawn strip may hold other colours; the old readout would describe an entry that is gone.
void clearReadout(std::initializer_list<QLabel*> labels) {
    for (QLabel* l : labels) l->clear();
}

}  // namespace

TF3_Startbild::TF3_Startbild(Workspace& workspace, Platform& platform, std::function<void()> showHelp, QWidget* parent)
    : FixedDialog(parent),
      workspace_(workspace),
      platform_(platform),
      showHelp_(std::move(showHelp)),
      modalRunner_([](QDialog& dialog) { return dialog.exec(); }) {
    setupUi(this);
    setFrame(FrameButtons::SystemMenu, Resizing::Fixed, {680, 0});
    // A document loaded, or a step undone or redone, replaces what the editor took over.
    // The workspace may outlive this window: the listener checks that the window is still there.
    takeOverPending_ = workspace_.fileLoaded();
    // The QPointer becomes null when this window is deleted, so a later change does not write into
    // a destroyed object.
    workspace_.addListener([self = QPointer<TF3_Startbild>(this)](const DocumentChange& change) {
        if (self && (change.cause == ChangeCause::Load || change.cause == ChangeCause::Undo ||
                     change.cause == ChangeCause::Redo))
            self->takeOverPending_ = true;
    });
    setFont(sansFont(11));
    setAcceptDrops(true);
    setCodeTexts();
    for (QToolButton* b : {S_oeffne_Grafik_file, S_Foto_anpassen, S_Hilfe}) {
        b->setFont(sansFont(13, true));
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
    }
    for (QLabel* l : {L_MaxColor, L_O_Bild_AnzCol, L_Maximal_moeglich_Bild_AnzCol, L_O_DSP_AnzCol, L_AKT_Bild_AnzCol,
                      L_DSP_AnzCol})
        l->setFont(sansFont(11, true));
    LB_DSP_FarbInfo->setFont(fixedFont(12));
    LB_DSP_FarbInfo->setFocusPolicy(Qt::NoFocus);
    LB_DSP_FarbInfo->setSelectionMode(QAbstractItemView::NoSelection);
    BB_Abbruch->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BB_schreibe_NEU_in_BIN->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // Enter accepts wherever the focus is; the cancel button has it on opening.
    BB_schreibe_NEU_in_BIN->setDefault(true);
    BB_Abbruch->setAutoDefault(false);
    I_Test->hide();

    const QColor face = palette().color(QPalette::Window);
    auto blank = [&](PictureView* view) {
        QImage image(view->width(), view->height(), QImage::Format_RGB888);
        image.fill(face);
        view->setCanvas(image);
    };
    // Every view gets a canvas of its own size in the window colour before any document is shown.
    for (PictureView* v : {I_Bild_links, I_AKT_Bild, I_AKT_Bild_Pal, I_DSP_links, I_DSP_rechts, I_DSP_Palette,
                           I_DSP_optimiert, I_END_Palette})
        blank(v);
    for (QSlider* s : {TB_Startbild, TB_DSP}) {
        // A range of 1..1 until real counts arrive. setSliderQuietly later never sets a maximum
        // below 1 either.
        s->setMinimum(1);
        s->setMaximum(1);
    }

    connect(S_oeffne_Grafik_file, &QToolButton::clicked, this, &TF3_Startbild::S_oeffne_Grafik_fileClick);
    connect(S_Foto_anpassen, &QToolButton::clicked, this, &TF3_Startbild::S_Foto_anpassenClick);
    connect(S_Hilfe, &QToolButton::clicked, this, [this] {
        if (showHelp_) showHelp_();
    });
    auto* help = new QAction(this);
    help->setShortcuts(QKeySequence::HelpContents);
    connect(help, &QAction::triggered, this, [this] {
        if (showHelp_) showHelp_();
    });
    addAction(help);
    // Only a move by the user reduces a picture; the program's own positioning does not.
    connect(TB_Startbild, &QSlider::valueChanged, this, [this](int p) {
        if (!settingSliders_) TB_StartbildChange(p);
    });
    connect(TB_DSP, &QSlider::valueChanged, this, [this](int p) {
        if (!settingSliders_) TB_DSPChange(p);
    });
    connect(I_AKT_Bild_Pal, &PictureView::mouseMoved, this, &TF3_Startbild::I_AKT_Bild_PalMouseMove);
    connect(I_DSP_Palette, &PictureView::mouseMoved, this, &TF3_Startbild::I_DSP_PaletteMouseMove);
    connect(P_Startbild_speichern_U3, &QPushButton::clicked, this, &TF3_Startbild::P_Startbild_speichern_U3Click);
    connect(P_DSP_Logo_speichern, &QPushButton::clicked, this, &TF3_Startbild::P_DSP_Logo_speichernClick);
    connect(P_speichere_mod_DSP_Bild, &QPushButton::clicked, this, &TF3_Startbild::P_speichere_mod_DSP_BildClick);
    connect(P_Palette_auswaehlen, &QPushButton::clicked, this, &TF3_Startbild::P_Palette_auswaehlenClick);
    // "Verwirft die Änderungen." says what it does; Escape and closing the window ask first.
    connect(BB_Abbruch, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(BB_schreibe_NEU_in_BIN, &QPushButton::clicked, this, &TF3_Startbild::BB_schreibe_NEU_in_BINClick);
}

void TF3_Startbild::showEvent(QShowEvent* event) {
    // The opening may change the window's height; centre it afterwards.
    if (!event->spontaneous()) FormShow();
    FixedDialog::showEvent(event);
}

void TF3_Startbild::FormShow() {
    // The expert button appears only while expertMode_ is set, checked on each opening.
    P_Palette_auswaehlen->setVisible(expertMode_);
    if (takeOverPending_) {
        // Rebuilds everything from the workspace only when a load, undo or redo happened since the
        // last import.
        Zeige_vorhandene_Bilder_an();
        UpdateAnzeige();
    }
    BB_Abbruch->setFocus();
    // After the window is up, so a photo's window opens over it.
    if (!pendingImport_.empty())
        QTimer::singleShot(0, this, [this, path = std::exchange(pendingImport_, {})] { importFile(path); });
}

void TF3_Startbild::setCodeTexts() {
    S_oeffne_Grafik_file->setText(tr("BILD-DATEI\n\rLADEN"));
    S_Foto_anpassen->setText(tr("FOTO\nANPASSEN"));
}

// The editor lives as long as the main window, so it follows a change of language while
// hidden. The counts and readouts have no text in the layout, so they stay as they are.
void TF3_Startbild::retranslate() {
    retranslateUi(this);
    setCodeTexts();
}

void TF3_Startbild::applyLayout() {
    const bool dsp = editor_.dspLogoSupported;
    P_DSP_Container->setVisible(dsp);
    // The window width stays 680 for both layouts. Whether the DSP panel is visible changes what
    // fitToScreen has to fit.
    fitToScreen(this, Resizing::Fixed, {680, 0});
}

void TF3_Startbild::Zeige_vorhandene_Bilder_an() {
    // The editor takes its inputs from the workspace for the current view, day or night.
    editor_.Zeige_vorhandene_Bilder_an(editorInputs(workspace_, dayView_));
    applyLayout();
    showLeftPictures();
    AKT_zeige_Bild();
    // The slider positions equal the current colour counts, set without triggering a reduction.
    setSliderQuietly(TB_Startbild, editor_.availableCount, editor_.AKT.count);
    showLogo();
    showFit();
    setSliderQuietly(TB_DSP, editor_.availableCount, editor_.AKT_DSP.count);
    BB_Abbruch->setFocus();
}

void TF3_Startbild::UpdateAnzeige() {
    L_MaxColor->setNum(editor_.availableCount);
    L_O_Bild_AnzCol->setNum(editor_.O.count);
    L_Maximal_moeglich_Bild_AnzCol->setNum(editor_.maximumPossible);
    L_O_DSP_AnzCol->setNum(editor_.O_DSP.count);
    L_AKT_Bild_AnzCol->setNum(editor_.AKT.count);
    L_DSP_AnzCol->setNum(editor_.AKT_DSP.count);
}

void TF3_Startbild::setSliderQuietly(QSlider* slider, int maximum, int position) {
    settingSliders_ = true;
    // Example: an availableCount of 0 gives a maximum of 1, the same range the constructor sets.
    slider->setMaximum(std::max(maximum, 1));
    slider->setValue(position);  // the track bar limits it to its range
    settingSliders_ = false;
}

void TF3_Startbild::showLeftPictures() {
    I_Bild_links->setCanvas(toQImage(editor_.pictureLeft, kStartImageWidth, kStartImageHeight));
    I_DSP_links->setCanvas(toQImage(editor_.dspLeft, kDspLogoWidth, kDspLogoHeight));
}

void TF3_Startbild::AKT_zeige_Bild() {
    I_AKT_Bild->setCanvas(toQImage(picture(editor_.AKT), kStartImageWidth, kStartImageHeight));
    I_AKT_Bild_Pal->setCanvas(toQImage(paletteStrip(editor_.AKT.palette, editor_.AKT.count, editor_.availableCount),
                                       kPaletteStripWidth, kPaletteStripHeight));
    clearReadout({L_Neu_Koord, L_Neu_Rot, L_Neu_Gruen, L_Neu_Blau, L_Neu_FarbPixel});
}

void TF3_Startbild::showLogo() {
    // Without DSP logo support the logo views keep whatever canvas they had.
    if (!editor_.dspLogoSupported) return;
    I_DSP_rechts->setCanvas(toQImage(picture(editor_.AKT_DSP), kDspLogoWidth, kDspLogoHeight));
    I_DSP_Palette->setCanvas(toQImage(paletteStrip(editor_.AKT_DSP.palette, editor_.AKT_DSP.count, editor_.availableCount),
                                      kPaletteStripWidth, kPaletteStripHeight));
    clearReadout({L_DSP_Koord, L_DSP_rot, L_DSP_gruen, L_DSP_blau, L_DSP_FarbPixel});
}

void TF3_Startbild::showFit() {
    LB_DSP_FarbInfo->clear();
    // The list is cleared first, so a stale report disappears even when no fit is shown.
    if (!editor_.dspLogoSupported || editor_.O_DSP.count == 0) return;
    const DspFit& fit = editor_.fit;
    for (const std::string& line : fit.report) LB_DSP_FarbInfo->addItem(fromUtf8(line));
    I_END_Palette->setCanvas(toQImage(paletteStrip(fit.combined, fit.totalCount, editor_.availableCount),
                                      kPaletteStripWidth, kPaletteStripHeight));
    I_DSP_optimiert->setCanvas(toQImage(renderFittedLogo(editor_.AKT_DSP, fit), kDspLogoWidth, kDspLogoHeight));
}

// --- import ---------------------------------------------------------------------------

void TF3_Startbild::S_oeffne_Grafik_fileClick() {
    // Every picture is taken; BMP files stay a choice of their own.
    const std::string filter = std::string(photoFileFilter()) + "|" + kPictureFilter;
    // openName_ keeps the last chosen path, passed back in so the next dialog starts there.
    const std::optional<std::string> path = platform_.openFile({filter, "BMP", openName_});
    if (!path) return;
    openName_ = *path;
    importFile(*path);
}

void TF3_Startbild::importFile(const std::string& path) {
    PictureRoadChoice choice = choosePictureRoad(path);
    // The Fit road sends the file to the photo fitting dialog along with the reason text. The
    // other roads carry a ready picture, or an error in it.
    if (choice.road == PictureRoad::Fit) {
        fitPhoto(path, fromUtf8(choice.reason->text()));
        return;
    }
    if (!choice.picture.ok()) {
        platform_.beep();
        platform_.message(choice.picture.message());
        return;
    }
    importPicture(choice.picture.value());
}

void TF3_Startbild::importPicture(const RgbImage& picture) {
    // The model decides whether the picture becomes the start image or the DSP logo, and may
    // refuse it with a message.
    const Result<ImportKind> imported = editor_.importPicture(picture);
    if (!imported.ok()) {
        platform_.beep();
        platform_.message(imported.message());
        return;
    }
    showImported(imported.value());
}

void TF3_Startbild::showImported(ImportKind kind) {
    // Only the side that received the picture is redrawn; the left pictures are refreshed in both
    // cases.
    if (kind == ImportKind::StartImage) {
        showLeftPictures();
        AKT_zeige_Bild();
        setSliderQuietly(TB_Startbild, editor_.availableCount, editor_.AKT.count);
    } else {
        showLeftPictures();
        showLogo();
        setSliderQuietly(TB_DSP, editor_.availableCount, editor_.AKT_DSP.count);
    }
    // A new start image changes the logo's fitting too: its colours come first.
    showFit();
    // After an import, the next opening no longer replaces the imported picture with the
    // workspace's.
    takeOverPending_ = false;
    UpdateAnzeige();
}

void TF3_Startbild::S_Foto_anpassenClick() {
    const std::optional<std::string> path = platform_.openFile({photoFileFilter(), "JPG", photoName_});
    if (!path) return;
    photoName_ = *path;
    fitPhoto(*path, {});
}

void TF3_Startbild::fitPhoto(const std::string& path, const QString& note) {
    // The dialog opens at once and reads the photo in the background; it starts from the
    // settings zarvelo-cli uses without options.
    PhotoFitDialog dialog([path](const PhotoFitDialog::PreviewSink& look) { return loadPhotoFile(path, look); }, editor_,
                          PhotoSettings{}, note, this);
    dialog.setDiscardQuestion([this] {
        return platform_.askToDiscard(
            tr("Der angepasste Bildausschnitt wurde noch nicht übernommen. Soll er verworfen werden?").toStdString());
    });
    const int result = modalRunner_(dialog);
    // A load failure is reported regardless of how the dialog closed, and nothing is imported.
    if (dialog.loadFailure()) {
        platform_.beep();
        platform_.message(*dialog.loadFailure());
        return;
    }
    // The fitted photo is imported only when the dialog was accepted.
    if (result != QDialog::Accepted) return;
    const Result<FittedPhoto> imported = importFittedPhoto(editor_, dialog.acceptedResult());
    if (!imported.ok()) {
        platform_.beep();
        platform_.message(imported.message());
        return;
    }
    showImported(imported->kind);
    if (imported->kind == ImportKind::DspLogo)
        if (const std::optional<Message> note = logoColoursReplaced(editor_)) platform_.message(note->text());
}

std::string TF3_Startbild::droppedPicture(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    // Exactly one local file is taken. Several files or a remote URL give an empty path, meaning
    // refused.
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    // Any file: the picture road decides, and refuses what is no picture.
    const QString path = urls.front().toLocalFile();
    // Directories and missing paths are refused here; whether the file is a picture is left to
    // importFile.
    if (!QFileInfo(path).isFile()) return {};
    return toFilePath(path);
}

void TF3_Startbild::dragEnterEvent(QDragEnterEvent* event) {
    // Uses the same test as dropEvent, so the cursor only promises what the drop will take.
    if (!droppedPicture(event->mimeData()).empty()) event->acceptProposedAction();
    else event->ignore();
}

void TF3_Startbild::dropEvent(QDropEvent* event) {
    const std::string path = droppedPicture(event->mimeData());
    if (path.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Taken once the drop is over: a photo's window must not hold the file manager's drag.
    QTimer::singleShot(0, this, [this, path] { importFile(path); });
}

// --- sliders and readouts -------------------------------------------------------------

void TF3_Startbild::TB_StartbildChange(int position) {
    // The model answers with the position it keeps and whether the picture changed.
    const SliderOutcome out = editor_.TB_StartbildChange(position);
    if (out.changed) {
        AKT_zeige_Bild();
        showFit();
    }
    // If the model keeps a different position, for example 120 after a request of 130, the slider
    // moves there without calling this handler again.
    setSliderQuietly(TB_Startbild, editor_.availableCount, out.position);
    UpdateAnzeige();
}

void TF3_Startbild::TB_DSPChange(int position) {
    const SliderOutcome out = editor_.TB_DSPChange(position);
    if (out.changed) {
        showLogo();
        showFit();
    }
    // Same correction as for the start image slider, applied to the logo slider.
    setSliderQuietly(TB_DSP, editor_.availableCount, out.position);
    UpdateAnzeige();
}

void TF3_Startbild::I_AKT_Bild_PalMouseMove(QPoint position) {
    // The mouse x is turned into a strip entry by the model, using its cell width.
    showReadout(paletteStripReadout(editor_.AKT, position.x(), editor_.paletteCellWidth), L_Neu_Koord, L_Neu_Rot,
                L_Neu_Gruen, L_Neu_Blau, L_Neu_FarbPixel);
}

void TF3_Startbild::I_DSP_PaletteMouseMove(QPoint position) {
    showReadout(paletteStripReadout(editor_.AKT_DSP, position.x(), editor_.paletteCellWidth), L_DSP_Koord, L_DSP_rot,
                L_DSP_gruen, L_DSP_blau, L_DSP_FarbPixel);
}

// --- saving pictures ------------------------------------------------------------------

void TF3_Startbild::savePicture(const QImage& picture) {
    const std::optional<std::string> path = platform_.saveFile({kPictureFilter, "BMP", saveName_});
    if (!path) return;
    saveName_ = *path;
    // What is saved is the canvas as shown, so an empty set is saved as the grey placeholder.
    const Status written = writeBmpFile(*path, toRgbImage(picture));
    if (!written.ok()) platform_.message(written.message());
}

void TF3_Startbild::P_Startbild_speichern_U3Click() { savePicture(I_AKT_Bild->canvas()); }
void TF3_Startbild::P_DSP_Logo_speichernClick() { savePicture(I_DSP_rechts->canvas()); }
void TF3_Startbild::P_speichere_mod_DSP_BildClick() { savePicture(I_DSP_optimiert->canvas()); }

// --- expert selection and accept ------------------------------------------------------

void TF3_Startbild::P_Palette_auswaehlenClick() {
    // Without an entry dialog set, the button does nothing.
    if (!farbpalette_) return;
    farbpalette_->FormShow(editor_.entrySelection(), editor_.dayPalette, editor_.nightPalette);
    const int result = modalRunner_(*farbpalette_);
    // The model is touched only after an accept that changed at least one flag.
    if (result != QDialog::Accepted || !farbpalette_->selectionChanged()) return;
    editor_.applyEntrySelection(farbpalette_->selection());
    AKT_zeige_Bild();
    setSliderQuietly(TB_Startbild, editor_.availableCount, editor_.AKT.count);
    // The logo views and the fit are redrawn only when the logo is supported, matching showLogo
    // and showFit.
    if (editor_.dspLogoSupported) {
        showLogo();
        setSliderQuietly(TB_DSP, editor_.availableCount, editor_.AKT_DSP.count);
        showFit();
    }
    UpdateAnzeige();
}

void TF3_Startbild::reject() {
    // Asks only when the model reports edits. A refusal keeps the window open.
    if (editor_.edited &&
        !platform_.askToDiscard(
            tr("Das geänderte Startbild wurde noch nicht übernommen. Sollen die Änderungen verworfen werden?").toStdString()))
        return;
    FixedDialog::reject();
}

void TF3_Startbild::BB_schreibe_NEU_in_BINClick() {
    // The free function does the writing; on failure the window stays open with its edits.
    const Status written = zarvelo::BB_schreibe_NEU_in_BINClick(workspace_, editor_);
    if (!written.ok()) {
        platform_.beep();
        platform_.message(written.message());
        return;
    }
    accept();
}

}  // namespace zarvelo
