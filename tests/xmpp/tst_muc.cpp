#include "ReadStanza.h"
#include "xmpp/MucRoom.h"
#include "xmpp/XmppStanzas.h"

#include <QTest>

using Change = MucRoom::Change;
using Command = RoomLine::Command;

// QTest runs these slots in declaration order, and each slot ending in _data supplies the rows for
// the slot of the same name without that suffix.
class MucTest : public QObject
{
    Q_OBJECT

private slots:
    void roomAnswers_data();
    void roomAnswers();
    void roomMessages_data();
    void roomMessages();
    void roomAddress();
    void stanzasEscapeOutsideText();
};

void MucTest::roomAnswers_data()
{
    QTest::addColumn<QString>("presence");
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("status");
    // In this presence from our own nickname, %1 adds attributes to the presence element, such as
    // type='unavailable'. %2 adds status elements inside the muc#user x, where code 110 marks the
    // presence as the room's reply about ourselves.
    const QString self = "<presence from='quiz@conf.example.org/Vexa'%1><x "
                         "xmlns='http://jabber.org/protocol/muc#user'><item role='participant'/>"
                         "%2</x></presence>";
    // Builds a type='error' presence whose single stanza-error condition element is named by %1,
    // so the refusal rows differ only in that condition name.
    const QString error = "<presence from='quiz@conf.example.org/Vexa' type='error'><error "
                          "type='cancel'><%1 xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/>"
                          "</error></presence>";
    // Code 110 alone means our entry was accepted, which gives Joined with the status text Joined.
    QTest::newRow("self-presence")
        << self.arg("", "<status code='110'/>") << int(Change::Joined) << "Joined";
    // Adding 201 reports that our entry created the room, which is a separate Change, yet the
    // status text stays Joined.
    QTest::newRow("a room our entry made")
        << self.arg("", "<status code='110'/><status code='201'/>") << int(Change::Created)
        << "Joined";
    // Refusal conditions map onto fixed status texts. service-unavailable reads as Room Full.
    // forbidden, not-authorized and registration-required all read as ID Kicked. conflict reads as
    // Nick In Use, and any other condition reads as Not Joined.
    QTest::newRow("room full") << error.arg("service-unavailable") << int(Change::Refused)
                               << "Room Full";
    QTest::newRow("forbidden") << error.arg("forbidden") << int(Change::Refused) << "ID Kicked";
    QTest::newRow("not authorized")
        << error.arg("not-authorized") << int(Change::Refused) << "ID Kicked";
    QTest::newRow("members only") << error.arg("registration-required") << int(Change::Refused)
                                  << "ID Kicked";
    QTest::newRow("nickname taken")
        << error.arg("conflict") << int(Change::Refused) << "Nick In Use";
    QTest::newRow("other refusal")
        << error.arg("item-not-found") << int(Change::Refused) << "Not Joined";
    // A text element sits ahead of the condition, so the condition must be found past the first
    // child of error. The row still yields Nick In Use.
    QTest::newRow("words before the condition")
        << "<presence from='quiz@conf.example.org/Vexa' type='error'><error type='cancel'><text "
           "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'>taken</text><conflict "
           "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></presence>"
        << int(Change::Refused) << "Nick In Use";
    // An unavailable self-presence with 307 or 301 means we were removed from the room, and both
    // codes give Removed with ID Kicked.
    QTest::newRow("kicked") << self.arg(" type='unavailable'",
                                        "<status code='110'/><status code='307'/>")
                            << int(Change::Removed) << "ID Kicked";
    QTest::newRow("banned") << self.arg(" type='unavailable'",
                                        "<status code='110'/><status code='301'/>")
                            << int(Change::Removed) << "ID Kicked";
    // Without 307 or 301, an unavailable self-presence is only the reply to our own leaving.
    // Nothing changes and the status stays empty.
    QTest::newRow("the answer to our own leaving")
        << self.arg(" type='unavailable'", "<status code='110'/>") << int(Change::None) << "";
    // Presence from another nickname in the same room concerns someone else, so it gives None.
    QTest::newRow("another occupant")
        << "<presence from='quiz@conf.example.org/ann'><x "
           "xmlns='http://jabber.org/protocol/muc#user'><item role='participant'/></x></presence>"
        << int(Change::None) << "";
    // The bare address differs from the entered room, so even a 110 from here is not taken as
    // ours.
    QTest::newRow("another room") << "<presence from='other@conf.example.org/Vexa'><x "
                                     "xmlns='http://jabber.org/protocol/muc#user'><status "
                                     "code='110'/></x></presence>"
                                  << int(Change::None) << "";
}

void MucTest::roomAnswers()
{
    QFETCH(QString, presence);
    QFETCH(int, change);
    QFETCH(QString, status);
    MucRoom room;
    // The room is entered with a capital Q while every stanza uses quiz. The self rows can only
    // match if the room address comparison ignores case in the local part.
    room.enter(Jid::parse("Quiz@conf.example.org"), "Vexa");
    const MucRoom::Reply reply = room.presence(ReadStanza(presence));
    // Change is compared as an int because that is the type the rows stored it in.
    QCOMPARE(int(reply.change), change);
    QCOMPARE(reply.status, status);
}

