/*
 * Runs the program's main page: it builds the form from the designer's Ui class, links buttons and
 * menu entries to commands, and works on the loaded document through workspace_. Changes the
 * workspace reports reach onDocumentChanged through the listener registered in the constructor; it
 * redraws the page (file-kind changes are drawn by their caller), refreshes the undo and redo
 * texts and the title, and writes the status line. The page's drawing depends on shared state:
 * dayView_, selectedColour_, markedCell_, dspOverlay_, gridShown_ and animatedRedraw_, which one
 * redraw uses and then resets. Secondary windows come in through setWindows and all run modally
 * through modalRunner_. The menus made in code must exist before the command state and the code
 * texts are set.
 */
#include "main_window.hpp"

#include "ui/palette_views.hpp"
#include "ui/file_path.hpp"
#include "photo/rgb_qimage.hpp"
#include "workspace/picture_file.hpp"
#include "flash/messages.hpp"
#include "graphics/globe_animation.hpp"
#include "graphics/start_image.hpp"
#include "ui/ansi_text.hpp"
#include "ui/widget_colours.hpp"
#include "ui/fonts.hpp"
#include "ui/language.hpp"
#include "ui/window_frame.hpp"
#include "ui/messages.hpp"
#include "ui/user_settings.hpp"
#include "ui/tf2_farbeditor.hpp"
#include "ui/tf3_startbild.hpp"
#include "ui/tf4_texte.hpp"
#include "ui/tf5_versionsinfo.hpp"
#include "ui/tf6_unterstuetzt.hpp"
#include "ui/tf7_haupthilfe.hpp"
#include "ui/tf8_startinfo.hpp"
#include "ui/tf9_speichern.hpp"
#include "ui_tf1_hauptseite.h"

#include <QApplication>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <filesystem>
#include <optional>
#include <utility>

