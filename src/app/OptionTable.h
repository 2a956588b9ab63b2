#pragma once

#include <QList>
#include <QString>

#include <functional>

struct Options;

/// One setting of the settings file and the command line.
struct Setting {
    QString name;
    QString valueName; // empty for a switch, which is on when given ("true" in the file)
    QString help;
    /// Takes a value into options; returns why it cannot, or nothing.
    std::function<QString(Options &, const QString &)> apply;
};

/// Every setting, in the order --help lists them.
QList<Setting> AllSettings();
