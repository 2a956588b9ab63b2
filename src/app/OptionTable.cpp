/*
 * Builds the table of settings. Each entry pairs an option's name, value name and help text with
 * an Apply function that writes a text value into Options. That function returns an empty string
 * on success, or a message naming the rejected value. Builders produce these functions for plain
 * text members, for game texts reached through a getter, for true/false flags and for counts of at
 * least 1, while a few settings have parsers of their own. Host and port write the settings of
 * both protocols, so one value serves whichever protocol is chosen.
 */
#include "OptionTable.h"

#include "Options.h"

namespace {

using Apply = std::function<QString(Options &, const QString &)>;

// Stores the value unchanged through a pointer to member, and never fails.
Apply text(QString Options::*member)
{
    return [member](Options &o, const QString &v) {
        o.*member = v;
        return QString();
    };
}

// The target returns a reference into the nested game options, so one builder serves members at
// any depth.
Apply gameText(std::function<QString &(Options &)> target)
{
    return [target](Options &o, const QString &v) {
        target(o) = v;
        return QString();
    };
}

// Surrounding blanks and case are ignored: " Yes " reads as true and "OFF" as false. Any other
// text gives nullopt.
std::optional<bool> boolean(const QString &value)
{
    const QString v = value.trimmed().toLower();
    if (v == u"true" || v == u"1" || v == u"yes" || v == u"on")
        return true;
    if (v == u"false" || v == u"0" || v == u"no" || v == u"off")
        return false;
    return std::nullopt;
}

Apply flag(std::function<void(Options &, bool)> set)
{
    return [set](Options &o, const QString &v) {
        const auto on = boolean(v);
        // A value that is not read as true or false leaves the option untouched and returns the
        // message.
        if (!on)
            return QStringLiteral("not true or false: ") + v;
        set(o, *on);
        return QString();
    };
}

QString port(Options &o, const QString &v)
{
    bool ok = false;
    const uint value = v.toUInt(&ok);
    // Rejecting 0 and anything above 65535 keeps the cast to quint16 from wrapping, so "70000" is
    // refused instead of becoming 4464.
    if (!ok || value == 0 || value > 65535)
        return QStringLiteral("not a port number: ") + v;
    o.game.server.port = static_cast<quint16>(value);
    o.game.xmpp.port = static_cast<quint16>(value);
    return {};
}

QString host(Options &o, const QString &v)
{
    o.game.server.connectHost = v;
    o.game.xmpp.host = v;
    return {};
}

QString domain(Options &o, const QString &v)
{
    o.game.server.serverDomain = v;
    // the conference component belongs to the domain; a conference-jid, read after, overrides
    o.game.server.conferenceJid = ServerSettings::conferenceJidFor(v);
    return {};
}

QString protocol(Options &o, const QString &v)
{
    // The match is exact and case-sensitive, so "XMPP" is refused.
    if (v == u"dialect")
        o.game.protocol = GameMaster::Protocol::Dialect;
    else if (v == u"xmpp")
        o.game.protocol = GameMaster::Protocol::Xmpp;
    else
        return QStringLiteral("neither dialect nor xmpp: ") + v;
    return {};
}

QString seed(Options &o, const QString &v)
{
    bool ok = false;
    o.game.seed = v.toULongLong(&ok);
    // Text that toULongLong cannot read, such as "12a", returns the message.
    return ok ? QString() : QStringLiteral("not a whole number: ") + v;
}

QString pace(Options &o, const QString &v)
{
    bool ok = false;
    o.game.pace = v.toDouble(&ok);
    return ok && o.game.pace > 0 ? QString() : QStringLiteral("not a number above 0: ") + v;
}

// A whole number of at least 1, into target.
Apply count(std::function<int &(Options &)> target)
{
    return [target](Options &o, const QString &v) {
        bool ok = false;
        const int value = v.toInt(&ok);
        // "0", "-3" and "abc" are all refused; "5" stores 5.
        if (!ok || value < 1)
            return QStringLiteral("not a whole number above 0: ") + v;
        target(o) = value;
        return QString();
    };
}

Setting make(const char *name, const char *valueName, const char *help, Apply apply)
{
    // Names and value names are read as Latin-1, but help as UTF-8, so a help text may hold
    // characters beyond ASCII.
    return {QString::fromLatin1(name), QString::fromLatin1(valueName), QString::fromUtf8(help),
            std::move(apply)};
}

} // namespace