namespace zarvelo {

namespace {

// Two-line captions and notices break with line feed + carriage return.
const QString kLineBreak = QStringLiteral("\n\r");

// Converts with the string's explicit size, so a zero byte inside the text is kept and nothing
// past the end is read.
QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Replaces the canvas wholesale, so the canvas takes the converted image's size and format.
void copyInto(QImage& target, const RgbImage& source) { target = toQImage(source); }

}  // namespace

// Every modal window goes through modalRunner_; by default it runs QDialog::exec, and showModal
// returns that result.
TF1_Hauptseite::TF1_Hauptseite(Platform& platform, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::TF1_Hauptseite>()),
      platform_(platform),
      modalRunner_([](QDialog& dialog) { return dialog.exec(); }) {
    // Must come first: the listener's handlers and FormCreate reach the widgets through ui_.
    ui_->setupUi(this);
    workspace_.addListener([this](const DocumentChange& change) { onDocumentChanged(change); });
    FormCreate();
}

TF1_Hauptseite::~TF1_Hauptseite() = default;

// The order matters: connectCommands makes saveAs_, editColour_, recentMenu_ and languageMenu_,
// which Check_Status and retranslateCodeTexts use further down.
void TF1_Hauptseite::FormCreate() {
    Ui::TF1_Hauptseite& u = *ui_;
    // "[*]" shows unsaved changes.
    setWindowTitle(QStringLiteral("Zarvelo[*]"));
    // As large as its contents and no larger; on a small screen the contents scroll.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // The six large command buttons share one bold sans font.
    for (QToolButton* b : {u.S_oeffne_DNL_file, u.S_speichere_DNL_file, u.S_Startbild, u.S_Texte, u.S_Hilfe, u.S_Ende})
        b->setFont(sansFont(13, true));
    u.LB_Versionstexte->setFont(fixedFont(12));
    u.L_TagNachtDifferenz->setFont(sansFont(12, true));
    for (QLabel* l : {u.L_Pal_Koord, u.L_Rot, u.L_Gruen, u.L_Blau, u.L_AnzCol, u.L_DNL_FarbAnzahl, u.L_DSP_AnzCol,
                      u.L_DSP_FarbAnzahl})
        l->setFont(sansFont(11, true));
    // Each channel label is drawn in its own colour, with white or black text so the number stays
    // readable.
    setWidgetColours(u.L_Rot, QColor(255, 0, 0), Qt::white);
    setWidgetColours(u.L_Gruen, QColor(0, 255, 0), Qt::black);
    setWidgetColours(u.L_Blau, QColor(0, 0, 255), Qt::white);
    // The start image's pixel count is shown in red on the window colour, the logo's in yellow on
    // dark grey below.
    setWidgetColours(u.L_DNL_FarbAnzahl, palette().color(QPalette::Window), QColor(255, 0, 0));
    setWidgetColours(u.L_DSP_FarbAnzahl, QColor(64, 64, 64), QColor(255, 255, 0));

    // The two overlay pairs share one group box but are chosen independently.
    auto* dspGroup = new QButtonGroup(this);
    dspGroup->addButton(u.RB_DSP_an);
    dspGroup->addButton(u.RB_DSP_aus);
    auto* gridGroup = new QButtonGroup(this);
    gridGroup->addButton(u.RB_Gitter_an);
    gridGroup->addButton(u.RB_Gitter_aus);
    auto* viewGroup = new QButtonGroup(this);
    viewGroup->addButton(u.RB_Tag);
    viewGroup->addButton(u.RB_Nacht);

    // Picture canvases: palette views with grey gaps, the previews in the window colour.
    const QColor face = palette().color(QPalette::Window);
    // Each of the four palette views gets a blank canvas of its own, painted later by
    // paintPaletteViews.
    for (PictureView* v : {u.I_Tag_Palette, u.I_TagNacht_Palette, u.I_Nacht_Palette, u.I_NachtTag_Palette})
        v->setCanvas(blankPaletteView(face));
    // The preview canvases are sized like the pictures they will show and filled with the window
    // colour, so the page looks empty before a file is loaded.
    QImage startPreview(kStartImageWidth, kStartImageHeight, QImage::Format_RGB888);
    startPreview.fill(face);
    u.I_BIN_Bild_Grafik->setCanvas(startPreview);
    QImage logoPreview(kDspLogoWidth, kDspLogoHeight, QImage::Format_RGB888);
    logoPreview.fill(face);
    u.I_BIN_DSP_Grafik->setCanvas(logoPreview);

    // Creates the menus made in code and connects every command; after this the widgets can reach
    // their handlers.
    connectCommands();
    setAcceptDrops(true);
    statusBar()->setSizeGripEnabled(false);

    // Both overlay boxes stay hidden until Check_Status decides from the loaded file whether they
    // apply.
    u.GB_VW_Einblendungen->hide();
    u.GB_Gitter->hide();
    dspOverlay_ = false;
    animatedRedraw_ = true;
    // setDayView comes first because select runs RB_TagClick only when RB_Tag was not checked yet;
    // the day view then holds in either case.
    setDayView(true);
    select(u.RB_Tag, [this] { RB_TagClick(); });
    u.L_TagNachtDifferenz->hide();
    // With no file loaded this disables and hides every control that needs a document.
    Check_Status();
    // Kept here and handed to the start image editor by setWindows, since that window may not be
    // set yet.
    expertMode_ = false;
    u.Expertenmodus1->setChecked(false);

    // The texts set in code need their first translation now; later ones come from changeEvent.
    retranslateCodeTexts();
}

// Sets the texts that code gives, after retranslateUi in changeEvent, so the form's own texts
// never overwrite them.
void TF1_Hauptseite::retranslateCodeTexts() {
    Ui::TF1_Hauptseite& u = *ui_;
    // The source texts break with "\n"; each becomes kLineBreak, so "DNL-DATEI\nladen" is shown as
    // "DNL-DATEI", line feed, carriage return, "laden".
    auto twoLines = [](const QString& text) { return QString(text).replace(QLatin1Char('\n'), kLineBreak); };
    u.S_oeffne_DNL_file->setText(twoLines(tr("DNL-DATEI\nladen")));
    u.S_speichere_DNL_file->setText(twoLines(tr("DNL-DATEI\nspeichern")));
    u.S_Startbild->setText(twoLines(tr("STARTBILDER\nbearbeiten")));
    u.S_Texte->setText(twoLines(tr("TEXTE\nbearbeiten")));
    saveAs_->setText(tr("DNL-Datei speichern &unter …"));
    recentMenu_->setTitle(tr("&Zuletzt geöffnet"));
    editColour_->setText(tr("&Farbe ändern …"));
    editColour_->setToolTip(tr("Ändert die zuletzt angeklickte Farbe der Palette"));
    languageMenu_->setTitle(tr("&Sprache"));
}

// One checkable entry per language in an exclusive QActionGroup; the object names "Sprache_de" and
// "Sprache_en" let changeEvent find the entry of the current language again.
void TF1_Hauptseite::addLanguageMenu() {
    // The names of the languages stay in their own language, so each finds its own.
    languageMenu_ = new QMenu(this);
    languageMenu_->setObjectName(QStringLiteral("Sprache1"));
    auto* choices = new QActionGroup(this);
    for (const auto& [language, name] : {std::pair{Language::German, QStringLiteral("Deutsch")},
                                         std::pair{Language::English, QStringLiteral("English")}}) {
        QAction* choice = languageMenu_->addAction(name);
        choice->setObjectName(QStringLiteral("Sprache_") + languageName(language));
        choice->setCheckable(true);
        choice->setChecked(language == currentLanguage());
        choices->addAction(choice);
        // A copy: clang 14 cannot capture a structured binding.
        connect(choice, &QAction::triggered, this, [chosen = language] {
            rememberLanguage(chosen);
            applyLanguage(chosen);
        });
    }
    // The language menu goes into the menu bar just before the help menu.
    ui_->MainMenu1->insertMenu(ui_->Hilfe1->menuAction(), languageMenu_);
}

void TF1_Hauptseite::changeEvent(QEvent* event) {
    // Skipped until addLanguageMenu has run, because retranslateCodeTexts uses the menus made in
    // code and would meet null pointers before then.
    if (event->type() == QEvent::LanguageChange && languageMenu_) {
        ui_->retranslateUi(this);
        retranslateCodeTexts();
        // Checks again the entry of the language actually shown: applyLanguage falls back to
        // German when the English texts fail to load, even if English was clicked.
        for (QAction* choice : languageMenu_->actions())
            choice->setChecked(choice->objectName() == QStringLiteral("Sprache_") + languageName(currentLanguage()));
        // The undo and redo entries carry translated step labels, so they are built again.
        updateHistoryCommands();
        // The day and night notice is only rebuilt for a loaded file, since it reads the palettes.
        if (workspace_.fileLoaded()) Check_TagNachtDiff();
        // New texts change the widgets' widths, so a visible window is fitted to its contents
        // again.
        if (isVisible()) fitToScreen(this, Resizing::Fixed);
    }
    // Every event, handled or not, still goes on to the base class.
    QMainWindow::changeEvent(event);
}

void TF1_Hauptseite::connectCommands() {
    Ui::TF1_Hauptseite& u = *ui_;
    // Either side may be null: the BIN export has only a menu entry, and each present widget runs
    // the same member command.
    auto both = [this](QToolButton* button, QAction* action, void (TF1_Hauptseite::*command)()) {
        if (button) connect(button, &QToolButton::clicked, this, [this, command] { (this->*command)(); });
        if (action) connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    };
    both(u.S_oeffne_DNL_file, u.DNLDateilesen1, &TF1_Hauptseite::DNL_Datei_einlesen);
    both(u.S_speichere_DNL_file, u.DNLDateispeichern1, &TF1_Hauptseite::DNL_Datei_sichern);
    both(nullptr, u.BINDateispeichern1, &TF1_Hauptseite::BIN_zu_File);
    both(u.S_Startbild, u.Startbildbearbeiten1, &TF1_Hauptseite::Starte_Bildeditor);
    both(u.S_Texte, u.extebearbeiten1, &TF1_Hauptseite::Texte_bearbeiten);
    both(u.S_Hilfe, u.Hilfe2, &TF1_Hauptseite::Hilfe_MAIN);
    u.Hilfe2->setShortcut(QKeySequence::HelpContents);
    u.DNLDateilesen1->setShortcut(QKeySequence::Open);
    u.DNLDateispeichern1->setShortcut(QKeySequence::Save);
    // Save-as is made in code and set just before the BIN entry in the file menu, with
    // Ctrl+Shift+S.
    saveAs_ = new QAction(this);
    saveAs_->setObjectName(QStringLiteral("DNLDateispeichernUnter1"));
    saveAs_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    u.Datei1->insertAction(u.BINDateispeichern1, saveAs_);
    connect(saveAs_, &QAction::triggered, this, &TF1_Hauptseite::DNL_Datei_speichern_unter);
    recentMenu_ = new QMenu(this);
    recentMenu_->setObjectName(QStringLiteral("ZuletztGeoeffnet1"));
    // The recent-files menu and a separator go in front of the save entry; showRecentFiles fills
    // the menu from the settings.
    u.Datei1->insertMenu(u.DNLDateispeichern1, recentMenu_);
    u.Datei1->insertSeparator(u.DNLDateispeichern1);
    showRecentFiles();
    u.Rueckgaengig1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Redo answers to both Ctrl+Y and Ctrl+Shift+Z.
    u.Wiederherstellen1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(u.Rueckgaengig1, &QAction::triggered, this, &TF1_Hauptseite::undo);
    connect(u.Wiederherstellen1, &QAction::triggered, this, &TF1_Hauptseite::redo);
    updateHistoryCommands();
    // Both close routes go through closeEvent, which asks before unsaved changes are lost.
    connect(u.S_Ende, &QToolButton::clicked, this, &QWidget::close);
    connect(u.Ende1, &QAction::triggered, this, &QWidget::close);
    u.Ende1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(u.Expertenmodus1, &QAction::triggered, this, &TF1_Hauptseite::Expertenmodus);
    // The right click on a palette has a visible twin: the menu entry and, from the keyboard,
    // the palette's context menu.
    editColour_ = new QAction(this);
    editColour_->setObjectName(QStringLiteral("Farbeaendern1"));
    u.Bearbeiten1->insertAction(u.Expertenmodus1, editColour_);
    u.Bearbeiten1->insertSeparator(u.Expertenmodus1);
    // Reads markedCell_ when triggered, so the menu edits the palette cell clicked last.
    connect(editColour_, &QAction::triggered, this, [this] { editColour(markedCell_); });
    // This menu only opens from the keyboard, through eventFilter.
    paletteMenu_ = new QMenu(this);
    paletteMenu_->addAction(editColour_);
    addLanguageMenu();
    // showModal does nothing for a window that was never set.
    connect(u.untersttzteVersionen1, &QAction::triggered, this, [this] { showModal(windows_.unterstuetzt); });
    connect(u.Info1, &QAction::triggered, this, [this] { showModal(windows_.versionsInfo); });

    // toggled fires for the button that turns off and for the one that turns on; onRadioToggled
    // keeps only the second.
    for (QRadioButton* b : {u.RB_Tag, u.RB_Nacht, u.RB_DSP_an, u.RB_DSP_aus, u.RB_Gitter_an, u.RB_Gitter_aus})
        connect(b, &QRadioButton::toggled, this, [this, b](bool checked) { onRadioToggled(b, checked); });
    connect(u.CB_TagNacht, &QCheckBox::clicked, this, &TF1_Hauptseite::CB_TagNachtClick);
    connect(u.P_FixTagNacht, &QPushButton::clicked, this, &TF1_Hauptseite::P_FixTagNachtClick);
    connect(u.P_alle_Farben, &QPushButton::clicked, this, &TF1_Hauptseite::P_alle_FarbenClick);
    connect(u.P_Palette_speichern, &QPushButton::clicked, this, &TF1_Hauptseite::P_Palette_speichernClick);
    connect(u.P_Bild_speichern, &QPushButton::clicked, this, &TF1_Hauptseite::P_Bild_speichernClick);
    connect(u.P_speichere_DSP_LOGO, &QPushButton::clicked, this, &TF1_Hauptseite::P_speichere_DSP_LOGOClick);
    for (PictureView* v : {u.I_Tag_Palette, u.I_TagNacht_Palette, u.I_Nacht_Palette, u.I_NachtTag_Palette}) {
        connect(v, &PictureView::mouseMoved, this, &TF1_Hauptseite::I_PaletteMouseMove);
        connect(v, &PictureView::mousePressed, this, &TF1_Hauptseite::I_PaletteMouseDown);
        // Click focus lets a palette view hold the keyboard focus, so the context menu key can
        // reach it; the filter catches that event.
        v->setFocusPolicy(Qt::ClickFocus);
        v->installEventFilter(this);
    }
}

// A missing window counts as rejected and nothing is shown.
int TF1_Hauptseite::showModal(QDialog* dialog) { return dialog ? modalRunner_(*dialog) : QDialog::Rejected; }

// Checks a radio button from code and runs its command exactly once. When the button is checked
// already, nothing happens and the command does not run. Example: with RB_Nacht checked,
// select(RB_Tag, ...) makes toggled fire twice, both ignored by onRadioToggled, then RB_TagClick
// runs here once.
void TF1_Hauptseite::select(QRadioButton* button, const std::function<void()>& command) {
    if (button->isChecked()) return;
    programSelecting_ = true;
    button->setChecked(true);
    programSelecting_ = false;
    command();
}

void TF1_Hauptseite::onRadioToggled(QRadioButton* button, bool checked) {
    // A user's selection runs the command once, when it changes; selections made by the
    // program run their command through select().
    if (!checked || programSelecting_) return;
    // Each button maps to its own click handler; the grid handlers run with their default, writing
    // argument.
    Ui::TF1_Hauptseite& u = *ui_;
    if (button == u.RB_Tag) RB_TagClick();
    else if (button == u.RB_Nacht) RB_NachtClick();
    else if (button == u.RB_DSP_an) RB_DSP_anClick();
    else if (button == u.RB_DSP_aus) RB_DSP_ausClick();
    else if (button == u.RB_Gitter_an) RB_Gitter_anClick();
    else if (button == u.RB_Gitter_aus) RB_Gitter_ausClick();
}

// --- command state --------------------------------------------------------------------

void TF1_Hauptseite::Check_Status() {
    // Everything here follows from whether a file is loaded, from the split check box and from
    // what the file supports.
    Ui::TF1_Hauptseite& u = *ui_;
    const bool loaded = workspace_.fileLoaded();
    for (QWidget* w : std::initializer_list<QWidget*>{u.S_speichere_DNL_file, u.S_Startbild, u.S_Texte,
                                                      u.P_Palette_speichern, u.P_Bild_speichern, u.P_alle_Farben})
        w->setEnabled(loaded);
    // Null checks because saveAs_ and editColour_ only exist once connectCommands has made them.
    for (QAction* a : {u.DNLDateispeichern1, u.BINDateispeichern1, u.Startbildbearbeiten1, u.extebearbeiten1, saveAs_,
                       editColour_})
        if (a) a->setEnabled(loaded);
    for (QWidget* w : std::initializer_list<QWidget*>{u.P_Bild_speichern, u.P_Palette_speichern, u.P_alle_Farben,
                                                      u.P_Farbpalette, u.LB_Versionstexte, u.P_DNL_Palette,
                                                      u.P_DNL_Grafik, u.GB_TagNacht, u.P_TagNachtMeldungen})
        w->setVisible(loaded);
    // Each pass with a loaded file resets the colour mode of the save window, when one is set.
    if (loaded) resetSaveColourMode();

    // Exactly one of the four palette views is visible: day or night, alone or beside the other
    // palette. Example: night view with the box checked shows only I_NachtTag_Palette.
    const bool split = u.CB_TagNacht->isChecked();
    const bool day = dayView_;
    u.I_Tag_Palette->setVisible(day && !split);
    u.I_TagNacht_Palette->setVisible(day && split);
    u.I_Nacht_Palette->setVisible(!day && !split);
    u.I_NachtTag_Palette->setVisible(!day && split);

    const bool dsp = workspace_.dspLogoSupported();
    u.P_DSP->setVisible(dsp);
    u.RB_DSP_an->setVisible(dsp);
    u.RB_DSP_aus->setVisible(dsp);

    // Shows the grid state read from the file with showStateOnly set, so nothing is written. The
    // handler calls Check_Status again, but select then finds the button checked and stops, which
    // ends the recursion.
    if (workspace_.vwOverlays()) {
        if (workspace_.gridActive())
            select(u.RB_Gitter_an, [this] { RB_Gitter_anClick(true); });
        else
            select(u.RB_Gitter_aus, [this] { RB_Gitter_ausClick(true); });
    }
    u.GB_VW_Einblendungen->setVisible(dsp);
    // The grid box also hosts the logo buttons, so it shows whenever either overlay applies.
    u.GB_Gitter->setVisible(workspace_.vwOverlays() || dsp);
    // Before the first show, showEvent does the fitting.
    if (isVisible()) fitToScreen(this, Resizing::Fixed);
}

// --- load, save, export ---------------------------------------------------------------

void TF1_Hauptseite::DNL_Datei_einlesen() {
    // Unsaved changes are settled before the open dialog appears; a cancel stops here.
    if (!confirmBeforeDiscarding()) return;
    const std::optional<std::string> path =
        platform_.openFile({kDnlFilter, kDnlExtension, openName_});
    if (!path) return;
    loadDnlFile(*path);
}

void TF1_Hauptseite::loadDnlFile(const std::string& path) {
    // Stored even for a rejected file, so the next dialog starts at it.
    openName_ = path;
    // The workspace decodes everything or, for a rejected file, stays exactly as it was.
    const Status loaded = workspace_.loadFile(path);
    // On failure only the message is shown; the page stays as it was.
    if (!loaded.ok()) {
        platform_.message(loaded.message());
        return;
    }
    rememberRecentFile(path);
    Ui::TF1_Hauptseite& u = *ui_;
    u.L_TagNachtDifferenz->hide();
    // A corrected marker is reported with a beep and a message before the page is drawn.
    if (workspace_.markerCorrected()) {
        platform_.beep();
        platform_.message(Message(FlashMessage::MarkerCorrected).text());
    }
    // The page is drawn here, after the messages: the logo overlay off, then the document, the day
    // view and finally the preview. dspOverlay_ is cleared again because select skips its command
    // when RB_DSP_aus was already checked.
    select(u.RB_DSP_aus, [this] { RB_DSP_ausClick(); });
    dspOverlay_ = false;
    paintDocument();
    repaint();
    setDayView(true);
    select(u.RB_Tag, [this] { RB_TagClick(); });
    BIN_zeige_Bild();
}

// A quick save reuses the path and mode of the last save dialog; without one it opens the dialog.
void TF1_Hauptseite::DNL_Datei_sichern() {
    if (!workspace_.fileLoaded()) return;
    if (!saveTarget_) {
        runSaveDialog();
        return;
    }
    // quickSaving_ is set only around the write, so showStatus names this path when the save's
    // notification arrives.
    quickSaving_ = true;
    const Status outcome = workspace_.saveDnl(saveTarget_->path, saveTarget_->mode);
    quickSaving_ = false;
    // The writing error's own message follows the general notice.
    if (!outcome.ok()) platform_.message(msg::text(msg::kCannotWriteFile) + outcome.message());
}

void TF1_Hauptseite::DNL_Datei_speichern_unter() {
    if (!workspace_.fileLoaded()) return;
    runSaveDialog();
}

// Returns true when the caller may go on replacing or closing the document.
bool TF1_Hauptseite::confirmBeforeDiscarding() {
    if (!workspace_.isModified()) return true;
    const std::string name = std::filesystem::path(workspace_.fileName()).filename().string();
    switch (platform_.askToSave(tr("Die Änderungen an %1 wurden nicht gespeichert.").arg(fromUtf8(name)).toStdString())) {
    case SaveChoice::Discard: return true;
    case SaveChoice::Cancel: return false;
    case SaveChoice::Save: break;
    }
    // Goes on only when the file was written; a cancelled or failed save keeps everything.
    saveHappened_ = false;
    runSaveDialog();
    return saveHappened_ && !workspace_.isModified();
}

void TF1_Hauptseite::undo() {
    // While a modal window is open, undo and redo from here are refused.
    if (QApplication::activeModalWidget()) return;  // another window works on the document
    workspace_.undo();
}

void TF1_Hauptseite::redo() {
    if (QApplication::activeModalWidget()) return;
    workspace_.redo();
}

void TF1_Hauptseite::updateHistoryCommands() {
    Ui::TF1_Hauptseite& u = *ui_;
    const History& history = workspace_.history();
    // Null when there is no step to undo or redo, which disables the entry and drops the label
    // from its text.
    const HistoryStep* back = history.nextUndo();
    const HistoryStep* again = history.nextRedo();
    u.Rueckgaengig1->setEnabled(back != nullptr);
    u.Rueckgaengig1->setText(back ? tr("&Rückgängig: %1").arg(fromUtf8(Message(back->label).text())) : tr("&Rückgängig"));
    u.Wiederherstellen1->setEnabled(again != nullptr);
    u.Wiederherstellen1->setText(again ? tr("&Wiederherstellen: %1").arg(fromUtf8(Message(again->label).text()))
                                       : tr("&Wiederherstellen"));
    // The file in view: its name in the title, "*" while it differs from the file on disk.
    const std::string name = std::filesystem::path(workspace_.fileName()).filename().string();
    // Gives "name[*] – Zarvelo" for a loaded file; Qt shows "[*]" as "*" only while
    // setWindowModified is true.
    setWindowTitle(workspace_.fileLoaded() && !name.empty() ? fromUtf8(name) + QStringLiteral("[*] – Zarvelo")
                                                             : QStringLiteral("Zarvelo[*]"));
    setWindowModified(workspace_.isModified());
}

namespace {

// At most this many paths are kept in the settings under this key.
constexpr int kRecentFileCount = 8;
const QString kRecentFilesKey = QStringLiteral("zuletztGeoeffnet");

}  // namespace

QStringList TF1_Hauptseite::recentFiles() const { return userSettings().value(kRecentFilesKey).toStringList(); }

void TF1_Hauptseite::rememberRecentFile(const std::string& path) {
    // Stored as the toolkit's string, decoded from the file layer's bytes.
    const QString file = fromFilePath(path);
    // A path already listed moves to the front; a new one goes in front and pushes the oldest out.
    // Example: with 8 entries, opening a new file drops the eighth; opening the fifth again keeps
    // all 8 with it first.
    QStringList files = recentFiles();
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > kRecentFileCount) files.removeLast();
    userSettings().setValue(kRecentFilesKey, files);
    showRecentFiles();
}

