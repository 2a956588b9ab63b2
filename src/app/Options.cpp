/*
 * Builds the program's options from two sources. parse declares --help, --config and one option
 * for each entry of AllSettings on a QCommandLineParser. It then reads the settings file and, for
 * each setting, lets a command-line value replace the file's before handing it to that setting's
 * apply. parseProgram wraps parse for main: an error becomes a message on stderr and the
 * BadSettings exit code, and --help becomes printed text with exit code 0. password reads the
 * hands-free password only when asked, from a file or the environment.
 */
#include "Options.h"

#include "ExitCode.h"
#include "OptionTable.h"

#include <QCommandLineParser>
#include <QFile>
#include <QSettings>

#include <cstdio>

QString Options::userSettingsPath()
{
    // Only the file name is taken from this QSettings; parse opens the file again in IniFormat.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vexa"),
                     QStringLiteral("vexa"))
        .fileName();
}

QStringList Options::arguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

std::optional<int> Options::parseProgram(int argc, char **argv)
{
    QString error;
    QString text;
    bool exitNow = false;
    if (!parse(arguments(argc, argv), &error, &exitNow, &text)) {
        std::fprintf(stderr, "vexa: %s\n", qPrintable(error));
        return ExitCode::BadSettings;
    }
    if (exitNow) {
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    return std::nullopt;
}

bool Options::parse(const QStringList &arguments, QString *error, bool *exitNow, QString *text)
{
    const QList<Setting> settings = AllSettings();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vexa, the game master of a trivia game in a chat room.\nEvery option may "
                       "also stand in the settings file (default %1) as name=value.")
            .arg(userSettingsPath()));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("The settings file to read instead."),
                                    QStringLiteral("file"));
    parser.addOption(config);
    for (const Setting &s : settings)
        parser.addOption({s.name, s.help, s.valueName});
    *exitNow = false;
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    if (parser.isSet(help)) {
        *exitNow = true;
        *text = parser.helpText();
        return true;
    }
    configFile = parser.value(config);
    if (!configFile.isEmpty() && !QFile::exists(configFile)) {
        *error = QStringLiteral("--config: no such file: ") + configFile;
        return false;
    }
    // A user file that does not exist is not an error: every value read from it is then empty, and
    // each setting is left to the command line.
    const QSettings file(configFile.isEmpty() ? userSettingsPath() : configFile,
                         QSettings::IniFormat);
    for (const Setting &s : settings) {
        QString value = file.value(s.name).toString();
        // The command line wins over the file. A switch given on it counts as the text true, the
        // same as true written in the file.
        if (parser.isSet(s.name))
            value = s.valueName.isEmpty() ? QStringLiteral("true") : parser.value(s.name);
        // An empty value, given by neither source, leaves the setting at its default, so apply
        // runs only for settings that were given a value.
        if (value.isEmpty())
            continue;
        if (const QString why = s.apply(*this, value); !why.isEmpty()) {
            *error = QStringLiteral("--%1: %2").arg(s.name, why);
            return false;
        }
    }
    // Checked after every setting is applied, since the two may come from different sources.
    if (game.rules.quietStop > 0 && game.rules.revealAfter == 0) {
        *error = QStringLiteral("--quiet-stop: needs --reveal-after, or no answer is ever told");
        return false;
    }
    return true;
}

void Options::fillPanel(Panel &panel) const
{
    panel.setText(Panel::Field::Jid, jid);
    panel.setText(Panel::Field::Room, room);
    panel.setText(Panel::Field::Nick, nick);
    panel.setText(Panel::Field::Round, rounds);
}

QString Options::password() const
{
    if (!passwordFile.isEmpty()) {
        QFile file(passwordFile);
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray line = file.readLine();
            // Strips trailing newlines and carriage returns, so a file saved with CRLF endings
            // gives the same password. A password file that cannot be opened gives an empty
            // password rather than falling back to VEXA_PASSWORD.
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            return QString::fromUtf8(line);
        }
        return {};
    }
    return qEnvironmentVariable("VEXA_PASSWORD");
}
