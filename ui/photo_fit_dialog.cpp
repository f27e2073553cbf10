/*
 * Fits a photo into the start image or the DSP logo: the left view shows the photo under a movable
 * crop frame, the right one the picture the fit makes from it. One constructor takes a ready
 * session; the others read the photo on a worker thread, which may first hand over a small "first
 * look" and then the full photo, with the controls disabled until the photo arrives. Every change
 * of a setting raises `generation_`, stores it in the shared `latest_`, and queues one `refresh()`
 * per pass of the event loop. `startFit()` scales and fits on the thread pool, and `fitFinished()`
 * shows only an outcome whose generation is still current, then starts the next run if changes
 * came in meanwhile. Accepting waits for a fit of the current settings; cancelling puts the
 * settings back to the last shown fit.
 */
#include "ui/photo_fit_dialog.hpp"

#include "photo/rgb_qimage.hpp"
#include "ui/fonts.hpp"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace zarvelo {

// The texts name their translation context outright: lupdate loses track of the namespace in
// this file, and tr() would then be filed under a context the program never asks for.

// A veil over a view while its picture is being made: what is going on, a running bar and
// "Abbrechen". It follows its view's size, so it needs no place in the window's layout.
class BusyOverlay : public QWidget {
public:
    // The overlay is a child of the view and watches the view's resizes, so it always covers the
    // whole view. The vertical stretch pushes the dark box to the bottom edge. The area above the
    // box gets no background of its own (`WA_NoSystemBackground`). It starts hidden; `showText()`
    // shows it.
    explicit BusyOverlay(QWidget* view) : QWidget(view) {
        setAttribute(Qt::WA_NoSystemBackground);
        auto* column = new QVBoxLayout(this);
        column->addStretch();
        auto* box = new QWidget(this);
        box->setAutoFillBackground(true);
        QPalette colours = box->palette();
        colours.setColor(QPalette::Window, QColor(32, 32, 36));
        colours.setColor(QPalette::WindowText, Qt::white);
        box->setPalette(colours);
        auto* inner = new QHBoxLayout(box);
        text_ = new QLabel(box);
        auto* bar = new QProgressBar(box);
        bar->setRange(0, 0);  // no end known: it runs
        bar->setTextVisible(false);
        bar->setFixedWidth(90);
        cancel_ = new QPushButton(QCoreApplication::translate("zarvelo::PhotoFitDialog", "Abbrechen"), box);
        // Without auto-default and without keyboard focus, Enter in the dialog never lands on this
        // button.
        cancel_->setAutoDefault(false);
        cancel_->setFocusPolicy(Qt::NoFocus);
        inner->addWidget(text_, 1);
        inner->addWidget(bar);
        inner->addWidget(cancel_);
        column->addWidget(box);
        view->installEventFilter(this);
        setGeometry(view->rect());
        hide();
    }
    QPushButton* cancelButton() const { return cancel_; }
    // Sets the geometry again before showing, and `raise()` puts the overlay above the view's
    // other children, such as the note label.
    void showText(const QString& text) {
        text_->setText(text);
        setGeometry(parentWidget()->rect());
        raise();
        show();
    }

protected:
    // Returns false, so the view itself still gets the resize.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }

private:
    QLabel* text_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

namespace {

const QColor kSurround(48, 48, 52);
constexpr int kPreviewSide = 1200;  // the photo is drawn from a copy at most this large

// A copy small enough to draw quickly, from the photo's halvings; transparent parts show the
// background.
QImage previewOf(const PhotoPyramid& pyramid, Rgb background) {
    const RgbImage& p = pyramid.photo().picture;
    if (p.width <= 0 || p.height <= 0) return {};
    const double factor = std::min(1.0, static_cast<double>(kPreviewSide) / std::max(p.width, p.height));
    const int w = std::max(1, static_cast<int>(std::lround(p.width * factor)));
    const int h = std::max(1, static_cast<int>(std::lround(p.height * factor)));
    return toQImage(pyramid.scale({0, 0, static_cast<double>(p.width), static_cast<double>(p.height)}, w, h, background));
}

QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace

// The photo is already there, so nothing is loaded and the first fit starts at once.
PhotoFitDialog::PhotoFitDialog(PhotoFitSession session, QWidget* parent) : FixedDialog(parent) {
    setUpWindow();
    QImage preview = previewOf(*session.pyramid(), session.background());
    startSession(std::move(session), std::move(preview));
}

// Wraps a plain loader into a `PhotoLoader` that never calls the preview sink, so this road shows
// no first look.
PhotoFitDialog::PhotoFitDialog(std::function<Result<Photo>()> load, const StartImageEditor& editor,
                               const PhotoSettings& settings, const QString& note, QWidget* parent)
    : PhotoFitDialog(PhotoLoader([load = std::move(load)](const PreviewSink&) { return load(); }), editor, settings, note,
                     parent) {}

// `editor_` keeps only the address of `editor`, which `loadFinished()` uses later, so the editor
// must outlive the dialog.
PhotoFitDialog::PhotoFitDialog(PhotoLoader load, const StartImageEditor& editor, const PhotoSettings& settings,
                               const QString& note, QWidget* parent)
    : FixedDialog(parent), editor_(&editor), settings_(settings) {
    setUpWindow();
    if (!note.isEmpty()) {
        noteLabel_->setText(note);
        noteLabel_->adjustSize();
        noteLabel_->show();
    }
    // Until the photo is there, only the settings that need none are offered.
    dspLogoButton->setVisible(editor.dspLogoSupported);
    // The keep-colours box only makes sense when the logo is supported and has colours.
    keepLogoBox->setVisible(editor.dspLogoSupported && editor.AKT_DSP.count > 0);
    keepLogoBox->setChecked(settings.keepLogoColours);
    // While `loading_` is set, `showSettings()` keeps the keep-colours box disabled, and
    // `reject()` and `cancelWork()` close the dialog instead of cancelling a fit.
    loading_ = true;
    for (QWidget* w : std::initializer_list<QWidget*>{acceptButton, zoomSlider, coloursSpin, backgroundButton, startImageButton,
                                                      dspLogoButton, keepLogoBox, fillButton, fitButton, stretchButton})
        w->setEnabled(false);
    photoBusy_->showText(QCoreApplication::translate("zarvelo::PhotoFitDialog", "Foto wird gelesen …"));
    // `resultReadyAt` brings the first look as soon as it is added; `finished` brings the last
    // result, which is the full photo or the failure.
    connect(&loader_, &QFutureWatcher<Loaded>::resultReadyAt, this, &PhotoFitDialog::loadResultReady);
    connect(&loader_, &QFutureWatcher<Loaded>::finished, this, &PhotoFitDialog::loadFinished);
    // Capturing the reference parameters `editor` and `settings` by value copies them, so the
    // worker only uses its own copies.
    loader_.setFuture(QtConcurrent::run([load = std::move(load), editor, settings](QPromise<Loaded>& promise) {
        // The first look and its fit come first, from the small decode; then the photo.
        const PreviewSink look = [&](PhotoPreview small) {
            Loaded loaded;
            loaded.firstLook = true;
            loaded.fullSize = QSize(small.fullWidth, small.fullHeight);
            const double factor = static_cast<double>(small.fullWidth) / std::max(1, small.photo.picture.width);
            loaded.pyramid = std::make_shared<const PhotoPyramid>(std::move(small.photo));
            loaded.preview = previewOf(*loaded.pyramid, settings.background);
            const PhotoFitSession session = photoSession(loaded.pyramid, editor, settings);
            const CropFrame f = session.frame();
            loaded.frame = {f.x * factor, f.y * factor, f.width * factor, f.height * factor};
            loaded.fit = session.fit();
            promise.addResult(std::move(loaded));
        };
        Loaded loaded;
        Result<Photo> photo = load(look);
        // On failure the pyramid stays null; `loadFinished()` reads that as failure and keeps the
        // message.
        if (!photo.ok()) {
            loaded.failure = photo.message();
        } else {
            loaded.pyramid = std::make_shared<const PhotoPyramid>(std::move(photo).value());
            loaded.preview = previewOf(*loaded.pyramid, settings.background);
        }
        promise.addResult(std::move(loaded));
    }));
}

// Shared by every constructor. It builds the widgets and the overlays and connects every control
// to the session. Each handler does nothing until `session_` exists.
void PhotoFitDialog::setUpWindow() {
    setupUi(this);
    setFrame(FrameButtons::SystemMenu, Resizing::Resizable, {1000, 556});
    setFont(sansFont(11));
    similarityLabel->setFont(sansFont(12, true));
    for (QLabel* l : {sourceTitle, resultTitle}) l->setFont(sansFont(11, true));
    cancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    acceptButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    acceptButton->setDefault(true);
    // A cancelled colour dialog gives an invalid colour, which becomes `nullopt`, so
    // `chooseBackground()` changes nothing.
    chooseColour_ = [this](Rgb current) -> std::optional<Rgb> {
        const QColor c = QColorDialog::getColor(toQColor(current), this, QCoreApplication::translate("zarvelo::PhotoFitDialog", "Hintergrundfarbe"));
        if (!c.isValid()) return std::nullopt;
        return Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                   static_cast<std::uint8_t>(c.blue())};
    };
    // The note lies on top of the crop view, as wide as the view is at this point but at least 200
    // pixels.
    noteLabel_ = new QLabel(cropView);
    noteLabel_->setObjectName(QStringLiteral("noteLabel"));
    noteLabel_->setWordWrap(true);
    noteLabel_->setAutoFillBackground(true);
    noteLabel_->setMargin(6);
    noteLabel_->setFixedWidth(std::max(cropView->width(), 200));
    QPalette noteColours = noteLabel_->palette();
    noteColours.setColor(QPalette::Window, QColor(255, 244, 200));
    noteColours.setColor(QPalette::WindowText, Qt::black);
    noteLabel_->setPalette(noteColours);
    noteLabel_->hide();
    photoBusy_ = new BusyOverlay(cropView);
    fitBusy_ = new BusyOverlay(resultView);
    // The result picture is drawn for the view's size, so every resize of the view redraws it (see
    // `eventFilter`).
    resultView->installEventFilter(this);
    connect(photoBusy_->cancelButton(), &QPushButton::clicked, this, &PhotoFitDialog::cancelWork);
    connect(fitBusy_->cancelButton(), &QPushButton::clicked, this, &PhotoFitDialog::cancelWork);

