#pragma once
// The promises every message catalogue keeps: each identifier has a name and a wording in
// German and in English, and both wordings use the same values in the same way.

#include "flash/message.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace zarvelo {

// The placeholders of a pattern, as written between the braces.
inline std::multiset<std::string> placeholders(std::string_view pattern) {
    std::multiset<std::string> found;
    for (std::size_t open = pattern.find('{'); open != std::string_view::npos; open = pattern.find('{', open + 1)) {
        const std::size_t close = pattern.find('}', open);
        if (close == std::string_view::npos) break;
        std::string inside(pattern.substr(open + 1, close - open - 1));
        // A count's words differ between languages; the value it counts must not.
        if (const std::size_t bar = inside.find('|'); bar != std::string::npos) inside = inside.substr(0, bar) + "|";
        found.insert(inside);
    }
    return found;
}

inline void expectCompleteCatalogue(const MessageCatalogue& catalogue) {
    SCOPED_TRACE(catalogue.domain);
    ASSERT_GT(catalogue.size, 0u);
    std::set<std::string> names;
    for (std::size_t id = 0; id < catalogue.size; ++id) {
        const MessageEntry& e = catalogue.entries[id];
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(names.insert(e.name).second) << "name used twice";
        EXPECT_FALSE(std::string_view(e.german).empty());
        EXPECT_FALSE(std::string_view(e.english).empty());
        std::multiset<std::string> german = placeholders(e.german), english = placeholders(e.english);
        // A count's word beside its number may stay out of a language that needs none.
        std::erase_if(german, [](const std::string& s) { return s.back() == '|'; });
        std::erase_if(english, [](const std::string& s) { return s.back() == '|'; });
        EXPECT_EQ(std::set<std::string>(german.begin(), german.end()),
                  std::set<std::string>(english.begin(), english.end()));
    }
}

}  // namespace zarvelo
