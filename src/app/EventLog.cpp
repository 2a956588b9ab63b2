/*
 * Turns changes of the panel's status, room status and notice into log lines with a UTC timestamp
 * and a level, and, when conversation is on, adds each line of the room reported through said;
 * every text passes through oneLine, so one event never spans two lines of the log.
 */
#include "EventLog.h"

#include "GameMaster.h"

#include <QDateTime>

using Field = Panel::Field;

EventLog::EventLog(GameMaster &master, bool conversation, std::FILE *out, QObject *parent)
    : QObject(parent)
    , m_out(out)
{
    // The level follows the text: a failed login is an error, a room status other than "Joined" or
    // "Not Joined" is a warning, and every notice is a warning.
    connect(&master.panel(), &Panel::textChanged, this, [this](Field field, const QString &text) {
        if (field == Field::Status)
            write(text == u"Login Failed" ? Level::Error : Level::Info,
                  QStringLiteral("status: ") + text);
        else if (field == Field::RoomStatus)
            write(text == u"Joined" || text == u"Not Joined" ? Level::Info : Level::Warning,
                  QStringLiteral("room: ") + text);
        else if (field == Field::Notice)
            write(Level::Warning, text);
    });
    if (!conversation)
        return;
    connect(&master, &GameMaster::said, this, [this](const QString &sender, const QString &text) {
        write(Level::Info, QStringLiteral("<%1> %2").arg(sender, text));
    });
}

QString EventLog::oneLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The backslash is doubled as well, so a text that already holds a backslash followed by n
        // cannot pass for an escaped line break.
        if (c == u'\n')
            out += u"\\n";
        else if (c == u'\r')
            out += u"\\r";
        else if (c == u'\\')
            out += u"\\\\";
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                 c == QChar::ParagraphSeparator)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void EventLog::write(Level level, const QString &text)
{
    // Names is indexed by the level's value, so its order must follow the enum: Info, Warning,
    // Error.
    static constexpr const char *Names[] = {"info", "warning", "error"};
    const QString stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    std::fprintf(m_out, "%s %-7s %s\n", qPrintable(stamp), Names[int(level)],
                 oneLine(text).toUtf8().constData());
    // Each line is flushed at once, so it reaches the file even if the program ends abruptly.
    std::fflush(m_out);
}