    connect(cropView, &CropView::frameDragged, this, [this](double dx, double dy) {
        if (!session_) return;
        session_->moveFrame(dx, dy);
        changed();
    });
    // Each wheel step multiplies the zoom by 1.25. The value goes through the slider, whose own
    // handler applies it. Example: zoom 1.0 and two steps give 1.5625, so 156 %.
    connect(cropView, &CropView::zoomSteps, this, [this](double steps) {
        if (!session_) return;
        zoomSlider->setValue(static_cast<int>(std::lround(session_->zoom() * std::pow(1.25, steps) * 100)));
    });
    // The percent label follows every move, including moves made by `showSettings()`; the session
    // only follows the user's moves.
    connect(zoomSlider, &QSlider::valueChanged, this, [this](int percent) {
        zoomValue->setText(QCoreApplication::translate("zarvelo::PhotoFitDialog", "%1 %").arg(percent));
        if (settingWidgets_ || !session_) return;
        session_->setZoom(percent / 100.0);
        changed();
    });
    // `toggled` also fires for the button that loses its check, so only the newly checked button
    // sets the target.
    auto onTarget = [this](PhotoTarget target) {
        return [this, target](bool checked) {
            if (!checked || settingWidgets_ || !session_) return;
            session_->setTarget(target);
            keepLogoBox->setEnabled(session_->target() == PhotoTarget::StartImage);
            changed();
        };
    };
    connect(startImageButton, &QRadioButton::toggled, this, onTarget(PhotoTarget::StartImage));
    connect(dspLogoButton, &QRadioButton::toggled, this, onTarget(PhotoTarget::DspLogo));
    connect(keepLogoBox, &QCheckBox::toggled, this, [this](bool keep) {
        if (settingWidgets_ || !session_) return;
        session_->setKeepLogoColours(keep);
        changed();
    });
    auto onMode = [this](CropMode mode) {
        return [this, mode](bool checked) {
            if (!checked || settingWidgets_ || !session_) return;
            session_->setMode(mode);
            changed();
        };
    };
    connect(fillButton, &QRadioButton::toggled, this, onMode(CropMode::Fill));
    connect(fitButton, &QRadioButton::toggled, this, onMode(CropMode::Fit));
    connect(stretchButton, &QRadioButton::toggled, this, onMode(CropMode::Stretch));
    connect(coloursSpin, &QSpinBox::valueChanged, this, [this](int colours) {
        if (settingWidgets_ || !session_) return;
        session_->setColours(colours);
        changed();
    });
    connect(backgroundButton, &QPushButton::clicked, this, &PhotoFitDialog::chooseBackground);
    // The button says it cancels; Escape and closing the window ask first.
    connect(cancelButton, &QPushButton::clicked, this, [this] { FixedDialog::reject(); });
    connect(acceptButton, &QPushButton::clicked, this, &PhotoFitDialog::acceptClicked);
    connect(&watcher_, &QFutureWatcher<FitOutcome>::finished, this, &PhotoFitDialog::fitFinished);
}

// Only a first look is drawn here. Its frame is already in full-size coordinates, which is why the
// crop view gets the full size alongside the small preview. The first-look suffix is added to the
// text `showResult()` just wrote.
void PhotoFitDialog::loadResultReady(int index) {
    if (!loading_) return;
    const Loaded look = loader_.resultAt(index);
    if (!look.firstLook) return;
    cropView->setPhoto(look.preview, look.fullSize);
    cropView->setFrame(look.frame, toQColor(settings_.background));
    showResult(look.fit);
    colourCountLabel->setText(QCoreApplication::translate("zarvelo::PhotoFitDialog", "%1, erster Blick …").arg(colourCountLabel->text()));
    previewShown_ = true;
}

// Reads only the last result. Once `cancelWork()` has cleared `loading_`, a result that arrives
// late changes nothing.
void PhotoFitDialog::loadFinished() {
    const int count = loader_.future().resultCount();
    if (!loading_ || count == 0) return;
    Loaded loaded = loader_.resultAt(count - 1);
    if (loaded.firstLook) return;  // the load stopped before its end
    loading_ = false;
    photoBusy_->hide();
    // Dropping the future frees the results it holds, the first look included.
    loader_.setFuture(QFuture<Loaded>());  // the pixels live on in the session only
    if (!loaded.pyramid) {
        // The failure message is kept for whoever opened the dialog, and the dialog closes as
        // rejected.
        loadFailure_ = loaded.failure;
        FixedDialog::reject();
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{acceptButton, zoomSlider, coloursSpin, backgroundButton, startImageButton,
                                                      dspLogoButton, keepLogoBox, fillButton, fitButton, stretchButton})
        w->setEnabled(true);
    // While the photo was read, Abbrechen was all there was to focus; Enter now takes the photo.
    if (!focusWidget() || focusWidget() == cancelButton) acceptButton->setFocus();
    // The session is rebuilt on this thread from the full photo and replaces the first look on
    // both views.
    startSession(photoSession(std::move(loaded.pyramid), *editor_, settings_), std::move(loaded.preview));
}

// With no colour available, the spin box range becomes 0 to 0. The blocker keeps the range change
// from reaching the session through `valueChanged`. `changed()` queues a refresh, and the direct
// `refresh()` then runs it at once.
void PhotoFitDialog::startSession(PhotoFitSession session, QImage preview) {
    session_ = std::move(session);
    dspLogoButton->setVisible(session_->dspLogoSupported());
    keepLogoBox->setVisible(session_->hasLogoColours());
    const int available = session_->availableCount();
    {
        const QSignalBlocker quiet(coloursSpin);
        coloursSpin->setRange(std::min(1, available), available);
    }
    coloursOfLabel->setText(QCoreApplication::translate("zarvelo::PhotoFitDialog", "von %1 verfügbaren").arg(available));
    const RgbImage& source = session_->photo().picture;
    cropView->setPhoto(preview, QSize(source.width, source.height));
    showSettings();
    changed();
    refresh();  // the first fit starts at once, not after the first event
}

// The widgets as the session has them, without a change of their own.
void PhotoFitDialog::showSettings() {
    // Every control handler returns early while `settingWidgets_` is set, so these calls do not
    // write back into the session or raise the generation.
    settingWidgets_ = true;
    coloursSpin->setValue(session_->colours());
    zoomSlider->setValue(static_cast<int>(std::lround(session_->zoom() * 100)));
    zoomValue->setText(QCoreApplication::translate("zarvelo::PhotoFitDialog", "%1 %").arg(zoomSlider->value()));
    (session_->target() == PhotoTarget::DspLogo ? dspLogoButton : startImageButton)->setChecked(true);
    keepLogoBox->setChecked(session_->keepLogoColours());
    // Only a start image keeps the logo's colours.
    keepLogoBox->setEnabled(session_->target() == PhotoTarget::StartImage && !loading_);
    QRadioButton* modes[] = {fillButton, fitButton, stretchButton};
    // Indexes by the enum's value, so `CropMode` must list Fill, Fit and Stretch in this order.
    modes[static_cast<int>(session_->mode())]->setChecked(true);
    settingWidgets_ = false;
    showBackground();
}

PhotoFitDialog::~PhotoFitDialog() {
    // Work still running keeps only its own copies; its result goes nowhere.
    watcher_.disconnect(this);
    loader_.disconnect(this);
}

QString PhotoFitDialog::note() const { return noteLabel_->text(); }

// Clears the pending accept however the dialog ends, so a fit that finishes later cannot accept a
// closed dialog.
void PhotoFitDialog::done(int result) {
    acceptPending_ = false;
    FixedDialog::done(result);
}

// While a photo is read, a fit runs or an accept waits, Escape and closing only cancel that work.
// Once nothing is running, the next press asks before edits are discarded, if a question is set.
void PhotoFitDialog::reject() {
    if (busy() || acceptPending_) {
        cancelWork();
        return;
    }
    // Without `askToDiscard_`, edits are discarded without asking.
    if (edited() && askToDiscard_ && !askToDiscard_()) return;
    FixedDialog::reject();
}

// During the load, cancelling closes the dialog; after `disconnect`, a late load result has no
// effect.
void PhotoFitDialog::cancelWork() {
    if (loading_) {
        loading_ = false;
        loader_.disconnect(this);
        FixedDialog::reject();
        return;
    }
    acceptPending_ = false;
    // Nothing is running or queued, so the settings stay as they are.
    if (!fitRunning() && !refreshQueued_) return;
    // What is shown stays; the settings go back to it.
    cancelled_ = true;
    refreshQueued_ = false;
    rerun_ = false;
    // The session goes back to the one of the shown fit. Raising the generation makes a running
    // fit's outcome stale both in the worker and in `fitFinished()`. Setting `shownGeneration_` to
    // the new value lets Accept use the shown fit at once.
    if (shownSession_) {
        session_ = *shownSession_;
        ++generation_;
        latest_->store(generation_);
        shownGeneration_ = generation_;
        showSettings();
        cropView->setFrame(session_->frame(), toQColor(session_->background()));
        // A photo with transparency is drawn on the background, so the restored background needs a
        // new preview.
        if (session_->photo().hasAlpha())
            cropView->setPhoto(previewOf(*session_->pyramid(), session_->background()),
                               QSize(session_->photo().picture.width, session_->photo().picture.height));
        showResult(shown_);
    } else {
        ++generation_;
        latest_->store(generation_);
        similarityLabel->setText(QCoreApplication::translate("zarvelo::PhotoFitDialog", "Ähnlichkeit: –"));
        colourCountLabel->setText(QCoreApplication::translate("zarvelo::PhotoFitDialog", "abgebrochen"));
    }
    updateBusy();
}

// Many changes within one pass of the event loop (a drag) cost one scaling and one fit.
void PhotoFitDialog::changed() {
    // `latest_` is shared with the workers, so a scaling already running can see that it is stale
    // before it starts the costly fit.
    ++generation_;
    latest_->store(generation_);
    cancelled_ = false;
    cropView->setFrame(session_->frame(), toQColor(session_->background()));
    if (refreshQueued_) return;
    refreshQueued_ = true;
    // Only the first change of a pass schedules the timer; later ones find `refreshQueued_` set
    // and only raise the generation.
    QTimer::singleShot(0, this, &PhotoFitDialog::refresh);
    updateBusy();
}

void PhotoFitDialog::refresh() {
    if (!refreshQueued_) return;
    refreshQueued_ = false;
    similarityLabel->setText(QCoreApplication::translate("zarvelo::PhotoFitDialog", "Ähnlichkeit: …"));
    colourCountLabel->setText(QCoreApplication::translate("zarvelo::PhotoFitDialog", "wird angepasst …"));
    // Only one fit runs at a time. A fit already running only sets `rerun_`, and `fitFinished()`
    // starts the next one.
    if (watcher_.isRunning()) rerun_ = true;
    else startFit();
    updateBusy();
}

// The worker gets copies of everything it needs from the session and a pointer to the shared
// pyramid, so later changes to `session_` do not reach it.
void PhotoFitDialog::startFit() {
    const PhotoFitSession::ScaleRequest request = session_->scaleRequest();
    std::optional<RgbImage> scaled;
    // Only the colour count changed: the scaled picture is the one there is.
    if (lastScaled_ && lastScaled_->first == request) scaled = lastScaled_->second;
    watcher_.setFuture(QtConcurrent::run(
        [pyramid = session_->pyramid(), request, scaled = std::move(scaled), target = session_->target(),
         space = session_->imageDataSize(), colours = session_->colours(), kept = session_->keptColours(),
         room = session_->logoRoom(),
         generation = generation_,
         latest = latest_]() mutable {
            FitOutcome out;
            out.generation = generation;
            out.request = request;
            RgbImage picture = scaled ? std::move(*scaled) : PhotoFitSession::scaled(*pyramid, request);
            // A change arrived during scaling: the fit is skipped, but the scaled picture still
            // goes back so `fitFinished()` can keep it for the next request.
            if (latest->load() != generation) {
                out.dropped = true;
                out.result.scaled = std::move(picture);
                return out;
            }
            out.result = fitScaledPhoto(std::move(picture), target, space, colours, kept, room);
            return out;
        }));
}

// The scaled picture is kept even for a dropped outcome. Example: a fit for generation 5 runs
// while two changes raise the generation to 7. `refresh()` sets `rerun_`, the outcome 5 is not
// shown, and a new fit starts for 7.
void PhotoFitDialog::fitFinished() {
    if (watcher_.future().resultCount() == 0) return;
    const FitOutcome outcome = watcher_.result();
    lastScaled_.emplace(outcome.request, outcome.result.scaled);
    if (!outcome.dropped && !cancelled_ && outcome.generation == generation_) {
        shown_ = outcome.result;
        shownGeneration_ = generation_;
        shownSession_ = *session_;
        showResult(shown_);
        previewShown_ = true;
    }
    if (rerun_ && !cancelled_) {
        rerun_ = false;
        startFit();
    } else if (!cancelled_ && shownGeneration_ != generation_ && !refreshQueued_) {
        startFit();  // the latest change came in while this ran
    }
    updateBusy();
    // A waiting Accept completes as soon as the shown fit belongs to the current settings.
    if (acceptPending_ && shownGeneration_ == generation_) finishAccept();
}

void PhotoFitDialog::updateBusy() {
    // The overlay stays up while a fit runs or is queued, or while an Accept waits for one.
    if (fitRunning() || refreshQueued_ || acceptPending_) {
        fitBusy_->showText(acceptPending_ ? QCoreApplication::translate("zarvelo::PhotoFitDialog", "wird angepasst, dann übernommen …") : QCoreApplication::translate("zarvelo::PhotoFitDialog", "wird angepasst …"));
    } else {
        fitBusy_->hide();
    }
}

void PhotoFitDialog::showPicture(const RgbImage& picture) {
    shownPicture_ = picture;
    drawPicture();
}

bool PhotoFitDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == resultView && event->type() == QEvent::Resize) drawPicture();
    return FixedDialog::eventFilter(watched, event);
}