void TF1_Hauptseite::showRecentFiles() {
    // The whole menu is rebuilt from the settings on each change.
    recentMenu_->clear();
    const QStringList files = recentFiles();
    for (int k = 0; k < files.size(); ++k) {
        const QString& file = files[k];
        // The number before the name gives each entry its mnemonic digit, 1 to 8.
        QAction* entry = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(k + 1).arg(QFileInfo(file).fileName()));
        entry->setToolTip(file);
        entry->setStatusTip(file);
        // The path is turned back to file-layer form once, when the entry is made, and held by
        // value in the handler.
        connect(entry, &QAction::triggered, this, [this, path = toFilePath(file)] {
            if (confirmBeforeDiscarding()) loadDnlFile(path);
        });
    }
    // An empty list disables the menu.
    recentMenu_->setEnabled(!files.isEmpty());
}

void TF1_Hauptseite::showStatus(const DocumentChange& change) {
    const QString name = fromUtf8(std::filesystem::path(workspace_.fileName()).filename().string());
    switch (change.cause) {
    // A quick save names its own target; any other save names the path reported by the save
    // window.
    case ChangeCause::Save:
        if (quickSaving_ && saveTarget_) statusBar()->showMessage(tr("Gespeichert: %1").arg(fromUtf8(saveTarget_->path)));
        else if (windows_.speichern) statusBar()->showMessage(tr("Gespeichert: %1").arg(fromUtf8(windows_.speichern->savedPath())));
        break;
    case ChangeCause::Load: statusBar()->showMessage(tr("Geladen: %1").arg(name)); break;
    case ChangeCause::Apply:
    case ChangeCause::Undo:
    case ChangeCause::Redo: statusBar()->showMessage(tr("Datei wurde geändert")); break;
    }
}

