#pragma once
// The language of the windows and of the core's messages: German or English. Chosen by
// ZARVELO_LANG (de|en, for tests and screenshots), else by the user's choice in the menu, else
// by the system's locale (German for German locales, English otherwise).

#include "flash/message.hpp"

#include <QString>

#include <optional>

namespace zarvelo {

// "de" or "en" (any case, also "de_DE" style), else nothing.
std::optional<Language> languageFromName(const QString& name);
QString languageName(Language language);  // "de" or "en"

Language systemLanguage();
std::optional<Language> rememberedLanguage();
void rememberLanguage(Language language);
Language startLanguage();

// Installs the windows' translation and the toolkit's own texts for `language`, sets the
// core's message language and sends every widget a LanguageChange. False when the compiled-in
// translation could not be loaded (the windows then stay German).
bool applyLanguage(Language language);
Language currentLanguage();

}  // namespace zarvelo
