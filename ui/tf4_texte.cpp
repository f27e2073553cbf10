/*
 * Runs the text editor over a TextSession, which holds a copy of the firmware's text table.
 * FormShow reads the table from the workspace, fills the list and selects the first text, and only
 * BB_OKClick writes the session's list back. Selecting a row sets current_, and UpdateAktiv
 * derives the lengths, the edit limit and the warning colour from that entry. Stores, imports,
 * undo and redo change the session, then redraw the rows and call UpdateAktiv again. quiet_ makes
 * the handlers ignore selections and mode changes the window makes itself, and searchEmptied_
 * keeps a box cleared by a search from being stored as a text.
 */
#include "tf4_texte.hpp"

#include "workspace/file_io.hpp"
#include "workspace/platform.hpp"
#include "workspace/text_file.hpp"
#include "ui/messages.hpp"
#include "workspace/workspace.hpp"
#include "texts/charset.hpp"
#include "ui/ansi_text.hpp"
#include "ui/fonts.hpp"
#include "ui/text_import_report.hpp"
#include "ui/widget_colours.hpp"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>
#include <QValidator>

#include <algorithm>

namespace zarvelo {

namespace {

// Rows changed by "Texte laden", and rows it refused.
const QColor kImportedRow(255, 236, 150);
const QColor kRefusedRow(255, 190, 190);

// The %n form lets the translation pick singular or plural from the count.
QString textsLoaded(std::size_t count) { return TF4_Texte::tr("%n Texte geladen", "", static_cast<int>(count)); }

// False for every event that is not a key press, so the cast to QKeyEvent is only reached for key
// events; both the main Return key and the keypad Enter count.
bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Admits only characters the unit shows as typed; refused typing or pasting beeps.
class TypedCharacterValidator : public QValidator {
public:
    TypedCharacterValidator(Platform& platform, QObject* parent) : QValidator(parent), platform_(platform) {}
    // The whole input is checked after each edit; Invalid makes the line edit refuse the change
    // and keep its previous text.
    State validate(QString& input, int&) const override {
        if (typedText(input.toStdU32String()).ok()) return Acceptable;
        platform_.beep();
        return Invalid;
    }

private:
    Platform& platform_;
};

}  // namespace

// Builds the window once; FormShow must still run before each opening, because until then session_
// is empty and most handlers return at once.
TF4_Texte::TF4_Texte(Workspace& workspace, Platform& platform, std::function<void()> showHelp, QWidget* parent)
    : FixedDialog(parent), workspace_(workspace), platform_(platform), showHelp_(std::move(showHelp)) {
    setupUi(this);
    setFrame(FrameButtons::SystemMenu, Resizing::Resizable, {600, 440});
    setFont(sansFont(11));
    LB_Texte->setFont(fixedFont(13));
    BB_Abbruch->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BB_OK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    E_Text->setValidator(new TypedCharacterValidator(platform_, this));
    P_AnzahlTexte->setText(textsLoaded(0));

    // The filter sees clicks into the edit box and Enter in all three widgets, and eventFilter
    // turns them into the matching commands.
    for (QObject* o : std::initializer_list<QObject*>{E_Text, E_Suche, LB_Texte}) o->installEventFilter(this);
    // Fires for arrow keys and clicks that move the selection; LB_TexteClick ignores it while
    // quiet_ is set.
    connect(LB_Texte, &QListWidget::currentRowChanged, this, [this] { LB_TexteClick(); });
    // A click on the row that is already selected selects it again, as the arrow keys do.
    connect(LB_Texte, &QListWidget::itemClicked, this, [this] { LB_TexteClick(); });
    connect(LB_Texte, &QListWidget::itemDoubleClicked, this, [this] { LB_TexteDblClick(); });
    // toggled fires both when this button is checked and when it is unchecked, so this one
    // connection covers both directions; setOverlongMode sets quiet_ when it moves the buttons
    // without running the mode change.
    connect(RB_erlauben, &QRadioButton::toggled, this, [this] {
        if (!quiet_) RG_UeberLaengeClick();
    });
    connect(E_Suche, &QLineEdit::textChanged, this, [this] { E_SucheChange(); });
    connect(P_Suchen, &QPushButton::clicked, this, &TF4_Texte::SucheText);
    connect(Panel1, &QPushButton::clicked, this, &TF4_Texte::Text_eintragen);
    connect(Panel3, &QPushButton::clicked, this, &TF4_Texte::Panel3Click);
    connect(P_Texte_laden, &QPushButton::clicked, this, &TF4_Texte::P_Texte_ladenClick);
    // The report belongs to one opening of the editor.
    connect(this, &QDialog::finished, this, [this] {
        if (report_) report_->hide();
    });
    connect(BB_OK, &QPushButton::clicked, this, &TF4_Texte::BB_OKClick);
    connect(BB_Abbruch, &QPushButton::clicked, this, &TF4_Texte::BB_AbbruchClick);
    connect(S_Hilfe, &QPushButton::clicked, this, [this] {
        if (showHelp_) showHelp_();
    });
    auto* help = new QAction(this);
    help->setShortcuts(QKeySequence::HelpContents);
    connect(help, &QAction::triggered, this, [this] {
        if (showHelp_) showHelp_();
    });
    addAction(help);
    // textEdited fires only for typing and pasting, not for setText from the code, so only the
    // user's own text becomes storable again.
    connect(E_Text, &QLineEdit::textEdited, this, [this] { searchEmptied_ = false; });

    auto* undo = new QAction(this);
    undo->setShortcuts(QKeySequence::Undo);
    connect(undo, &QAction::triggered, this, &TF4_Texte::undoText);
    auto* redo = new QAction(this);
    // Ctrl+Y and Ctrl+Shift+Z both redo, whatever key the platform itself uses for redo.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(redo, &QAction::triggered, this, &TF4_Texte::redoText);
    auto* find = new QAction(this);
    find->setShortcuts(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        E_Suche->setFocus(Qt::ShortcutFocusReason);
        E_Suche->selectAll();
    });
    addActions({undo, redo, find});
}

