/*
 * Renders catalogue messages in German or English, with the language held in one process-wide
 * atomic that starts as German. Message::render picks an entry's pattern by id, and renderPattern
 * replaces each brace placeholder through renderPlaceholder. A nested argument is rendered
 * recursively in the same language, so a whole message tree comes out in one language even if the
 * setting changes meanwhile.
 */
#include "flash/message.hpp"

#include <atomic>
#include <charconv>

namespace zarvelo {

namespace {
std::atomic<Language> gLanguage{Language::German};

// Digits only pad and never cut: 10 with 2 digits gives "0A", while 0x1FF with 2 digits gives
// "1FF". A negative value prints as its 64-bit two's complement.
std::string hex(std::int64_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    auto v = static_cast<std::uint64_t>(value);
    std::string s;
    do {
        s.insert(s.begin(), kDigits[v % 16]);
        v /= 16;
    } while (v != 0);
    while (static_cast<int>(s.size()) < digits) s.insert(s.begin(), '0');
    return s;
}

std::string renderArg(const MessageArg& arg, Language language) {
    switch (arg.kind()) {
    case MessageArg::Kind::Number: return std::to_string(arg.number());
    case MessageArg::Kind::Text: return arg.text();
    case MessageArg::Kind::Nested: return arg.nested().render(language);
    }
    return {};
}

// One placeholder without its braces: "0", "0:x2" or "0|one|many". Unknown forms and missing
// values render as nothing, so a slip in a catalogue never throws while an error is shown.
std::string renderPlaceholder(std::string_view inside, const std::vector<MessageArg>& args, Language language) {
    std::size_t index = 0;
    // With no leading digits, `ec` is set and the placeholder renders as nothing.
    const auto [end, ec] = std::from_chars(inside.data(), inside.data() + inside.size(), index);
    if (ec != std::errc() || index >= args.size()) return {};
    const MessageArg& arg = args[index];
    const std::string_view rest = inside.substr(static_cast<std::size_t>(end - inside.data()));
    if (rest.empty()) return renderArg(arg, language);
    // Only the single character after "x" is read as the width, so "0:x4" with 255 gives "00FF".
    if (rest.size() >= 3 && rest.substr(0, 2) == ":x") return hex(arg.number(), rest[2] - '0');
    // For the pattern "0|Datei|Dateien", 1 gives "Datei" and any other number gives "Dateien".
    // Without the second bar, nothing is rendered.
    if (rest[0] == '|') {
        const std::size_t bar = rest.find('|', 1);
        if (bar == std::string_view::npos) return {};
        return std::string(arg.number() == 1 ? rest.substr(1, bar - 1) : rest.substr(bar + 1));
    }
    return {};
}
}  // namespace

Language messageLanguage() { return gLanguage.load(); }
void setMessageLanguage(Language language) { gLanguage.store(language); }

MessageArg::MessageArg(Message nested)
    : kind_(Kind::Nested), nested_(std::make_shared<const Message>(std::move(nested))) {}

bool MessageArg::operator==(const MessageArg& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
    case Kind::Number: return number_ == other.number_;
    case Kind::Text: return text_ == other.text_;
    // Nested messages are compared by content, not by the shared pointer.
    case Kind::Nested: return *nested_ == *other.nested_;
    }
    return false;
}

std::string renderPattern(std::string_view pattern, const std::vector<MessageArg>& args, Language language) {
    std::string out;
    out.reserve(pattern.size() + 32);
    std::size_t i = 0;
    // A brace pair closes at the first '}' after '{', and nesting is not supported. An unmatched
    // '{' ends the scan, and the rest is copied as it is. Example: "a{0}b" with the argument 5
    // gives "a5b".
    while (i < pattern.size()) {
        const std::size_t open = pattern.find('{', i);
        if (open == std::string_view::npos) break;
        const std::size_t close = pattern.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(pattern.substr(i, open - i));
        out += renderPlaceholder(pattern.substr(open + 1, close - open - 1), args, language);
        i = close + 1;
    }
    out.append(pattern.substr(i));
    return out;
}

std::string Message::render(Language language) const {
    // An id outside the catalogue renders as an empty string instead of failing.
    if (id_ >= catalogue_->size) return {};
    const MessageEntry& entry = catalogue_->entries[id_];
    // Any language other than English falls back to the German text.
    return renderPattern(language == Language::English ? entry.english : entry.german, args_, language);
}

std::string Message::name() const {
    // Gives "domain.entry", or "domain.?" for an id outside the catalogue.
    const char* entry = id_ < catalogue_->size ? catalogue_->entries[id_].name : "?";
    return std::string(catalogue_->domain) + "." + entry;
}

}  // namespace zarvelo