// Scales the picture to the largest size that fits the view, keeps its aspect and centres it on
// the surround colour. Example: 320×240 in a 640×400 view gives min(2, 1.667), so 533×400 at x
// 53.5. An empty picture leaves only the surround.
void PhotoFitDialog::drawPicture() {
    const RgbImage& picture = shownPicture_;
    QImage canvas(resultView->width(), resultView->height(), QImage::Format_RGB888);
    canvas.fill(kSurround);
    if (picture.width > 0 && picture.height > 0) {
        // Enlarged by whole pixels' worth so every pixel of the unit stays a sharp block.
        const double factor = std::min(static_cast<double>(canvas.width()) / picture.width,
                                       static_cast<double>(canvas.height()) / picture.height);
        const QSizeF size(picture.width * factor, picture.height * factor);
        const QRectF target(QPointF((canvas.width() - size.width()) / 2, (canvas.height() - size.height()) / 2), size);
        QPainter p(&canvas);
        p.drawImage(target, toQImage(picture));
    }
    resultView->setCanvas(canvas);
}

void PhotoFitDialog::showResult(const PhotoFitResult& result) {
    // A failed fit still shows the scaled photo, and the failure's message goes to the colour
    // count line and its tooltip.
    if (!result.fit.ok()) {
        showPicture(result.scaled);
        similarityLabel->setText(QCoreApplication::translate("zarvelo::PhotoFitDialog", "Ähnlichkeit: –"));
        colourCountLabel->setText(QString::fromStdString(result.fit.message()));
        colourCountLabel->setToolTip(QString::fromStdString(result.fit.message()));
        return;
    }
    showPicture(result.fit->picture());
    // Example: a similarity of 0.873 is shown as 87 %.
    similarityLabel->setText(QCoreApplication::translate("zarvelo::PhotoFitDialog", "Ähnlichkeit: %1 %").arg(std::lround(result.similarity * 100)));
    const auto colours = static_cast<int>(result.fit->palette.size());
    QString count = colours == 1 ? QCoreApplication::translate("zarvelo::PhotoFitDialog", "1 Farbe") : QCoreApplication::translate("zarvelo::PhotoFitDialog", "%1 Farben").arg(colours);
    QString why;
    // The DSP logo's colours hold entries of their own, so the logo stays as it is.
    if (const int kept = session_ ? session_->keptCount() : 0; kept > 0) {
        count = QCoreApplication::translate("zarvelo::PhotoFitDialog", "%1, DSP-Logo behält seine %2").arg(count).arg(kept);
        why = QCoreApplication::translate("zarvelo::PhotoFitDialog",
                                          "Das DSP-Logo teilt die Palette mit dem Startbild. Seine %1 Farben bleiben unter den "
                                          "gewählten Farben, damit es unverändert bleibt; das Foto darf sie mitbenutzen.")
                  .arg(kept);
    }
    colourCountLabel->setText(count);
    colourCountLabel->setToolTip(why);
}

