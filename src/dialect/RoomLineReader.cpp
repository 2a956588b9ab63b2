/*
 * Parses one received chunk into a RoomLine. It cuts the text between fixed wire markers and
 * decodes its character data, and it sets a command flag for each marker found anywhere in the
 * chunk.
 */
#include "RoomLineReader.h"

#include "WireMessages.h"
#include "text/Substring.h"
#include "text/XmlText.h"

namespace RoomLineReader {

QString sender(const QString &chunk)
{
    return DecodeCharacterData(Between(Wire::SenderStart, Wire::RoomAttribute, chunk));
}

QString room(const QString &chunk)
{
    return DecodeCharacterData(Between(Wire::RoomAttribute, Wire::RoomEnd, chunk));
}

QString body(const QString &chunk, const QString &gameRoom)
{
    // The body's start marker is built from gameRoom.
    return DecodeCharacterData(Between(Wire::BodyStart(gameRoom), Wire::BodyEnd, chunk));
}

RoomLine read(const QString &chunk, const QString &gameRoom)
{
    using Command = RoomLine::Command;
    RoomLine line;
    line.sender = sender(chunk);
    line.room = room(chunk);
    line.body = body(chunk, gameRoom);
    const std::pair<const char16_t *, Command> markers[] = {
        {Wire::RestartCommand, Command::Restart}, {Wire::JoinCommand, Command::Join},
        {Wire::J0inCommand, Command::J0in},       {Wire::LeaveCommand, Command::Leave},
        {Wire::TopCommand, Command::Top},         {Wire::ScoreCommand, Command::Score},
    };
    // A chunk may carry several markers. Each one found adds its flag, so the commands combine
    // rather than one of them winning.
    for (const auto &[marker, command] : markers) {
        if (Contains(marker, chunk))
            line.commands |= command;
    }
    return line;
}

} // namespace RoomLineReader