// The mode lives only in the radio buttons; no field duplicates it.
OverlongMode TF4_Texte::overlongMode() const {
    return RB_erlauben->isChecked() ? OverlongMode::Erlauben : OverlongMode::Sperren;
}

// Returns early when the mode is already set, so no signal fires. Otherwise quiet_ blocks
// RG_UeberLaengeClick unless run is set. quiet_ ends as false, not as it was, so callers must not
// rely on it staying set across this call.
void TF4_Texte::setOverlongMode(OverlongMode mode, bool run) {
    if (overlongMode() == mode) return;
    quiet_ = !run;
    (mode == OverlongMode::Erlauben ? RB_erlauben : RB_sperren)->setChecked(true);
    quiet_ = false;
}

// Moves the selection without LB_TexteClick running and restores the previous quiet_, so it nests
// inside another quiet stretch; callers set current_ and refresh the widgets themselves.
void TF4_Texte::selectRowQuietly(int row) {
    const bool was = quiet_;
    quiet_ = true;
    LB_Texte->setCurrentRow(row);
    quiet_ = was;
}

// With no session or a position past the table the result is empty; otherwise the stored bytes are
// converted with fromAnsi for display.
QString TF4_Texte::rowAt(std::size_t position) const {
    return session_ && position < session_->textCount() ? fromAnsi(session_->row(position)) : QString();
}

// Before the first opening this is 0; the session's position is narrowed to 16 bits.
std::uint16_t TF4_Texte::searchPosition() const {
    return session_ ? static_cast<std::uint16_t>(session_->searchPosition()) : 0;
}

// On a read failure the message is shown and any previous session stays untouched, because the
// return comes before emplace.
bool TF4_Texte::FormShow() {
    Result<TextList> read = workspace_.BIN_zu_TexteArray();
    if (!read) {
        platform_.message(read.message());
        return false;
    }
    // The reads below refresh everything the mode change would.
    setOverlongMode(OverlongMode::Sperren, false);
    LB_Texte->setFocus();
    // emplace discards the previous opening's session and everything it held.
    session_.emplace(std::move(read).value());
    if (report_) report_->hide();
    TexteArray_zu_ListBox();
    // Set by hand, because the quiet selections never reach LB_TexteClick.
    current_ = 0;
    selectRowQuietly(0);
    E_Text->clear();
    E_Suche->clear();
    searchEmptied_ = false;
    UpdateAktiv();
    return true;
}