void TF1_Hauptseite::onDocumentChanged(const DocumentChange& change) {
    // Marks for confirmBeforeDiscarding and runSaveDialog that a save really happened.
    if (change.cause == ChangeCause::Save) saveHappened_ = true;
    // A loaded or restored image shows its grid at once, without the globe animation.
    if (change.cause == ChangeCause::Load || change.cause == ChangeCause::Undo || change.cause == ChangeCause::Redo)
        gridShown_ = workspace_.gridActive();
    if (change.cause == ChangeCause::Load) {
        // A new document forgets the save target, the logo overlay and the colour selection.
        saveTarget_.reset();  // a new document is saved anew
        dspOverlay_ = false;
        selectedColour_ = -1;
    }
    // A load draws its page in its own order (after its messages).
    if (change.kind != ChangeKind::File) showDocument();
    updateHistoryCommands();
    showStatus(change);
}

// Order: the palette cells first, then the logo and the counts, then the used marks drawn over the
// cells, then the info lines and the command state.
void TF1_Hauptseite::paintDocument() {
    paintPaletteViews();
    if (workspace_.dspLogoSupported()) showDspLogo();
    ui_->L_AnzCol->setNum(workspace_.startImageColourCount());
    Zeige_Used_Palette();
    showInfoLines();
    Check_Status();
}

