// The time one received piece of 1 MiB costs, for the patterns that trouble a reader made of
// substring searches: every step from the splitter to the game stage must stay linear.

#include "BenchTools.h"
#include "Sections.h"
#include "app/GameMaster.h"
#include "dialect/DialectLink.h"
#include "dialect/StanzaSplitter.h"

#include <cstdio>

namespace {

// 1 MiB, 1048576 bytes: each pattern below is built as one piece of this size.
constexpr qsizetype PieceBytes = qsizetype(1) << 20;

// Appends pattern after head for as long as the whole, tail included, still fits in PieceBytes.
// The result therefore never exceeds 1 MiB. With a 60-byte head, a 1-byte pattern and a 10-byte
// tail, it adds 1048506 copies.
QByteArray filled(const QByteArray &head, const QByteArray &pattern, const QByteArray &tail)
{
    QByteArray piece = head;
    while (piece.size() + pattern.size() + tail.size() <= PieceBytes)
        piece += pattern;
    return piece + tail;
}

struct Pattern {
    const char *name;
    QByteArray bytes;
};

QList<Pattern> patterns()
{
    const QByteArray msg = "<iq type='set'><msg type='groupchat' from='ann' room='trivia'>";
    const QByteArray end = "</msg></iq>";
    return {
        {"'&' in a line", filled(msg, "&", end)},
        {"'&' in a sender",
         filled("<iq><msg type='groupchat' from='", "&", "' room='trivia'>x" + end)},
        {"'&#' in a line", filled(msg, "&#", end)},
        {"'<'", filled({}, "<", {})},
        {"quotes", filled("<iq a=\"", "'\"", "\"/>")},
        {"sender markers", filled("<iq>", "<msg type='groupchat' from='", end)},
        {"room markers", filled(msg, "' room='", end)},
        {"command markers", filled(msg, "'>/join</msg></iq>", {})},
        {"greeting markers", filled({}, "<?xml version=\"1.0\"?><stream:stream ", {})},
        {"comment openers", filled({}, "<!--", "-->")},
        {"CDATA ends", filled(msg, "]]>", end)},
    };
}

} // namespace

void HostilePieces()
{
    GameMaster master({});
    Panel &panel = master.panel();
    panel.setText(Panel::Field::Room, "trivia");
    panel.setText(Panel::Field::Nick, "Vexa");
    // An answer and one participant with a score give the game stage data to compare against when
    // gameRunning is on.
    panel.setText(Panel::Field::Answer, "Paris");
    panel.setList(Panel::List::Participants, {"ann"});
    panel.setList(Panel::List::Scores, {"0"});
    for (const Pattern &pattern : patterns()) {
        // A fresh splitter for each pattern, so nothing left over from the previous pattern is fed
        // along with this one.
        StanzaSplitter splitter(PieceBytes + 1);
        // Only the feed is timed; the pieces it returns are thrown away.
        const double split = MillisecondsOf([&] { splitter.feed(pattern.bytes); });
        // The whole pattern goes to the handler as a single chunk, not as the splitter's pieces.
        const QString chunk = QString::fromUtf8(pattern.bytes);
        double handled = 0;
        // Each chunk is handled once with the game stopped and once with it running, and the
        // slower of the two is reported.
        for (const bool running : {false, true}) {
            master.state().gameRunning = running;
            handled =
                std::max(handled, MillisecondsOf([&] { master.dialect()->handleChunk(chunk); }));
        }
        std::printf("hostile: 1 MiB of %-18s split in %6.2f ms, handled in %6.2f ms\n",
                    pattern.name, split, handled);
    }
}
