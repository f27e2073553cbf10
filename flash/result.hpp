#pragma once
// What every operation that can fail hands back: success, or a Failure carrying the message
// (an identifier and its values) that the catalogue renders for the user. A Result<T> holds
// the value of a successful operation instead. A Result is made from a value or a Failure
// only, so a success without a value cannot pass for one.

#include "flash/message.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace zarvelo {

class [[nodiscard]] Failure {
public:
    explicit Failure(Message message) : message_(std::move(message)) {}
    const Message& message() const { return message_; }

private:
    Message message_;
};

namespace detail {
[[noreturn]] inline void misuse(const char* what) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}
}  // namespace detail

class [[nodiscard]] Status {
public:
    Status() = default;  // success
    Status(Failure failure) : failure_(std::move(failure)) {}

    static Failure failure(Message message) { return Failure(std::move(message)); }
    template <typename Id, typename... Args, std::enable_if_t<std::is_enum_v<Id>, int> = 0>
    static Failure failure(Id id, Args&&... args) {
        return Failure(Message(id, std::forward<Args>(args)...));
    }

    bool ok() const { return !failure_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The failure's text in the language of the moment, or in `language`; empty on success.
    std::string message() const { return failure_ ? failure_->message().text() : std::string(); }
    std::string message(Language language) const {
        return failure_ ? failure_->message().render(language) : std::string();
    }
    // What went wrong; null on success.
    const Message* what() const { return failure_ ? &failure_->message() : nullptr; }
    template <typename Id, std::enable_if_t<std::is_enum_v<Id>, int> = 0>
    bool is(Id id) const {
        return failure_ && failure_->message().is(id);
    }
    // The failure, to hand on; only after a failure.
    const Failure& error() const {
        if (!failure_) detail::misuse("Status::error() on a success");
        return *failure_;
    }

private:
    std::optional<Failure> failure_;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : status_(std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Status& status() const { return status_; }
    std::string message() const { return status_.message(); }
    std::string message(Language language) const { return status_.message(language); }
    const Message* what() const { return status_.what(); }
    template <typename Id, std::enable_if_t<std::is_enum_v<Id>, int> = 0>
    bool is(Id id) const {
        return status_.is(id);
    }
    const Failure& error() const { return status_.error(); }

    // Only on success; taking the value of a failure stops the program rather than read nothing.
    const T& value() const& { return checked(), *value_; }
    T& value() & { return checked(), *value_; }
    T&& value() && { return checked(), std::move(*value_); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }
    const T& operator*() const& { return value(); }

private:
    void checked() const {
        if (!value_) detail::misuse("Result::value() on a failure");
    }
    std::optional<T> value_;
    Status status_;
};

}  // namespace zarvelo