void TF1_Hauptseite::showDocument() {
    if (!workspace_.fileLoaded()) return;
    paintDocument();
    // Repainting the cells erased the selection frame, so it is drawn again while a colour is
    // selected.
    if (selectedColour_ >= 0) Markiere_Palette(markedCell_, true);
    // The redraw after a change shows its overlays without pauses.
    animatedRedraw_ = false;
    BIN_zeige_Bild();
}

void TF1_Hauptseite::BIN_zu_File() {
    if (!workspace_.fileLoaded()) return;
    // BIN and picture exports share saveName_, so each save dialog starts where the last export
    // went.
    const std::optional<std::string> path = platform_.saveFile({kBinFilter, "BIN", saveName_});
    if (!path) return;
    saveName_ = *path;
    const Status outcome = workspace_.saveBin(*path);
    if (!outcome.ok()) platform_.message(outcome.message());
}

void TF1_Hauptseite::saveImage(const QImage& image) {
    const std::optional<std::string> path = platform_.saveFile({kPictureFilter, "BMP", saveName_});
    if (!path) return;
    saveName_ = *path;
    // The canvas is turned into RgbImage and written as BMP; a failure shows only its message.
    const Status written = writeBmpFile(*path, toRgbImage(image));
    if (!written.ok()) platform_.message(written.message());
}

void TF1_Hauptseite::P_Palette_speichernClick() { saveImage(visiblePaletteView()); }
void TF1_Hauptseite::P_Bild_speichernClick() { saveImage(ui_->I_BIN_Bild_Grafik->canvas()); }
void TF1_Hauptseite::P_speichere_DSP_LOGOClick() { saveImage(ui_->I_BIN_DSP_Grafik->canvas()); }

// Follows the same rule as the visibility in Check_Status, so the saved picture is the one on
// screen.
const QImage& TF1_Hauptseite::visiblePaletteView() const {
    const bool split = ui_->CB_TagNacht->isChecked();
    if (dayView_) return (split ? ui_->I_TagNacht_Palette : ui_->I_Tag_Palette)->canvas();
    return (split ? ui_->I_NachtTag_Palette : ui_->I_Nacht_Palette)->canvas();
}

