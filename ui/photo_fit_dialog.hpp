#pragma once
// "FOTO ANPASSEN": the photo with its crop frame on the left, the picture fitted into the
// firmware's space on the right, and the settings below. The state lives in
// PhotoFitSession; the window draws it. Reading the photo, scaling the frame and fitting run
// in the background, so the window never waits: a busy sign with "Abbrechen" (or Escape)
// shows while they run, and a result is shown only while it still belongs to what is set.

#include "graphics/photo_fit_session.hpp"
#include "graphics/photo_road.hpp"
#include "photo/jpeg_preview.hpp"
#include "ui/window_frame.hpp"
#include "ui_photo_fit_dialog.h"

#include <QFutureWatcher>
#include <QImage>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;

namespace zarvelo {

class BusyOverlay;

class PhotoFitDialog : public FixedDialog, public Ui::PhotoFitDialog {
    Q_OBJECT
public:
    // Over a photo read already.
    explicit PhotoFitDialog(PhotoFitSession session, QWidget* parent = nullptr);
    // Opens at once and reads the photo in the background with `load`; the session then
    // starts from `settings`. `note` says in one line why the picture came here.
    PhotoFitDialog(std::function<Result<Photo>()> load, const StartImageEditor& editor, const PhotoSettings& settings,
                   const QString& note, QWidget* parent = nullptr);
    // As above, with a loader that may hand a first look (a small decode) to its argument
    // before the photo is there: the window shows it and its fit at once, marked as a first
    // look, and replaces both when the photo is read. Nothing of it is ever accepted.
    using PreviewSink = std::function<void(PhotoPreview)>;
    using PhotoLoader = std::function<Result<Photo>(const PreviewSink&)>;
    PhotoFitDialog(PhotoLoader load, const StartImageEditor& editor, const PhotoSettings& settings, const QString& note,
                   QWidget* parent = nullptr);
    ~PhotoFitDialog() override;

    bool loading() const { return loading_; }
    // Something of the photo and a fitted picture are on screen (the first look or better).
    bool previewShown() const { return previewShown_; }
    // The first look is shown and the photo still being read.
    bool showingFirstLook() const { return loading_ && previewShown_; }
    // Why the photo could not be read; the window closed itself then.
    const std::optional<std::string>& loadFailure() const { return loadFailure_; }
    QString note() const;

    const PhotoFitSession& session() const { return *session_; }
    // Asks for the background colour (a colour dialog unless a test answers).
    void setColourChooser(std::function<std::optional<Rgb>(Rgb current)> chooser) { chooseColour_ = std::move(chooser); }

    // The fit of the frame and settings as they are now: valid after "Übernehmen".
    const PhotoFitResult& acceptedResult() const { return accepted_; }
    // True until the fit of the latest frame and settings is shown.
    bool fitPending() const { return shownGeneration_ != generation_; }
    bool fitRunning() const { return watcher_.isRunning(); }
    // Reading or fitting, with the busy sign shown.
    bool busy() const { return loading_ || fitRunning() || refreshQueued_; }
    // "Übernehmen" was clicked while the fit ran: the window closes when it is there.
    bool acceptPending() const { return acceptPending_; }
    // What "Abbrechen" on the busy sign and Escape do while busy: reading stops the window;
    // a fit is dropped and the settings go back to those of the shown picture.
    void cancelWork();

    // Asked before Escape or closing the window throws away a moved frame or changed
    // settings; true: discard. Without one, the window closes at once.
    void setDiscardQuestion(std::function<bool()> ask) { askToDiscard_ = std::move(ask); }
    bool edited() const { return generation_ > kOpeningGeneration; }

    void done(int result) override;
    void reject() override;

private:
    // A scaling and fit running in the background, with everything it needs by value.
    struct FitOutcome {
        unsigned generation = 0;
        PhotoFitSession::ScaleRequest request;
        bool dropped = false;  // overtaken before fitting
        PhotoFitResult result;
    };

    void setUpWindow();
    void startSession(PhotoFitSession session, QImage preview);
    void loadFinished();
    void loadResultReady(int index);
    void showSettings();
    void changed();
    void refresh();
    void startFit();
    void fitFinished();
    void updateBusy();
    void showPicture(const RgbImage& picture);
    // Draws the shown picture again at the result view's size.
    void drawPicture();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showResult(const PhotoFitResult& result);
    void showBackground();
    void chooseBackground();
    void acceptClicked();
    void finishAccept();

    struct Loaded {
        std::shared_ptr<const PhotoPyramid> pyramid;
        QImage preview;
        std::string failure;
        // A first look: the photo's full size, the frame in its pixels and the look's fit.
        bool firstLook = false;
        QSize fullSize;
        CropFrame frame;
        PhotoFitResult fit;
    };

    const StartImageEditor* editor_ = nullptr;
    PhotoSettings settings_;
    std::optional<PhotoFitSession> session_;
    std::optional<PhotoFitSession> shownSession_;  // the settings the shown picture was fitted with
    std::function<std::optional<Rgb>(Rgb)> chooseColour_;
    std::function<bool()> askToDiscard_;
    static constexpr unsigned kOpeningGeneration = 1;  // the first fit, made on opening
    QFutureWatcher<Loaded> loader_;
    QFutureWatcher<FitOutcome> watcher_;
    std::shared_ptr<std::atomic<unsigned>> latest_ = std::make_shared<std::atomic<unsigned>>(0);
    bool loading_ = false;
    bool previewShown_ = false;
    std::optional<std::string> loadFailure_;
    unsigned generation_ = 0;         // counts the changes of frame and settings
    unsigned shownGeneration_ = 0;    // what the shown result belongs to
    bool refreshQueued_ = false;
    bool rerun_ = false;              // changed while a fit ran
    bool cancelled_ = false;
    bool acceptPending_ = false;
    bool settingWidgets_ = false;
    std::optional<std::pair<PhotoFitSession::ScaleRequest, RgbImage>> lastScaled_;
    RgbImage shownPicture_;  // what the result view shows, drawn again when it changes size
    PhotoFitResult shown_;
    PhotoFitResult accepted_;
    QLabel* noteLabel_ = nullptr;
    BusyOverlay* photoBusy_ = nullptr;
    BusyOverlay* fitBusy_ = nullptr;
};

}  // namespace zarvelo
