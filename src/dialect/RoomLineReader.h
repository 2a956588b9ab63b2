#pragma once

#include "link/RoomLine.h"

#include <QString>

/// Reads the players' line out of a received piece of the dialect by its markers: the sender and
/// room of the first group message, the text of the first message to the game's room, and the
/// command markers anywhere in the piece.
namespace RoomLineReader {

RoomLine read(const QString &chunk, const QString &gameRoom);

/// The sender, room and body of the first group message in chunk, as typed.
QString sender(const QString &chunk);
QString room(const QString &chunk);
QString body(const QString &chunk, const QString &gameRoom);

} // namespace RoomLineReader
