/*
 * Keeps the table list, the ANSI rows, the stored flags and the marks in step, one slot per text,
 * and records each change as a full snapshot of all four for undo and redo. A typed store goes
 * from Unicode to Windows-1252 through typedText, then into the list through Edit_zu_TexteArray.
 * Only an accepted store updates the row and flag and pushes a step. Search and both exports work
 * on the rows, not on the device bytes.
 */
#include "text_session.hpp"

#include "charset.hpp"

#include <algorithm>

namespace zarvelo {

TextSession::TextSession(TextList list)
    : list_(std::move(list)),
      rows_(listRows(list_)),
      stored_(list_.textCount(), false),
      marks_(list_.textCount(), RowMark::None) {}

std::size_t TextSession::storedCount() const {
    return static_cast<std::size_t>(std::count(stored_.begin(), stored_.end(), true));
}

Status TextSession::storeTyped(std::size_t position, std::u32string_view text, OverlongMode mode) {
    const Result<std::string> typed = typedText(text);
    if (!typed) return typed.status();
    // Taken before the store so that a refused store pushes no step, and undo returns to the rows
    // as they were.
    Rows before = current();
    Status stored = storeAnsi(position, typed.value(), mode);
    if (!stored) return stored;
    // Only a Refused mark changes; a row marked None stays None.
    if (marks_[position] == RowMark::Refused) marks_[position] = RowMark::Imported;
    undone_.push_back(std::move(before));
    redone_.clear();
    return stored;
}

void TextSession::remember() {
    undone_.push_back(current());
    redone_.clear();
}

void TextSession::restore(Rows rows) {
    list_ = std::move(rows.list);
    rows_ = std::move(rows.rows);
    stored_ = std::move(rows.stored);
    marks_ = std::move(rows.marks);
}

bool TextSession::undo() {
    if (undone_.empty()) return false;
    redone_.push_back(current());
    restore(std::move(undone_.back()));
    undone_.pop_back();
    return true;
}

bool TextSession::redo() {
    if (redone_.empty()) return false;
    undone_.push_back(current());
    restore(std::move(redone_.back()));
    redone_.pop_back();
    return true;
}

Status TextSession::storeAnsi(std::size_t position, std::string_view ansi, OverlongMode mode) {
    Status stored = Edit_zu_TexteArray(list_, position, ansi, mode);
    if (!stored) return stored;
    // Reached only after Edit_zu_TexteArray accepted, so a refused store leaves the row and flag
    // untouched; no undo step is pushed here.
    rows_[position] = std::string(ansi);
    stored_[position] = true;
    return stored;
}

std::optional<std::size_t> TextSession::searchNext(std::u32string_view pattern) {
    std::string ansi;
    for (const char32_t c : pattern) {
        const std::optional<std::uint8_t> a = unicodeToAnsi(c);
        if (!a) {
            // A pattern character with no Windows-1252 byte can match no row, so the search ends
            // here.
            searchPosition_ = rows_.size();
            return std::nullopt;
        }
        ansi.push_back(static_cast<char>(*a));
    }
    const std::optional<std::size_t> hit = SucheText(rows_, ansi, searchPosition_);
    // The next call starts after the hit: a hit at 4 continues from 5, and no hit leaves the
    // position at the end until restartSearch.
    searchPosition_ = hit ? *hit + 1 : rows_.size();
    return hit;
}

Bytes TextSession::exportText() const { return textExport(rows_); }

namespace {

// In double quotes, each quote doubled, when the field holds what would otherwise end it or
// be read as quoting.
std::string tableField(std::string text) {
    // Example: say "hi" becomes "say ""hi""" with the outer quotes added.
    if (text.find_first_of("\"\t\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

Bytes TextSession::exportTable() const {
    std::string out(kTextTableHeader);
    out += "\r\n";
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const Bytes& e = list_.entry(k);
        out += std::to_string(k + 1) + '\t' + std::to_string(storeLimit(e, OverlongMode::Sperren)) + '\t' +
               std::to_string(storeLimit(e, OverlongMode::Erlauben)) + '\t' + tableField(ansiToUtf8(rows_[k])) + "\r\n";
    }
    return Bytes(out.begin(), out.end());
}

}  // namespace zarvelo
