#pragma once

#include "XmlElement.h"

#include <QByteArrayView>
#include <QList>
#include <QXmlStreamReader>

/// Reads an XML stream as its bytes arrive: the opening of the stream, each whole top-level
/// element below it, and its end. Untrusted input stays bounded: no DTD, no entity of its own, a
/// limit on the bytes an unfinished element may hold, on nesting and on the number of elements.
/// Pure: bytes in, whole pieces out; no socket, no event loop.
class XmlStreamParser
{
public:
    struct Limits {
        qsizetype stanzaBytes = qsizetype(1) << 20;
        int depth = 32; // the stream element counts as 1
        int elementsPerStanza = 4096;
    };

    struct Event {
        enum class Kind { StreamOpened, Stanza, StreamClosed, Error };
        Kind kind;
        XmlElement element; // the stream header (no children), or the stanza
        QString error;      // why the stream cannot be read further
    };

    explicit XmlStreamParser(const Limits &limits);
    XmlStreamParser()
        : XmlStreamParser(Limits{})
    {}

    /// Takes the next bytes and returns what they complete, in order. After an Error event
    /// nothing more is read until restart().
    QList<Event> feed(QByteArrayView bytes);
    /// A new stream begins on the same connection (after STARTTLS or authentication).
    void restart();
    bool isBroken() const { return m_broken; }

private:
    static constexpr qsizetype SliceBytes = 4096; // how finely the byte limit is watched

    bool readTokens(QList<Event> &out); // true when the stream settled: a piece came out
    void startElement(QList<Event> &out);
    bool endElement(QList<Event> &out);
    void fail(const QString &why, QList<Event> &out);

    Limits m_limits;
    QXmlStreamReader m_reader;
    QList<XmlElement> m_open; // the stanza being read and its open descendants
    int m_depth = 0;
    int m_elements = 0;        // elements of the stanza being read
    qsizetype m_unsettled = 0; // bytes fed since a piece last came out
    bool m_broken = false;
};
