#pragma once
// The messages the windows add to what the layers below report. German is the source text;
// text() gives it in the language of the moment.

#include <QCoreApplication>

#include <string>

namespace zarvelo::msg {

// Followed by a line break and the file layer's "PATH: REASON".
inline constexpr const char* kCannotWriteFile = QT_TRANSLATE_NOOP("zarvelo::msg", "Die Datei kann nicht geschrieben werden:\n");

inline std::string text(const char* source) { return QCoreApplication::translate("zarvelo::msg", source).toStdString(); }

}  // namespace zarvelo::msg
