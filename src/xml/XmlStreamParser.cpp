/*
 * Turns the bytes of an XML stream into events. feed hands the bytes to a QXmlStreamReader in
 * slices, and readTokens walks the tokens. startElement and endElement build each stanza under the
 * stream's root, emitting StreamOpened, Stanza and StreamClosed. fail stops everything with an
 * Error event until restart. Limits caps nesting depth, elements per stanza and the bytes of an
 * unfinished stanza.
 */
#include "XmlStreamParser.h"

#include <algorithm>

using Kind = XmlStreamParser::Event::Kind;

XmlStreamParser::XmlStreamParser(const Limits &limits)
    : m_limits(limits)
{
    // Names and namespace URIs are resolved from prefixes, as XmlElement expects.
    m_reader.setNamespaceProcessing(true);
}

// Reader and counters go back to empty, so the next bytes are read as a new stream.
void XmlStreamParser::restart()
{
    m_reader.clear();
    m_open.clear();
    m_depth = 0;
    m_elements = 0;
    m_unsettled = 0;
    m_broken = false;
}

QList<XmlStreamParser::Event> XmlStreamParser::feed(QByteArrayView bytes)
{
    QList<Event> out;
    // fed in slices, so that what one unfinished element holds is known to within a slice
    for (qsizetype at = 0; at < bytes.size() && !m_broken; at += SliceBytes) {
        const QByteArrayView slice = bytes.sliced(at, std::min(SliceBytes, bytes.size() - at));
        m_reader.addData(QByteArray(slice.data(), slice.size()));
        // m_unsettled counts the bytes since the last slice that settled something; once it passes
        // stanzaBytes with nothing settled, the stream fails.
        m_unsettled += slice.size();
        if (readTokens(out))
            m_unsettled = 0;
        else if (!m_broken && m_unsettled > m_limits.stanzaBytes)
            fail(QStringLiteral("an element longer than %1 bytes").arg(m_limits.stanzaBytes), out);
    }
    return out;
}

bool XmlStreamParser::readTokens(QList<Event> &out)
{
    bool settled = false;
    while (!m_broken) {
        switch (m_reader.readNext()) {
        case QXmlStreamReader::StartElement:
            startElement(out);
            // Opening the stream root settles the bytes read so far, just as a finished stanza
            // does.
            settled = settled || m_depth == 1;
            break;
        case QXmlStreamReader::EndElement:
            settled = endElement(out) || settled;
            break;
        case QXmlStreamReader::Characters:
            // Text inside a stanza is appended to the innermost open element, so text split across
            // slices joins up.
            if (m_depth >= 2)
                m_open.last().text += m_reader.text();
            else
                settled = true; // blanks between stanzas, such as keep-alives
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("a document type or entity, which a stream may not carry"), out);
            break;
        case QXmlStreamReader::Invalid:
            // A premature end only means the rest has not arrived; readTokens returns, and the
            // next feed resumes the reader.
            if (m_reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                fail(m_reader.errorString(), out);
            return settled;
        case QXmlStreamReader::EndDocument:
            return settled;
        default:
            break; // the declaration, comments and processing instructions carry nothing
        }
    }
    return settled;
}

void XmlStreamParser::startElement(QList<Event> &out)
{
    if (++m_depth > m_limits.depth) {
        fail(QStringLiteral("elements nested deeper than %1").arg(m_limits.depth), out);
        return;
    }
    XmlElement element;
    element.name = m_reader.name().toString();
    element.namespaceUri = m_reader.namespaceUri().toString();
    element.attributes = m_reader.attributes();
    if (m_depth == 1) {
        out.append({Kind::StreamOpened, element, {}});
        return;
    }
    // The count starts over with each stanza and includes the stanza element itself, so a limit of
    // 3 lets a stanza hold two descendants.
    if (m_depth == 2)
        m_elements = 0;
    if (++m_elements > m_limits.elementsPerStanza) {
        fail(QStringLiteral("more than %1 elements in one stanza").arg(m_limits.elementsPerStanza),
             out);
        return;
    }
    m_open.append(std::move(element));
}

bool XmlStreamParser::endElement(QList<Event> &out)
{
    const int depth = m_depth--;
    if (depth == 1) {
        out.append({Kind::StreamClosed, {}, {}});
        return true;
    }
    XmlElement done = m_open.takeLast();
    if (depth > 2) {
        m_open.last().children.append(std::move(done));
        return false;
    }
    out.append({Kind::Stanza, std::move(done), {}});
    return true;
}

void XmlStreamParser::fail(const QString &why, QList<Event> &out)
{
    m_broken = true;
    // m_broken makes feed and readTokens stop at once, and half-built elements are dropped.
    m_open.clear();
    out.append({Kind::Error, {}, why});
}
