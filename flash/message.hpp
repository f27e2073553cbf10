#pragma once
// What the program tells the user, as data: an identifier and its values. Each folder keeps a
// catalogue of its messages with the wording in every language the program speaks; a message
// is turned into a sentence only where it is shown, in the language asked for.
//
// A catalogue's wording is a pattern: {0} is the first value (a number in decimal, a text as it
// is, a message rendered in the same language), {0:x2} a number in upper-case hexadecimal with at
// least two digits, {0|one|many} the word for the number's count (one for 1, many otherwise).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zarvelo {

enum class Language { German, English };

// The language messages are shown in when none is named: German until a front end chooses.
Language messageLanguage();
void setMessageLanguage(Language language);

class Message;

// One value of a message: a number, a text (a path, a character, the system's words) or a
// message of its own (a reason inside a sentence).
class MessageArg {
public:
    enum class Kind { Number, Text, Nested };

    template <typename I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> &&
                                               !std::is_same_v<I, char>, int> = 0>
    MessageArg(I number) : kind_(Kind::Number), number_(static_cast<std::int64_t>(number)) {}
    MessageArg(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
    MessageArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
    MessageArg(const char* text) : kind_(Kind::Text), text_(text) {}
    MessageArg(Message nested);

    Kind kind() const { return kind_; }
    std::int64_t number() const { return number_; }
    const std::string& text() const { return text_; }
    const Message& nested() const { return *nested_; }  // only for Kind::Nested

    bool operator==(const MessageArg& other) const;

private:
    Kind kind_;
    std::int64_t number_ = 0;
    std::string text_;
    std::shared_ptr<const Message> nested_;
};

// One message of a catalogue: its identifier's name and its wording in each language.
struct MessageEntry {
    const char* name;
    const char* german;
    const char* english;
};

struct MessageCatalogue {
    const char* domain;  // the folder whose messages these are
    const MessageEntry* entries;
    std::size_t size;
};

class Message {
public:
    // `Id` is a folder's message enumeration; catalogueOf(Id) finds its catalogue.
    template <typename Id, typename... Args, std::enable_if_t<std::is_enum_v<Id>, int> = 0>
    Message(Id id, Args&&... args)
        : catalogue_(&catalogueOf(id)),
          id_(static_cast<std::size_t>(id)),
          args_{MessageArg(std::forward<Args>(args))...} {}

    std::string render(Language language) const;
    // In the language of the moment.
    std::string text() const { return render(messageLanguage()); }

    const MessageCatalogue& catalogue() const { return *catalogue_; }
    std::size_t id() const { return id_; }
    // "domain.Name", for logs and tests.
    std::string name() const;
    const std::vector<MessageArg>& args() const { return args_; }

    template <typename Id, std::enable_if_t<std::is_enum_v<Id>, int> = 0>
    bool is(Id id) const {
        return catalogue_ == &catalogueOf(id) && id_ == static_cast<std::size_t>(id);
    }

    bool operator==(const Message& other) const {
        return catalogue_ == other.catalogue_ && id_ == other.id_ && args_ == other.args_;
    }

private:
    const MessageCatalogue* catalogue_;
    std::size_t id_;
    std::vector<MessageArg> args_;
};

// Fills a pattern with values; what a catalogue's wording means is said at the top.
std::string renderPattern(std::string_view pattern, const std::vector<MessageArg>& args, Language language);

}  // namespace zarvelo

// Declares a folder's message enumeration from its list X(Name, "German", "English") and the
// function that finds its catalogue.
#define ZARVELO_MESSAGE_ENUM_ENTRY(name, german, english) name,
#define ZARVELO_DECLARE_MESSAGES(Enum, LIST)                            \
    enum class Enum : std::uint16_t { LIST(ZARVELO_MESSAGE_ENUM_ENTRY) }; \
    const ::zarvelo::MessageCatalogue& catalogueOf(Enum);

// Defines the catalogue, in one source file of the folder.
#define ZARVELO_MESSAGE_TABLE_ENTRY(name, german, english) {#name, german, english},
#define ZARVELO_DEFINE_MESSAGES(Enum, domainName, LIST)                                                 \
    const ::zarvelo::MessageCatalogue& catalogueOf(Enum) {                                              \
        static constexpr ::zarvelo::MessageEntry kEntries[] = {LIST(ZARVELO_MESSAGE_TABLE_ENTRY)};      \
        static constexpr ::zarvelo::MessageCatalogue kCatalogue{domainName, kEntries,                    \
                                                                sizeof kEntries / sizeof kEntries[0]}; \
        return kCatalogue;                                                                               \
    }
