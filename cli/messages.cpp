/*
 * Expands the CLI message table into its definitions under the catalogue name "cli", and maps
 * locale settings to German or English.
 */
#include "cli/messages.hpp"

#include <string_view>

namespace zarvelo {

ZARVELO_DEFINE_MESSAGES(CliMessage, "cli", ZARVELO_CLI_MESSAGES)

Language localeLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
    // An empty LC_ALL is skipped, so LC_ALL="" with LANG="de_DE.UTF-8" gives German.
    for (const char* setting : {lcAll, lcMessages, lang})
        if (setting && *setting) return std::string_view(setting).starts_with("de") ? Language::German : Language::English;
    return Language::English;
}

}  // namespace zarvelo
