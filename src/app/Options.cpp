#include "Options.h"

#include <QCommandLineParser>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

struct Setting {
    const char *name;
    const char *help;
    const char *valueName;
};

// every setting of the file may also be given on the command line under the same name
constexpr Setting FileSettings[] = {
    {"host", "Chat server host to connect to.", "host"},
    {"port", "Chat server port (default 5222).", "port"},
    {"domain", "The chat server's domain name (default vexa.local).", "domain"},
    {"conference-jid",
     "Full JID of the server's conference component (default conference@<domain>/chat).", "jid"},
    {"stream-id",
     "Stream id the server's greeting carries: 40 lower-case letters and digits (default "
     "vexa0local0stream0id and zeros).",
     "id"},
    {"questions-dir", "Directory holding Arts.txt, Food.txt and Internet.txt.", "dir"},
    {"seed", "Fixes the random sequence, for reproducible runs.", "number"},
    {"pace", "Multiplies every pause of the game (0.1 plays ten times faster).", "factor"},
};

constexpr Setting WindowSettings[] = {
    {"jid", "Fills the Jabber ID box.", "jid"},
    {"room", "Fills the Room box.", "room"},
    {"nick", "Fills the Nick box.", "nick"},
    {"rounds", "Fills \"Max Round:\".", "number"},
    {"category", "Selects the category (Arts, Food or Internet).", "name"},
    {"password-file", "File whose first line is the password for --auto.", "file"},
};

QString valueOf(const QCommandLineParser &parser, const QSettings &file, const char *name)
{
    const QString key = QString::fromLatin1(name);
    return parser.isSet(key) ? parser.value(key) : file.value(key).toString();
}

} // namespace

QString Options::settingsPath()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vexa"),
                     QStringLiteral("vexa"))
        .fileName();
}

bool Options::parse(const QStringList &arguments, QString *error, bool *exitNow, QString *text)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vexa, the game master of a trivia game in a chat room.\nSettings file: ") +
        settingsPath());
    const QCommandLineOption help = parser.addHelpOption();
    for (const Setting &s : FileSettings)
        parser.addOption({QString::fromLatin1(s.name), QString::fromLatin1(s.help),
                          QString::fromLatin1(s.valueName)});
    for (const Setting &s : WindowSettings)
        parser.addOption({QString::fromLatin1(s.name), QString::fromLatin1(s.help),
                          QString::fromLatin1(s.valueName)});
    const QCommandLineOption autoOption(
        QStringLiteral("auto"),
        QStringLiteral("Hands-free: log in, join, load --category and start a game of --rounds. "
                       "The password comes from --password-file or VEXA_PASSWORD."));
    parser.addOption(autoOption);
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
    const QSettings file(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vexa"),
                         QStringLiteral("vexa"));
    ServerSettings &server = game.server;
    auto take = [&](const char *name, QString &target) {
        const QString value = valueOf(parser, file, name);
        if (!value.isEmpty())
            target = value;
    };
    take("host", server.connectHost);
    take("domain", server.serverDomain);
    // the conference component belongs to the server's domain unless told otherwise
    server.conferenceJid = ServerSettings::conferenceJidFor(server.serverDomain);
    take("conference-jid", server.conferenceJid);
    take("stream-id", server.greetingStreamId);
    take("questions-dir", game.questionsDirectory);
    bool ok = true;
    if (const QString port = valueOf(parser, file, "port"); !port.isEmpty()) {
        const uint value = port.toUInt(&ok);
        if (!ok || value == 0 || value > 65535) {
            *error = QStringLiteral("--port: not a port number: ") + port;
            return false;
        }
        server.port = static_cast<quint16>(value);
    }
    if (const QString seed = valueOf(parser, file, "seed"); !seed.isEmpty()) {
        game.seed = seed.toULongLong(&ok);
        if (!ok) {
            *error = QStringLiteral("--seed: not a whole number: ") + seed;
            return false;
        }
    }
    if (const QString pace = valueOf(parser, file, "pace"); !pace.isEmpty()) {
        game.pace = pace.toDouble(&ok);
        if (!ok || !(game.pace > 0)) {
            *error = QStringLiteral("--pace: not a number above 0: ") + pace;
            return false;
        }
    }
    jid = parser.value(QStringLiteral("jid"));
    room = parser.value(QStringLiteral("room"));
    nick = parser.value(QStringLiteral("nick"));
    rounds = parser.value(QStringLiteral("rounds"));
    category = parser.value(QStringLiteral("category"));
    passwordFile = parser.value(QStringLiteral("password-file"));
    autoPlay = parser.isSet(autoOption);
    return true;
}

QString Options::password() const
{
    if (!passwordFile.isEmpty()) {
        QFile file(passwordFile);
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray line = file.readLine();
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            return QString::fromUtf8(line);
        }
        return {};
    }
    return qEnvironmentVariable("VEXA_PASSWORD");
}
