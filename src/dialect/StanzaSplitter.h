#pragma once

#include <QByteArray>
#include <QList>

/// Cuts a received XML stream into whole pieces, however the bytes were segmented: the XML
/// declaration, stream header and features together as one piece, then one complete top-level
/// element per piece. Pure: bytes in, pieces out; no socket, no event loop.
class StanzaSplitter
{
public:
    static constexpr qsizetype DefaultLimit = qsizetype(1) << 20;

    explicit StanzaSplitter(qsizetype limit = DefaultLimit);

    /// Takes the next bytes of the stream and returns the pieces they complete, in order.
    QList<QByteArray> feed(QByteArrayView bytes);

    /// Forgets everything held, as at the start of a connection.
    void reset();

    /// Bytes held for a piece not yet complete.
    qsizetype pending() const { return m_buffer.size(); }

    /// How often a piece longer than the limit was thrown away, as its bytes were scanned.
    int overflows() const { return m_overflows; }

private:
    enum class State { Text, Open, Bang, Name, Tag, Quote, Comment, CData, Pi, Decl };

    void step(qsizetype at, QList<QByteArray> &out);
    void stepOpen(char c);
    void stepBang(char c);
    void stepTag(qsizetype at, char c, QList<QByteArray> &out);
    void stepPi(char c);
    void tagEnd(qsizetype at, QList<QByteArray> &out);
    void startTagEnd(qsizetype at, QList<QByteArray> &out);
    void endTagEnd(qsizetype at, QList<QByteArray> &out);
    void emitPiece(qsizetype start, qsizetype end, QList<QByteArray> &out);
    qsizetype heldFrom() const;
    void overflow();
    void compact();
    void shiftIndexes(qsizetype by);
    void enter(State state);
    bool isStreamTag() const;

    qsizetype m_limit;
    QByteArray m_buffer;
    qsizetype m_scanned = 0; // bytes of m_buffer already stepped through
    State m_state = State::Text;
    int m_depth = 0; // open elements below the stream element
    qsizetype m_markupStart = -1;
    qsizetype m_pieceStart = -1;    // '<' of the top-level element being gathered
    qsizetype m_declStart = -1;     // '<?xml' that may open a greeting
    qsizetype m_greetingStart = -1; // held until the element after the stream header completes
    bool m_endTag = false;
    bool m_selfClosing = false;
    char m_quote = 0;
    char m_prev1 = 0;
    char m_prev2 = 0;
    bool m_entered = false; // the current byte changed the state
    QByteArray m_name;      // the tag name, or what follows "<!" / "<?"
    int m_overflows = 0;
};
