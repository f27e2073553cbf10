#pragma once
// The user's settings of the program (recent files, language): one INI file per user.

#include <QSettings>

namespace zarvelo {

inline QSettings userSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zarvelo"), QStringLiteral("Zarvelo"));
}

}  // namespace zarvelo
