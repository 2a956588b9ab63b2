#pragma once

#include "app/GameMaster.h"

#include <QString>
#include <QStringList>

/// What the program is told at start: the settings file in the user's configuration directory,
/// overridden by the command line.
struct Options {
    GameMaster::Options game;
    // to fill the window for an operator who starts it from a script
    QString jid;
    QString room;
    QString nick;
    QString rounds;
    QString category;
    bool autoPlay = false;
    QString passwordFile;

    /// Reads the settings file (questionsDirectory stays empty unless one is named), then arguments
    /// (arguments[0] is the program). On a bad value returns false and sets error; with --help or
    /// --version sets exitNow and the text to print.
    bool parse(const QStringList &arguments, QString *error, bool *exitNow, QString *text);
    /// The password for a hands-free login: the file's first line, or VEXA_PASSWORD.
    QString password() const;
    /// Where the settings file lives.
    static QString settingsPath();
};
