// Runs the window tests headless unless a display platform was chosen explicitly.

#include "ui/language.hpp"

#include <QApplication>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Recent files and other settings go to a folder of this run, never the user's own.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    // The windows' texts as today whatever the machine's locale; language tests switch for
    // themselves and come back.
    zarvelo::applyLanguage(zarvelo::Language::German);
    return RUN_ALL_TESTS();
}
