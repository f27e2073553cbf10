#pragma once
// Paths between the toolkit's strings and the file layer: UTF-8 on Windows, the system's own
// bytes elsewhere (QFile::encodeName), so a name that is not UTF-8 still opens.

#include <QFile>
#include <QString>

#include <string>

namespace zarvelo {

inline std::string toFilePath(const QString& path) {
#ifdef Q_OS_WIN
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

inline QString fromFilePath(const std::string& path) {
#ifdef Q_OS_WIN
    return QString::fromStdString(path);
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

}  // namespace zarvelo