// Rebuilds the list from scratch under quiet_, so clearing and adding rows never reach
// LB_TexteClick; row colours are left to showMark.
void TF4_Texte::TexteArray_zu_ListBox() {
    const bool was = quiet_;
    quiet_ = true;
    LB_Texte->clear();
    const std::size_t count = session_ ? session_->textCount() : 0;
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(count));
    for (std::size_t k = 0; k < count; ++k) rows.append(rowAt(k));
    LB_Texte->addItems(rows);
    P_AnzahlTexte->setText(textsLoaded(count));
    if (count > 0) LB_Texte->setCurrentRow(0);
    quiet_ = was;
}

// With no session, or current_ past the table, it returns and leaves every display as it was.
void TF4_Texte::UpdateAktiv() {
    if (!session_ || current_ >= session_->textCount()) return;
    const Bytes& entry = session_->entry(current_);
    gross_ = grossLength(entry);
    net_ = netLength(entry);
    L_brutto->setNum(gross_);
    L_netto->setNum(net_);
    // The limit first: a shorter one left from the previous text would cut the new row.
    E_Text->setMaxLength(std::max(0, storeLimit(entry, overlongMode())));
    // While the user is editing, the typed text stays in the box and only the limit and the
    // displays change.
    if (!editing_) E_Text->setText(rowAt(current_));
    // Shown counting from 1: current_ 0 reads as "Text Nr: 1".
    P_Text_gewaehlt->setText(tr("Text Nr: %1").arg(current_ + 1));

    // ControlCharacters makes the panel red and UnknownSpecialCharacter makes it green, both with
    // white text; None keeps the normal button colours.
    const TextWarning warning = classifyText(entry);
    QColor background = palette().color(QPalette::Button);
    if (warning == TextWarning::ControlCharacters) background = QColor(255, 0, 0);
    if (warning == TextWarning::UnknownSpecialCharacter) background = QColor(0, 128, 0);
    setWidgetColours(P_Warnung, background,
                     warning == TextWarning::None ? palette().color(QPalette::ButtonText) : QColor(255, 255, 255));
    P_Warnung->setText(QString::fromStdString(warningText(warning)));
}

// currentRow is -1 for an empty list, and that case is ignored. A new selection ends editing and
// puts the mode back to Sperren. If the mode was Erlauben, that runs RG_UeberLaengeClick before
// UpdateAktiv reloads the box.
void TF4_Texte::LB_TexteClick() {
    if (quiet_ || !session_) return;
    const int row = LB_Texte->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= session_->textCount()) return;
    current_ = static_cast<std::uint16_t>(row);
    editing_ = false;
    searchEmptied_ = false;
    setOverlongMode(OverlongMode::Sperren, true);
    UpdateAktiv();
}

void TF4_Texte::LB_TexteDblClick() {
    editing_ = true;
    E_Text->setFocus();
}

void TF4_Texte::E_TextClick() { editing_ = true; }

// On the switch to Sperren, typed text longer than the net length is cut to it: 25 characters with
// net_ 20 keep the first 20. The text is saved around UpdateAktiv, which sets a new limit and,
// when not editing, replaces the box text. Setting it back applies the new limit to it.
void TF4_Texte::RG_UeberLaengeClick() {
    if (overlongMode() == OverlongMode::Sperren && E_Text->text().size() > net_) E_Text->setText(E_Text->text().left(net_));
    const QString typed = E_Text->text();
    UpdateAktiv();
    E_Text->setText(typed);
    if (editing_)
        E_Text->setFocus();
    else
        LB_Texte->setFocus();
    // Puts the cursor after the last character without selecting anything.
    E_Text->end(false);
}

