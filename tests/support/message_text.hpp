#pragma once
// What a message reads as in the language of the moment, for comparing with what an operation
// reported: the tests name the identifier, never one language's words.

#include "flash/message.hpp"

#include <ostream>
#include <string>
#include <utility>

namespace zarvelo {

template <typename Id, typename... Args>
std::string messageText(Id id, Args&&... args) {
    return Message(id, std::forward<Args>(args)...).text();
}
inline std::string messageText(const Message& message) { return message.text(); }

// How GoogleTest shows a message that differs.
inline void PrintTo(const Message& message, std::ostream* out) { *out << message.name() << " \"" << message.text() << '"'; }

}  // namespace zarvelo