void TF1_Hauptseite::Starte_Bildeditor() {
    if (!workspace_.fileLoaded()) return;
    // The editor shows the plain picture in all colours.
    selectedColour_ = -1;
    overlaysSuppressed_ = true;
    animatedRedraw_ = false;
    BIN_zeige_Bild();
    runStartImageEditor();
    overlaysSuppressed_ = false;
    // An accepted picture has redrawn the page already; the overlays come back either way.
    animatedRedraw_ = false;
    BIN_zeige_Bild();
}

void TF1_Hauptseite::Texte_bearbeiten() {
    // A text table the editor cannot read keeps the window closed, after its message.
    if (workspace_.fileLoaded() && windows_.texte && windows_.texte->FormShow()) showModal(windows_.texte);
}

void TF1_Hauptseite::Hilfe_MAIN() { showHelpPage(QStringLiteral("H_MAIN")); }

void TF1_Hauptseite::showHelpPage(const QString& name) {
    // A missing page is reported by the help window, which then stays closed.
    if (windows_.hauptHilfe && windows_.hauptHilfe->loadPage(name)) showModal(windows_.hauptHilfe);
}

void TF1_Hauptseite::showStartNotice() { showModal(windows_.startInfo); }

void TF1_Hauptseite::resetSaveColourMode() {
    if (windows_.speichern) windows_.speichern->resetColourMode();
}

void TF1_Hauptseite::runSaveDialog() {
    if (!workspace_.fileLoaded() || !windows_.speichern) return;
    // A save redraws the page through the workspace's notification.
    saveHappened_ = false;
    showModal(windows_.speichern);
    if (!saveHappened_) return;
    // The path and mode the dialog wrote become the target of later quick saves.
    saveTarget_ = SaveTarget{windows_.speichern->savedPath(), windows_.speichern->savedMode()};
    // The next open dialog starts where the user saved.
    openName_ = saveTarget_->path;
    rememberRecentFile(saveTarget_->path);
}

void TF1_Hauptseite::runStartImageEditor() { showModal(windows_.startbild); }

void TF1_Hauptseite::runColourEditor(std::uint8_t index) {
    if (!windows_.farbeditor) return;
    // The colour comes from the palette of the view in use; a uint8_t index always lies within 0
    // to 255.
    const Rgb start = (workspace_.palette(dayView_))[index];
    windows_.farbeditor->setEditedColour(index, start, dayView_);
    // An accepted colour redraws the page through the workspace's notification.
    showModal(windows_.farbeditor);
}

void TF1_Hauptseite::Expertenmodus(bool on) {
    expertMode_ = on;
    // Kept in expertMode_ as well, for an editor window set later.
    if (windows_.startbild) windows_.startbild->setExpertMode(on);
}

void TF1_Hauptseite::setWindows(const SecondaryWindows& windows) {
    // The window pointers are copied; the start image editor gets the current expert mode and view
    // at once.
    windows_ = windows;
    if (windows_.startbild) {
        windows_.startbild->setExpertMode(expertMode_);
        windows_.startbild->setDayView(dayView_);
    }
}

void TF1_Hauptseite::setDayView(bool day) {
    dayView_ = day;
    // The start image editor follows the view chosen here.
    if (windows_.startbild) windows_.startbild->setDayView(day);
}

void TF1_Hauptseite::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The texts may have changed since the window was last shown.
    if (!event->spontaneous()) fitToScreen(this, Resizing::Fixed);
    // Centred on the first show only, so a window the user moved stays where it is.
    if (!centred_) {
        centred_ = true;
        centreOnScreen(this);
    }
    // The start notice and a pending open happen once; the flag is cleared before the timer runs.
    if (!startNoticePending_ && pendingOpen_.empty()) return;
    const bool notice = startNoticePending_;
    startNoticePending_ = false;
    // After the main window is on screen, so the notice sits over it; a file named on the
    // command line is opened once the notice is closed.
    QTimer::singleShot(0, this, [this, notice] {
        if (notice) showStartNotice();
        if (pendingOpen_.empty()) return;
        // std::exchange clears pendingOpen_ before loading, so a later show cannot open it again.
        const std::string path = std::exchange(pendingOpen_, {});
        loadDnlFile(path);
    });
}

