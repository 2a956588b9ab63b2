// What a standard XMPP server sends, read as the client reads it: the bounded stream reader, the
// login's negotiation in every state it reaches, and the room's reading of presence and
// messages.

#include "xml/XmlStreamParser.h"
#include "xmpp/MucRoom.h"
#include "xmpp/StreamNegotiator.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    StreamNegotiator login({Jid::parse(QStringLiteral("user@localhost/quiz")),
                            [] { return QStringLiteral("pencil"); }});
    login.setPlaintextAllowed(data[0] & 1);
    login.streamStarted(data[0] & 2);
    MucRoom room;
    room.enter(Jid::parse(QStringLiteral("trivia@conference.localhost")), QStringLiteral("Vexa"));
    XmlStreamParser parser;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    for (const auto &event : parser.feed(bytes)) {
        if (event.kind != XmlStreamParser::Event::Kind::Stanza)
            continue;
        const StreamNegotiator::Step step = login.handle(event.element);
        if (step.startTls)
            login.streamStarted(true);
        room.presence(event.element);
        room.message(event.element);
    }
    return 0;
}
