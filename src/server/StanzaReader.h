#pragma once

#include "Stanza.h"

#include <QXmlStreamReader>

/// Reads a client's XML stream as it arrives: reports the stream's opening and each whole
/// top-level element below it.
class StanzaReader
{
public:
    struct Result {
        bool streamOpened = false;
        QList<Stanza> stanzas;
        bool broken = false; // not XML: the connection should end
    };

    /// Takes more bytes and returns what they complete.
    Result feed(const QByteArray &bytes);
    /// Starts afresh, for the stream restart after authentication.
    void reset();

private:
    void startElement(Result &result);
    void endElement(Result &result);

    QXmlStreamReader m_reader;
    int m_depth = 0;
    bool m_inFirstChild = false;
    Stanza m_current;
};