void TF4_Texte::Text_eintragen() {
    if (!session_ || current_ >= session_->textCount()) return;
    // The box holds nothing the user typed: storing it would erase the current text.
    if (searchEmptied_) {
        platform_.beep();
        return;
    }
    // The session checks the text against the entry's room in the chosen mode; when it refuses,
    // the list and the box stay unchanged.
    const Status stored = session_->storeTyped(current_, E_Text->text().toStdU32String(), overlongMode());
    if (!stored) {
        platform_.message(stored.message());
        return;
    }
    // The row takes the box text as typed instead of reading it back from the session.
    LB_Texte->item(current_)->setText(E_Text->text());
    showMark(current_);
    // Only a text that came from the import is passed on to the report.
    if (report_ && session_->mark(current_) == RowMark::Imported) report_->textStored(current_);
    LB_Texte->setFocus();
    editing_ = false;
    // The limit and the displays follow the entry as it is now, so the next store cannot
    // ask for more room than the entry still has.
    UpdateAktiv();
}

// An empty search box or a missing session just beeps. searchNext goes on from the session's
// search position, so repeated Enter steps through the hits. When there is no hit, the box turns
// red until its text changes.
void TF4_Texte::SucheText() {
    if (E_Suche->text().isEmpty() || !session_) {
        platform_.beep();
        return;
    }
    const std::optional<std::size_t> hit = session_->searchNext(E_Suche->text().toStdU32String());
    if (!hit) {
        platform_.beep();
        QPalette p = E_Suche->palette();
        p.setColor(QPalette::Base, QColor(255, 0, 0));
        E_Suche->setPalette(p);
        return;
    }
    current_ = static_cast<std::uint16_t>(*hit);
    selectRowQuietly(static_cast<int>(*hit));
    searchEmptied_ = false;
    UpdateAktiv();
    // Set here because UpdateAktiv leaves the box alone while editing_ is set.
    E_Text->setText(rowAt(current_));
}

void TF4_Texte::E_SucheChange() {
    // The box makes room for the hits; what it holds now is no text to store.
    E_Text->clear();
    searchEmptied_ = true;
    // The next search starts over for the changed search text.
    if (session_) session_->restartSearch();
    // The default palette removes the red of a failed search.
    E_Suche->setPalette(QPalette());
}

// Cancelling the file dialog does nothing; a failed write shows the fixed message followed by its
// reason.
void TF4_Texte::Panel3Click() {
    if (!session_) return;
    const std::optional<std::string> path = platform_.saveFile({kTxtFilter, kTxtExtension, {}});
    if (!path) return;
    const Status written = writeFileAtomically(*path, session_->exportText());
    if (!written.ok()) platform_.message(msg::text(msg::kCannotWriteFile) + written.message());
}

// Imports in the current mode. When the file is refused for stray bytes, the user may try again
// with the whole file read as Windows-1252; saying no ends the import there.
void TF4_Texte::P_Texte_ladenClick() {
    if (!session_) return;
    const std::optional<std::string> path = platform_.openFile({kTextImportFilter, kTxtExtension, {}});
    if (!path) return;
    Result<TextImport> imported = importTextFile(*session_, *path, overlongMode());
    if (!imported && refusedForStrayBytes(imported.status())) {
        // Only the user knows whether the file is Windows-1252 throughout; ask rather than garble.
        const std::string question =
            imported.message() + "\n\n" + tr("Die ganze Datei als Windows-1252 lesen?").toStdString();
        if (!platform_.askToConfirm(question, tr("Als Windows-1252 lesen").toStdString())) return;
        imported = importTextFile(*session_, *path, overlongMode(), TextFileEncodingChoice::Windows1252);
    }
    if (!imported) {
        platform_.message(imported.message());
        return;
    }
    // Every row is redrawn, since an import may change any text and its mark.
    showAllRows();
    // The edit box shows the current text as it is now.
    editing_ = false;
    searchEmptied_ = false;
    UpdateAktiv();
    // The report is created once as a child window and kept; choosing a text in it opens that text
    // through editText.
    if (!report_) {
        report_ = new TextImportReport(this);
        connect(report_, &TextImportReport::textChosen, this, [this](std::size_t position) { editText(position); });
    }
    report_->showReport(*path, imported.value());
}

// Expects a session and one list item for each text, as TexteArray_zu_ListBox makes them.
void TF4_Texte::showAllRows() {
    for (std::size_t k = 0; k < session_->textCount(); ++k) {
        LB_Texte->item(static_cast<int>(k))->setText(rowAt(k));
        showMark(k);
    }
}