void MucTest::roomMessages_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("isLine");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("commands");
    // %1 fills the sender nickname into the from resource, and %2 supplies the message children.
    // Rows that need another type or sender build their own stanza.
    const QString message =
        "<message type='groupchat' from='quiz@conf.example.org/%1'>%2</message>";
    // A plain body becomes a line with Command::None, and the body is kept exactly as sent.
    QTest::newRow("a player's line") << message.arg("ann", "<body>Paris</body>") << true << "ann"
                                     << "Paris" << int(Command::None);
    // A body that is exactly a known command word sets commands. /join, /j0in, /top and /score
    // each map to their own Command value.
    QTest::newRow("a command") << message.arg("ann", "<body>/join</body>") << true << "ann"
                               << "/join" << int(Command::Join);
    QTest::newRow("j0in") << message.arg("ann", "<body>/j0in</body>") << true << "ann"
                          << "/j0in" << int(Command::J0in);
    QTest::newRow("top") << message.arg("ann", "<body>/top</body>") << true << "ann"
                         << "/top" << int(Command::Top);
    QTest::newRow("score") << message.arg("ann", "<body>/score</body>") << true << "ann"
                           << "/score" << int(Command::Score);
    // A trailing space is enough to make it no command, since matching is exact without trimming.
    // The body also keeps the space.
    QTest::newRow("not exactly a command")
        << message.arg("ann", "<body>/join </body>") << true << "ann"
        << "/join " << int(Command::None);
    // Entities in the from attribute and in the body are decoded, so sender and body hold the
    // plain characters. The bracket and spaces in the nickname pass through unchanged.
    QTest::newRow("escaped and odd nickname")
        << message.arg("[abc x &amp; &lt;co&gt;", "<body>rock &amp; roll</body>") << true
        << "[abc x & <co>"
        << "rock & roll" << int(Command::None);
    // A delay element, in either the urn:xmpp:delay or the jabber:x:delay form, marks room
    // history. History yields no line even when its body is a command.
    QTest::newRow("history") << message.arg("ann", "<body>/join</body><delay "
                                                   "xmlns='urn:xmpp:delay' stamp='2026-01-01T00:"
                                                   "00:00Z'/>")
                             << false << ""
                             << "" << 0;
    QTest::newRow("old history") << message.arg("ann",
                                                "<body>/join</body><x xmlns='jabber:x:delay' "
                                                "stamp='20260101T00:00:00'/>")
                                 << false << ""
                                 << "" << 0;
    // A subject change and a chat state carry no body, and neither yields a line.
    QTest::newRow("subject") << message.arg("ann", "<subject>Trivia</subject>") << false << ""
                             << "" << 0;
    QTest::newRow("chat state") << message.arg("ann",
                                               "<composing xmlns='http://jabber.org/protocol/"
                                               "chatstates'/>")
                                << false << ""
                                << "" << 0;
    // A message from our own nickname is the room echoing what we posted, so it is dropped.
    QTest::newRow("our own echo") << message.arg("Vexa", "<body>[c35 THE GAME</body>") << false
                                  << ""
                                  << "" << 0;
    // From the bare room address there is no occupant, so no line. A groupchat from another room
    // or a type='chat' message is dropped too, though its body is /join.
    QTest::newRow("the room itself")
        << "<message type='groupchat' from='quiz@conf.example.org'><body>hi</body></message>"
        << false << ""
        << "" << 0;
    QTest::newRow("another room")
        << "<message type='groupchat' "
           "from='other@conf.example.org/ann'><body>/join</body></message>"
        << false << ""
        << "" << 0;
    QTest::newRow("a private message")
        << "<message type='chat' from='quiz@conf.example.org/ann'><body>/join</body></message>"
        << false << ""
        << "" << 0;
}

void MucTest::roomMessages()
{
    QFETCH(QString, message);
    QFETCH(bool, isLine);
    QFETCH(QString, sender);
    QFETCH(QString, body);
    QFETCH(int, commands);
    MucRoom room;
    room.enter(Jid::parse("quiz@conf.example.org"), "Vexa");
    // message returns an optional. When it is empty the test stops, which is why the rows without
    // a line carry empty strings and 0.
    const auto line = room.message(ReadStanza(message));
    QCOMPARE(line.has_value(), isLine);
    if (!line)
        return;
    QCOMPARE(line->sender, sender);
    QCOMPARE(line->body, body);
    // room holds the bare address in its lowercase form as entered, with no nickname.
    QCOMPARE(line->room, "quiz@conf.example.org");
    QCOMPARE(int(line->commands), commands);
}

void MucTest::roomAddress()
{
    QCOMPARE(MucRoom::roomFor("trivia", "conference.example.org").bare(),
             "trivia@conference.example.org");
    QCOMPARE(MucRoom::roomFor(" quiz@muc.other.net ", "conference.example.org").bare(),
             "quiz@muc.other.net");
    QCOMPARE(MucRoom::roomFor("quiz@muc.other.net/nick", "x").full(), "quiz@muc.other.net");
}

void MucTest::stanzasEscapeOutsideText()
{
    // The body holds markup-like text, an ampersand and the control character 0x01. After parsing,
    // the text must come back as written, except that 0x01, which XML 1.0 cannot carry, reads as
    // U+FFFD.
    const QString message =
        XmppStanzas::GroupMessage("v_1", "quiz@conf.example.org", "a</body><x/>&\x01 b");
    QCOMPARE(ReadStanza(message).child(u"body")->text, QString("a</body><x/>&\uFFFD b"));
    // An apostrophe and angle brackets in the nickname part must survive, unchanged after parsing,
    // in the to attribute.
    const QString enter = XmppStanzas::RoomEnter("quiz@conf.example.org/it's <me>");
    QCOMPARE(ReadStanza(enter).attribute(u"to"), "quiz@conf.example.org/it's <me>");
}

// Runs the slots without creating a Qt application object, so none of these tests can rely on an
// event loop.
QTEST_APPLESS_MAIN(MucTest)
#include "tst_muc.moc"
