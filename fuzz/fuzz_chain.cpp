// Every received piece's way through the game master: the login, room and game stages, in the
// states where each has most to do: connected, in the room, and with a game running.

#include "app/GameMaster.h"
#include "dialect/DialectLink.h"
#include "dialect/StanzaSplitter.h"

#include <QCoreApplication>

#include <cstdint>

namespace {

using Field = Panel::Field;
using List = Panel::List;

void setUp(GameMaster &master, uint8_t state)
{
    Panel &panel = master.panel();
    panel.setText(Field::Jid, QStringLiteral("gm@vexa.local"));
    panel.setText(Field::Room, QStringLiteral("trivia"));
    panel.setText(Field::Nick, QStringLiteral("Vexa"));
    panel.setText(Field::Answer, state & 8 ? QString() : QStringLiteral("Paris"));
    panel.setText(Field::Round, QStringLiteral("3"));
    StateVariables &vars = master.state();
    vars.loginState = 1;
    vars.roomState = state & 1 ? 1 : 0;
    if (state & 2) {
        panel.setList(List::Participants, {QStringLiteral("ann"), QStringLiteral("bob")});
        panel.setList(List::Scores, {QStringLiteral("0"), QStringLiteral("2")});
    }
    vars.gameRunning = state & 4;
    vars.questionLocked = vars.gameRunning;
    vars.announcePending = !vars.gameRunning;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    GameMaster master({});
    setUp(master, data[0]);
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    // the pieces as the socket hands them on, and the whole input as one piece besides
    StanzaSplitter splitter;
    for (const QByteArray &piece : splitter.feed(bytes))
        master.dialect()->handleChunk(QString::fromUtf8(piece));
    master.dialect()->handleChunk(QString::fromUtf8(bytes));
    return 0;
}
