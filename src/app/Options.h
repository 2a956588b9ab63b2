#pragma once

#include "app/GameMaster.h"

#include <QString>
#include <QStringList>

#include <optional>

/// What the program is told at start: a settings file (the user's, or one named with --config),
/// overridden by the command line. Every setting has the same name in both.
struct Options {
    GameMaster::Options game;
    // the operator's boxes, for a program started from a script or as a service
    QString jid;
    QString room;
    QString nick;
    QString rounds;
    QString category;
    bool autoPlay = false;
    bool headless = false;
    std::optional<bool> reconnect; // unset: on when headless, off with the window
    bool verbose = false;
    bool conversation = false; // the window shows the room's conversation from the start
    QString leaderboard;       // the leaderboard's file, "default", or empty for none
    QString passwordFile;
    QString configFile; // the settings file read; empty: the user's

    /// Reads the settings file, then arguments (arguments[0] is the program). On a bad value
    /// returns false and sets error; with --help sets exitNow and the text to print.
    bool parse(const QStringList &arguments, QString *error, bool *exitNow, QString *text);
    /// Fills the operator's boxes from the options.
    void fillPanel(Panel &panel) const;
    /// The password for a hands-free login: the file's first line, or VEXA_PASSWORD.
    QString password() const;
    /// Whether a lost link is logged in again by itself.
    bool reconnects() const { return reconnect.value_or(headless); }
    /// The user's settings file.
    static QString userSettingsPath();
    /// The program's arguments as texts.
    static QStringList arguments(int argc, char **argv);
    /// Parses the program's arguments for a program; prints the help or what is wrong with them
    /// and returns the exit code when the program is to end at once.
    std::optional<int> parseProgram(int argc, char **argv);
};
