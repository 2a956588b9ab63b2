/*
 * Runs the server as a command-line program: it parses the options into a ServerConfig, loads an
 * accounts file if one is given, then listens and enters the Qt event loop. With --hash-password
 * it instead reads one line from standard input, prints its digest and exits before any config is
 * built; that is how the lines of the accounts file are made.
 */
#include "ChatServer.h"
#include "PasswordDigest.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Accounts file: one account a line, "jid digest" with a digest from --hash-password; "#" starts
// a comment.
bool readAccounts(const QString &path, ServerConfig &config, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Lines are trimmed, so a "#" preceded by spaces still marks a comment.
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Fields may be separated by several spaces. A line with one field, or with three, stops
        // the whole read.
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        if (fields.size() != 2) {
            *error = path + QStringLiteral(": expected \"jid digest\": ") + line;
            return false;
        }
        // A JID listed twice keeps the later digest, because insert replaces the earlier one.
        config.accounts.insert(fields.at(0), fields.at(1));
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vexa-chatd"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A local chat server for rehearsing Vexa."));
    parser.addHelpOption();
    // The defaults instance supplies the default values that --help shows, so they stay in step
    // with ServerConfig.
    const ServerConfig defaults;
    parser.addOptions({
        {QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default 5222; 0 picks one)."),
         QStringLiteral("port"), QStringLiteral("5222")},
        {QStringLiteral("domain"), QStringLiteral("Domain name (default vexa.local)."),
         QStringLiteral("domain"), defaults.domain},
        {QStringLiteral("conference-jid"),
         QStringLiteral("Conference component's JID (default conference@<domain>/chat)."),
         QStringLiteral("jid")},
        {QStringLiteral("stream-id"),
         QStringLiteral("Stream id of the greeting: 40 lower-case letters and digits."),
         QStringLiteral("id"), defaults.streamId},
        {QStringLiteral("accounts"),
         QStringLiteral("Accounts file: lines of \"jid digest\" (see --hash-password)."),
         QStringLiteral("file")},
        {QStringLiteral("open"), QStringLiteral("Any JID and password log in.")},
        {QStringLiteral("capacity"), QStringLiteral("Members a room holds (default 100)."),
         QStringLiteral("n"), QString::number(defaults.roomCapacity)},
        {QStringLiteral("per-address"),
         QStringLiteral("Connections one address may hold (default 64)."), QStringLiteral("n"),
         QString::number(defaults.connectionsPerAddress)},
        {QStringLiteral("ban"), QStringLiteral("A JID or nickname refused entry (repeatable)."),
         QStringLiteral("name")},
        {QStringLiteral("verbose"), QStringLiteral("Print every message relayed.")},
        {QStringLiteral("hash-password"),
         QStringLiteral("Read a password from standard input, print its digest, and exit.")},
    });
    parser.process(app);
    if (parser.isSet(QStringLiteral("hash-password"))) {
        QTextStream in(stdin);
        // The digest goes to standard output, ready to paste after a JID in the accounts file.
        std::printf("%s\n", qPrintable(PasswordDigest::make(in.readLine())));
        return 0;
    }
    ServerConfig config;
    config.domain = parser.value(QStringLiteral("domain"));
    // Recomputed because ServerConfig's default conferenceJid was derived from the default domain,
    // not from the --domain given.
    config.conferenceJid = parser.isSet(QStringLiteral("conference-jid"))
                               ? parser.value(QStringLiteral("conference-jid"))
                               : ServerSettings::conferenceJidFor(config.domain);
    config.streamId = parser.value(QStringLiteral("stream-id"));
    config.open = parser.isSet(QStringLiteral("open"));
    // toInt yields 0 for text that is not a number, and with capacity 0 every newcomer gets
    // room-full.
    config.roomCapacity = parser.value(QStringLiteral("capacity")).toInt();
    config.connectionsPerAddress = parser.value(QStringLiteral("per-address")).toInt();
    config.verbose = parser.isSet(QStringLiteral("verbose"));
    for (const QString &ban : parser.values(QStringLiteral("ban")))
        config.bans.insert(ban);
    QString error;
    // Without --accounts the account table stays empty, so outside open mode every login is
    // refused.
    if (parser.isSet(QStringLiteral("accounts")) &&
        !readAccounts(parser.value(QStringLiteral("accounts")), config, &error)) {
        std::fprintf(stderr, "vexa-chatd: %s\n", qPrintable(error));
        // Exit status 2 marks a configuration error, and 1 a failure to listen.
        return 2;
    }
    ChatServer server(config);
    if (!server.listen(static_cast<quint16>(parser.value(QStringLiteral("port")).toUInt()))) {
        std::fprintf(stderr, "vexa-chatd: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    // port() reports the port actually bound, which matters when --port 0 let the system choose.
    std::printf("vexa-chatd listening on 127.0.0.1:%u%s\n", server.port(),
                config.open ? " (open: any login accepted)" : "");
    // Flushed so that a process reading standard output through a pipe sees the line before the
    // event loop starts.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