QList<Setting> AllSettings()
{
    // Entries appear in the order listed here. Every flag has an empty value name and reads its
    // value through boolean.
    return {
        make("protocol", "dialect|xmpp",
             "How to speak to the chat server: the service's dialect (default) or standard "
             "XMPP with multi-user chat rooms.",
             protocol),
        make("host", "host",
             "Chat server to connect to (dialect default 127.0.0.1; xmpp default: the domain's "
             "SRV record, else the domain).",
             host),
        make("port", "port", "Chat server port (default 5222, or the SRV record's).", port),
        make("domain", "domain", "The dialect server's domain name (default vexa.local).", domain),
        make("conference-jid", "jid",
             "Full JID of the dialect server's conference component (default "
             "conference@<domain>/chat).",
             gameText([](Options &o) -> QString & { return o.game.server.conferenceJid; })),
        make("stream-id", "id",
             "Stream id the dialect server's greeting carries: 40 lower-case letters and digits "
             "(default vexa0local0stream0id and zeros).",
             gameText([](Options &o) -> QString & { return o.game.server.greetingStreamId; })),
        make("ca-file", "file",
             "xmpp: a CA certificate to trust besides the system's, for a self-signed server.",
             gameText([](Options &o) -> QString & { return o.game.xmpp.caFile; })),
        make("allow-plaintext", "",
             "xmpp: log in to a server that offers no TLS (only on a loopback host; never with "
             "PLAIN).",
             flag([](Options &o, bool on) { o.game.xmpp.allowPlaintext = on; })),
        make("muc-service", "domain",
             "xmpp: the rooms' service for a room typed without one (default conference.<the "
             "account's domain>).",
             gameText([](Options &o) -> QString & { return o.game.xmpp.mucService; })),
        make("questions-dir", "dir",
             "Directory holding the question files (default: the user's data folder "
             "~/.local/share/Vexa/questions, then the shipped ones).",
             [](Options &o, const QString &v) {
                 // The list is replaced by this single directory, so the default folders are no
                 // longer searched.
                 o.game.questionsDirectories = QStringList{v};
                 return QString();
             }),
        make("seed", "number", "Fixes the random sequence, for reproducible runs.", seed),
        make("pace", "factor", "Multiplies every pause of the game (0.1 plays ten times faster).",
             pace),
        make("jid", "jid", "Fills the Jabber ID box (xmpp: user@domain, optional /resource).",
             text(&Options::jid)),
        make("room", "room", "Fills the Room box (xmpp: room@service, or a name on muc-service).",
             text(&Options::room)),
        make("nick", "nick", "Fills the Nick box.", text(&Options::nick)),
        make("rounds", "number", "Fills \"Max Round:\".", text(&Options::rounds)),
        make("category", "name", "Selects the category (Arts, Food or Internet).",
             text(&Options::category)),
        make("password-file", "file",
             "File whose first line is the password for a hands-free login (else VEXA_PASSWORD).",
             text(&Options::passwordFile)),
        make("auto", "", "Hands-free: log in, join, load --category and start a game of --rounds.",
             flag([](Options &o, bool on) { o.autoPlay = on; })),
        make("headless", "", "Run with no window as a service: hands-free, logs on standard error.",
             flag([](Options &o, bool on) { o.headless = on; })),
        make("reconnect", "",
             "Log in again by itself after a lost link, with a growing delay (default on with "
             "--headless).",
             flag([](Options &o, bool on) { o.reconnect = on; })),
        make("no-reconnect", "", "Stay disconnected after a lost link, even with --headless.",
             flag([](Options &o, bool on) {
                 // Only a true value turns reconnecting off; false leaves whatever reconnect or
                 // the default set.
                 if (on)
                     o.reconnect = false;
             })),
        make("verbose", "", "Headless: log the room's conversation too.",
             flag([](Options &o, bool on) { o.verbose = on; })),
        make("own-categories", "",
             "Every *.txt file in the question folders is a category, not just the shipped "
             "Arts, Food and Internet.",
             flag([](Options &o, bool on) { o.game.ownCategories = on; })),
        make("hints", "",
             "A repeated question shows its answer's shape, then one more letter each time.",
             flag([](Options &o, bool on) { o.game.rules.hints = on; })),
        make("reveal-after", "n",
             "After n postings of a question nobody answers, tell the answer and go on.",
             count([](Options &o) -> int & { return o.game.rules.revealAfter; })),
        make("quiet-stop", "n",
             "After n told answers in a row, end the game (needs --reveal-after).",
             count([](Options &o) -> int & { return o.game.rules.quietStop; })),
        make("lenient-answers", "",
             "Answers match whatever their accents, case, blanks and punctuation.",
             flag([](Options &o, bool on) { o.game.rules.lenientAnswers = on; })),
        make("leaderboard", "file",
             "Keep every finished game in this SQLite file (\"default\": "
             "~/.local/share/Vexa/leaderboard.sqlite); players may then type /top and /score.",
             text(&Options::leaderboard)),
        make("conversation", "", "The window shows the room's conversation from the start.",
             flag([](Options &o, bool on) { o.conversation = on; })),
    };
}