// The swatch gets a border in the text colour. The caption is the colour as six upper-case hex
// digits: 255, 128, 0 gives FF8000.
void PhotoFitDialog::showBackground() {
    QPixmap swatch(28, 16);
    const Rgb c = session_ ? session_->background() : settings_.background;
    swatch.fill(toQColor(c));
    {
        QPainter p(&swatch);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
    }
    backgroundButton->setIcon(QIcon(swatch));
    backgroundButton->setIconSize(swatch.size());
    backgroundButton->setText(QStringLiteral("%1%2%3").arg(c.r, 2, 16, QLatin1Char('0')).arg(c.g, 2, 16, QLatin1Char('0'))
                                  .arg(c.b, 2, 16, QLatin1Char('0')).toUpper());
}

// A cancelled colour dialog or the same colour again changes nothing.
void PhotoFitDialog::chooseBackground() {
    if (!chooseColour_ || !session_) return;
    const std::optional<Rgb> chosen = chooseColour_(session_->background());
    if (!chosen || *chosen == session_->background()) return;
    session_->setBackground(*chosen);
    showBackground();
    // Only a photo with transparency shows the background in the crop view, so only then is the
    // preview redrawn.
    if (session_->photo().hasAlpha()) {
        const RgbImage& source = session_->photo().picture;
        cropView->setPhoto(previewOf(*session_->pyramid(), *chosen), QSize(source.width, source.height));
    }
    changed();
}

// Before any session exists, Accept does nothing. Otherwise the accept is marked pending and the
// fit is brought up to date: after a cancel, `fitFinished()` would show nothing, so the flag is
// cleared and a fit is started. `refresh()` also runs a refresh that is still queued.
void PhotoFitDialog::acceptClicked() {
    if (!session_) return;
    // The shown fit when it belongs to what is set now; otherwise once it is there.
    if (shownGeneration_ == generation_ && !refreshQueued_) {
        finishAccept();
        return;
    }
    acceptPending_ = true;
    if (cancelled_) {
        cancelled_ = false;
        if (!fitRunning()) startFit();
    }
    refresh();
    updateBusy();
}

void PhotoFitDialog::finishAccept() {
    // The accepted result is the shown fit, which the checks before this call tie to the current
    // settings.
    accepted_ = shown_;
    acceptPending_ = false;
    accept();
}

}  // namespace zarvelo
