/*
 * Turns streamed XML into Stanza records by tracking element depth. Depth 1 is the stream element,
 * depth 2 a stanza and depth 3 a stanza's children, of which only the first is captured.
 */
#include "StanzaReader.h"

void StanzaReader::reset()
{
    m_reader.clear();
    m_depth = 0;
    m_inFirstChild = false;
    m_current = {};
}

StanzaReader::Result StanzaReader::feed(const QByteArray &bytes)
{
    Result result;
    m_reader.addData(bytes);
    while (!m_reader.atEnd()) {
        switch (m_reader.readNext()) {
        case QXmlStreamReader::StartElement:
            startElement(result);
            break;
        case QXmlStreamReader::EndElement:
            endElement(result);
            break;
        case QXmlStreamReader::Characters:
            // Only text directly inside the stanza or inside its first child is kept; text at
            // deeper levels is dropped.
            if (m_depth == 2)
                m_current.text += m_reader.text();
            else if (m_depth == 3 && m_inFirstChild)
                m_current.childText += m_reader.text();
            break;
        default:
            break;
        }
    }
    // Running out of bytes in the middle of an element is only a pause, and reading resumes after
    // the next addData. Any other error marks the stream broken.
    if (m_reader.hasError() && m_reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        result.broken = true;
    return result;
}

void StanzaReader::startElement(Result &result)
{
    ++m_depth;
    if (m_depth == 1) {
        result.streamOpened = true;
    } else if (m_depth == 2) {
        m_current = {};
        m_current.name = m_reader.name().toString();
        m_current.attributes = m_reader.attributes();
    } else if (m_depth == 3 && m_current.childName.isEmpty()) {
        m_inFirstChild = true;
        m_current.childName = m_reader.name().toString();
        m_current.childAttributes = m_reader.attributes();
    }
}

void StanzaReader::endElement(Result &result)
{
    // This is checked before the decrement, so it fires on the stanza's own end tag.
    if (m_depth == 2)
        result.stanzas.append(m_current);
    if (m_depth == 3)
        m_inFirstChild = false;
    --m_depth;
}