void TF4_Texte::undoText() { stepText(false); }
void TF4_Texte::redoText() { stepText(true); }

// Beeps when the session has nothing to take back or make again. On success all rows are redrawn
// and editing ends, so the box shows the restored current text.
void TF4_Texte::stepText(bool forward) {
    if (!session_ || !(forward ? session_->redo() : session_->undo())) {
        platform_.beep();
        return;
    }
    showAllRows();
    editing_ = false;
    searchEmptied_ = false;
    UpdateAktiv();
}

// Anything in the session's undo history counts. Beyond that, only hand-typed text that differs
// from the stored row counts; a box cleared by a search counts as nothing typed.
bool TF4_Texte::hasUnacceptedChanges() const {
    if (!session_) return false;
    if (session_->canUndo()) return true;
    return editing_ && !searchEmptied_ && E_Text->text() != rowAt(current_);
}

// Escape and the close box come here. With changes pending the user is asked, and a no keeps the
// window open; BB_AbbruchClick skips this question.
void TF4_Texte::reject() {
    if (hasUnacceptedChanges() &&
        !platform_.askToDiscard(
            tr("Die geänderten Texte wurden noch nicht übernommen. Sollen die Änderungen verworfen werden?").toStdString()))
        return;
    QDialog::reject();
}

// A missing item or session does nothing. None clears the colour and tooltip, so marks from an
// import do not stay after it is undone.
void TF4_Texte::showMark(std::size_t position) {
    QListWidgetItem* item = LB_Texte->item(static_cast<int>(position));
    if (!item || !session_) return;
    switch (session_->mark(position)) {
    case RowMark::Imported:
        item->setBackground(kImportedRow);
        item->setToolTip(tr("Aus der Textdatei geändert"));
        break;
    case RowMark::Refused:
        item->setBackground(kRefusedRow);
        item->setToolTip(tr("Aus der Textdatei nicht übernommen, siehe Bericht"));
        break;
    case RowMark::None:
        item->setBackground(QBrush());
        item->setToolTip(QString());
        break;
    }
}

// Brings the editor to the front and runs a click and a double-click: the text is selected, the
// mode is reset and editing starts. setCurrentRow is not quiet, so the signal may already run
// LB_TexteClick; the explicit call covers an unchanged row.
void TF4_Texte::editText(std::size_t position) {
    if (!session_ || position >= session_->textCount()) return;
    activateWindow();
    LB_Texte->setCurrentRow(static_cast<int>(position));
    LB_Texte->scrollToItem(LB_Texte->item(static_cast<int>(position)));
    LB_TexteClick();
    LB_TexteDblClick();
}

// Without a session it only accepts. A failed write shows the message and keeps the window open
// with the session unchanged.
void TF4_Texte::BB_OKClick() {
    if (session_) {
        const Status written = workspace_.TexteArray_zu_BIN(session_->list());
        if (!written) {
            platform_.message(written.message());
            return;
        }
    }
    accept();
}

// A mouse press in the edit box marks editing before the box handles it. Enter is consumed: it
// stores in the edit box, searches in the search box and starts editing in the list. Every other
// event goes on to the base filter.
bool TF4_Texte::eventFilter(QObject* watched, QEvent* event) {
    if (watched == E_Text && event->type() == QEvent::MouseButtonPress) E_TextClick();
    if (isEnter(event)) {
        if (watched == E_Text) {
            Text_eintragen();
            return true;
        }
        if (watched == E_Suche) {
            SucheText();
            return true;
        }
        if (watched == LB_Texte) {
            LB_TexteDblClick();
            return true;
        }
    }
    return FixedDialog::eventFilter(watched, event);
}

// Sets again the texts the code writes itself: the count, the current text's number and warning,
// and every row's tooltip through showMark.
void TF4_Texte::retranslate() {
    retranslateUi(this);
    P_AnzahlTexte->setText(textsLoaded(session_ ? session_->textCount() : 0));
    if (session_) {
        UpdateAktiv();
        for (std::size_t k = 0; k < session_->textCount(); ++k) showMark(k);
    }
}

}  // namespace zarvelo