namespace {

// The local path of a drop that carries exactly one file named *.DNL (any case). While
// another window is open it works on the document, which a load must not replace under it.
std::optional<QString> droppedDnlFile(const QMimeData* data) {
    // Refused while a modal window is open.
    if (QApplication::activeModalWidget()) return std::nullopt;
    if (!data || !data->hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    // A drop of several files or of a remote URL is not taken.
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    const QString path = urls.front().toLocalFile();
    // Any case is accepted, so "Map.DNL" and "map.dnl" both count.
    if (!path.endsWith(QStringLiteral(".dnl"), Qt::CaseInsensitive)) return std::nullopt;
    return path;
}

// Any other single local file is a picture for the start image editor.
std::optional<QString> droppedPictureFile(const QMimeData* data) {
    // A DNL drop is excluded here, so one drop is never both kinds.
    if (QApplication::activeModalWidget() || !data || !data->hasUrls() || droppedDnlFile(data)) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    return urls.front().toLocalFile();
}

}  // namespace

// A picture is only taken when a file is loaded and the start image editor exists.
bool TF1_Hauptseite::takesDrop(const QMimeData* data) const {
    return droppedDnlFile(data) || (workspace_.fileLoaded() && windows_.startbild && droppedPictureFile(data));
}

void TF1_Hauptseite::dragEnterEvent(QDragEnterEvent* event) {
    // Enter and move events both accept the action, or the drop is refused on the way.
    if (takesDrop(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void TF1_Hauptseite::dragMoveEvent(QDragMoveEvent* event) {
    if (takesDrop(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void TF1_Hauptseite::dropEvent(QDropEvent* event) {
    if (!takesDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // A picture opens the start image editor, which takes it as its own drops.
    if (const std::optional<QString> picture = droppedPictureFile(event->mimeData())) {
        // Deferred so the drag is over first; the state is checked again because it may change
        // before the timer runs.
        QTimer::singleShot(0, this, [this, file = toFilePath(*picture)] {
            if (!windows_.startbild || !workspace_.fileLoaded()) return;
            windows_.startbild->importOnOpening(file);
            Starte_Bildeditor();
        });
        return;
    }
    // Not a picture yet taken by takesDrop, so this holds a DNL path.
    const std::optional<QString> path = droppedDnlFile(event->mimeData());
    // Loaded once the drop is over: its question and messages must not hold the file
    // manager's drag.
    QTimer::singleShot(0, this, [this, file = toFilePath(*path)] {
        if (confirmBeforeDiscarding()) loadDnlFile(file);
    });
}

void TF1_Hauptseite::closeEvent(QCloseEvent* event) {
    // Unsaved changes are lost only after a question.
    if (confirmBeforeDiscarding()) event->accept();
    else event->ignore();
}

// --- main page ------------------------------------------------------------------------

void TF1_Hauptseite::Pause() {
    // Only during animated redraws: each step counts, sleeps pauseMs_ on the GUI thread, then
    // repaints at once so the step is seen.
    if (!animatedRedraw_) return;
    ++pauseCount_;
    if (pauseMs_ > 0) QThread::msleep(static_cast<unsigned long>(pauseMs_));
    ui_->I_BIN_Bild_Grafik->repaint();
}

void TF1_Hauptseite::paintPaletteViews() {
    Ui::TF1_Hauptseite& u = *ui_;
    // Four canvases: the day palette alone, day beside night, night alone, night beside day.
    paintPaletteCells(u.I_Tag_Palette->canvas(), workspace_.dayPalette(), nullptr);
    paintPaletteCells(u.I_TagNacht_Palette->canvas(), workspace_.dayPalette(), &workspace_.nightPalette());
    paintPaletteCells(u.I_Nacht_Palette->canvas(), workspace_.nightPalette(), nullptr);
    paintPaletteCells(u.I_NachtTag_Palette->canvas(), workspace_.nightPalette(), &workspace_.dayPalette());
    for (PictureView* v : {u.I_Tag_Palette, u.I_TagNacht_Palette, u.I_Nacht_Palette, u.I_NachtTag_Palette}) v->update();
}

void TF1_Hauptseite::showDspLogo() {
    // The logo's colour count is the length of its index list.
    ui_->L_DSP_AnzCol->setNum(static_cast<int>(workspace_.dspIndexList().size()));
    // Painted in day colours; the next redraw shows the selected view.
    copyInto(ui_->I_BIN_DSP_Grafik->canvas(), renderDspLogo(workspace_.dspLogo(), workspace_.dayPalette(), -1));
    ui_->I_BIN_DSP_Grafik->update();
}

void TF1_Hauptseite::Zeige_Used_Palette() {
    Ui::TF1_Hauptseite& u = *ui_;
    // A static empty list stands in when the logo is not supported, so the reference stays valid.
    static const std::vector<std::uint8_t> none;
    const std::vector<std::uint8_t>& dsp = workspace_.dspLogoSupported() ? workspace_.dspIndexList() : none;
    for (PictureView* v : {u.I_Tag_Palette, u.I_TagNacht_Palette, u.I_Nacht_Palette, u.I_NachtTag_Palette}) {
        paintUsedMarks(v->canvas(), workspace_.startImagePixelCounts(), dsp);
        v->update();
    }
}

// The frame goes on all four views at the same cell, drawn with that cell's day or night colour.
void TF1_Hauptseite::Markiere_Palette(std::uint8_t index, bool on) {
    Ui::TF1_Hauptseite& u = *ui_;
    const Rgb day = workspace_.dayPalette()[index];
    const Rgb night = workspace_.nightPalette()[index];
    paintSelectionFrame(u.I_Tag_Palette->canvas(), index, day, on);
    paintSelectionFrame(u.I_TagNacht_Palette->canvas(), index, day, on);
    paintSelectionFrame(u.I_Nacht_Palette->canvas(), index, night, on);
    paintSelectionFrame(u.I_NachtTag_Palette->canvas(), index, night, on);
    for (PictureView* v : {u.I_Tag_Palette, u.I_TagNacht_Palette, u.I_Nacht_Palette, u.I_NachtTag_Palette}) v->update();
}

void TF1_Hauptseite::BIN_zeige_Bild() {
    Ui::TF1_Hauptseite& u = *ui_;
    // The preview shows the chosen view, highlighting selectedColour_ or every colour at -1.
    copyInto(u.I_BIN_Bild_Grafik->canvas(), workspace_.startImagePreview(dayView_, selectedColour_));
    if (workspace_.dspLogoSupported()) {
        copyInto(u.I_BIN_DSP_Grafik->canvas(), workspace_.dspLogoPreview(dayView_, selectedColour_));
        u.I_BIN_DSP_Grafik->update();
    }
    // Overlays play only while not suppressed and when the grid or the logo overlay is on.
    if (!overlaysSuppressed_ && (workspace_.gridActive() || dspOverlay_)) VW_Animation();
    // animatedRedraw_ is reset after each redraw, so a caller that clears it affects this one
    // redraw only.
    animatedRedraw_ = true;
    u.I_BIN_Bild_Grafik->repaint();
    Check_TagNachtDiff();
}

void TF1_Hauptseite::VW_Animation() {
    QImage& preview = ui_->I_BIN_Bild_Grafik->canvas();
    const QImage& logo = ui_->I_BIN_DSP_Grafik->canvas();
    // Steps are drawn over the same canvas and add up; with N steps there are N - 1 pauses, none
    // after the last.
    for (int step = 0; step < kGlobeSteps; ++step) {
        {
            // The painter lives in its own block so it ends before Pause repaints the canvas.
            QPainter painter(&preview);
            painter.setPen(QPen(QColor(kOverlayPenColour.r, kOverlayPenColour.g, kOverlayPenColour.b), 1));
            if (workspace_.gridActive()) {
                for (const Polyline& line : globeAnimationStep(step)) {
                    QPolygon polygon;
                    for (const Point& p : line) polygon << QPoint(p.x, p.y);
                    painter.drawPolyline(polygon);
                }
            }
            if (dspOverlay_) {
                const DspLogoSlide s = dspLogoSlide(step);
                // Copies the part of the logo canvas that dspLogoSlide gives for this step onto
                // the preview.
                painter.drawImage(QPoint(s.targetX, s.targetY), logo, QRect(s.sourceX, s.sourceY, s.width, s.height));
            }
        }
        if (step < kGlobeSteps - 1) Pause();
    }
}

void TF1_Hauptseite::Check_TagNachtDiff() {
    Ui::TF1_Hauptseite& u = *ui_;
    QLabel* notice = u.L_TagNachtDifferenz;
    // The notice and the fix button are reset first and shown only for the result that needs them.
    notice->hide();
    setWidgetColours(notice, palette().color(QPalette::Button), Qt::black);
    notice->clear();
    u.P_FixTagNacht->hide();
    switch (workspace_.Check_TagNachtDiff()) {
    case DayNightDiff::Identical:
        setWidgetColours(notice, QColor(192, 220, 192), Qt::black);
        notice->setText(tr("Tag- und Nacht-Farbpaletten\nsind absolut identisch!").replace(QLatin1Char('\n'), kLineBreak));
        notice->show();
        break;
    case DayNightDiff::Differs:
        setWidgetColours(notice, QColor(255, 0, 0), Qt::black);
        notice->setText(tr("Startbilddarstellung variiert\nzwischen Tag- und Nachtmodus!").replace(QLatin1Char('\n'), kLineBreak));
        notice->show();
        u.P_FixTagNacht->show();
        break;
    case DayNightDiff::None:
        break;
    }
}

void TF1_Hauptseite::P_FixTagNachtClick() {
    // Writes the flash image; the page redraws from the notification.
    const Status fixed = workspace_.P_FixTagNachtClick(dayView_);
    if (!fixed.ok()) platform_.message(fixed.message());
}

void TF1_Hauptseite::showInfoLines() {
    QListWidget* list = ui_->LB_Versionstexte;
    list->clear();
    for (const std::string& line : workspace_.infoLines()) list->addItem(fromAnsi(line));  // Windows-1252 bytes
    // No line of the list starts out selected.
    list->setCurrentRow(-1);
    list->clearSelection();
}

void TF1_Hauptseite::RB_TagClick() {
    setDayView(true);
    Check_Status();
    // Switching the view redraws without pauses.
    animatedRedraw_ = false;
    BIN_zeige_Bild();
}

void TF1_Hauptseite::RB_NachtClick() {
    setDayView(false);
    Check_Status();
    animatedRedraw_ = false;
    BIN_zeige_Bild();
}

void TF1_Hauptseite::CB_TagNachtClick() { Check_Status(); }

void TF1_Hauptseite::RB_DSP_anClick() {
    // animatedRedraw_ is left as it is, so the logo slides in with the pauses.
    dspOverlay_ = true;
    BIN_zeige_Bild();
}

void TF1_Hauptseite::RB_DSP_ausClick() {
    dspOverlay_ = false;
    animatedRedraw_ = false;
    BIN_zeige_Bild();
}

void TF1_Hauptseite::RB_Gitter_anClick(bool showStateOnly) {
    // Selected by the command state to show what was read: nothing is written.
    if (!showStateOnly && !switchGrid(true)) return;
    Check_Status();
    // The animation plays only when the grid was not shown already.
    if (!gridShown_) {
        gridShown_ = true;
        BIN_zeige_Bild();
    }
}

void TF1_Hauptseite::RB_Gitter_ausClick(bool showStateOnly) {
    if (!showStateOnly && !switchGrid(false)) return;
    // Turning the grid off redraws without pauses.
    animatedRedraw_ = false;
    Check_Status();
    gridShown_ = false;
    BIN_zeige_Bild();
}

bool TF1_Hauptseite::switchGrid(bool on) {
    const Status written = workspace_.BIN_Gitter(on);
    if (written.ok()) return true;
    platform_.message(written.message());
    // The buttons show the grid patch as it still is.
    select(workspace_.gridActive() ? ui_->RB_Gitter_an : ui_->RB_Gitter_aus, [] {});
    return false;
}

void TF1_Hauptseite::I_PaletteMouseMove(QPoint position) {
    Ui::TF1_Hauptseite& u = *ui_;
    // The cell under the mouse gives the index whose colour and counts are shown.
    const std::uint8_t index = paletteIndexAt(position);
    const Rgb c = (workspace_.palette(dayView_))[index];
    u.L_Pal_Koord->setNum(index);
    u.L_Rot->setNum(c.r);
    u.L_Gruen->setNum(c.g);
    u.L_Blau->setNum(c.b);
    u.L_DNL_FarbAnzahl->setNum(workspace_.startImagePixelCounts()[index]);
    // The logo count is only updated when the file supports the logo.
    if (workspace_.dspLogoSupported()) u.L_DSP_FarbAnzahl->setNum(workspace_.dspPixelCounts()[index]);
}

void TF1_Hauptseite::I_PaletteMouseDown(QPoint position, Qt::MouseButton button) {
    const std::uint8_t index = paletteIndexAt(position);
    // The old frame is taken off before the new one is drawn, and markedCell_ follows.
    Markiere_Palette(markedCell_, false);
    Markiere_Palette(index, true);
    markedCell_ = index;
    // A left click selects the colour and redraws the preview; a right click opens the colour
    // editor.
    if (button == Qt::LeftButton) {
        selectedColour_ = index;
        animatedRedraw_ = false;
        BIN_zeige_Bild();
    } else if (button == Qt::RightButton) {
        editColour(index);
    }
}

void TF1_Hauptseite::editColour(std::uint8_t index) {
    if (!workspace_.fileLoaded()) return;
    // From the menu, index is markedCell_ and the frame stays; only a different cell moves it.
    if (index != markedCell_) {
        Markiere_Palette(markedCell_, false);
        Markiere_Palette(index, true);
        markedCell_ = index;
    }
    runColourEditor(index);
    // While a colour is selected, its frame is drawn again after the editor.
    if (selectedColour_ >= 0) Markiere_Palette(index, true);
}

bool TF1_Hauptseite::eventFilter(QObject* watched, QEvent* event) {
    // The mouse's right click has opened the colour editor already; the menu is for the keyboard.
    if (event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        if (menuEvent->reason() != QContextMenuEvent::Mouse && editColour_->isEnabled())
            paletteMenu_->popup(menuEvent->globalPos());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TF1_Hauptseite::P_alle_FarbenClick() {
    // Takes the frame off, clears the selection and redraws the preview in all colours without
    // pauses.
    Markiere_Palette(static_cast<std::uint8_t>(selectedColour_), false);
    selectedColour_ = -1;
    animatedRedraw_ = false;
    BIN_zeige_Bild();
}

}  // namespace zarvelo
