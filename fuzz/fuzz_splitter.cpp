// The dialect's stream splitter. Two oracles: the same bytes give the same pieces however they
// are cut into reads; and where the bytes are well-formed XML, the pieces are exactly the
// top-level elements that Qt's XML reader sees.

#include "Oracle.h"
#include "dialect/StanzaSplitter.h"

#include <QByteArray>
#include <QList>
#include <QXmlStreamReader>

#include <cstdint>

namespace {

QList<QByteArray> whole(QByteArrayView bytes, qsizetype limit)
{
    StanzaSplitter splitter(limit);
    return splitter.feed(bytes);
}

QList<QByteArray> cut(QByteArrayView bytes, qsizetype limit, quint32 seed)
{
    StanzaSplitter splitter(limit);
    QList<QByteArray> pieces;
    feedInCuts(bytes, 17, seed, [&](QByteArrayView read) { pieces += splitter.feed(read); });
    return pieces;
}

// The top-level elements of bytes as Qt reads them, or false when they are not well-formed (or
// hold what the splitter treats apart by design: stream headers).
bool qtElements(const QByteArray &bytes, QList<QByteArray> *elements)
{
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        return false; // offsets below count characters: keep to valid UTF-8
    const QString wrapped = QStringLiteral("<w>") + text + QStringLiteral("</w>");
    QXmlStreamReader reader(wrapped);
    reader.setNamespaceProcessing(false);
    qsizetype elementStart = -1;
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (reader.qualifiedName() == u"stream" || reader.qualifiedName() == u"stream:stream")
                return false;
            // the reader stands at the end of the start tag, which began at the last '<' (no
            // attribute value may hold one)
            if (++depth == 2)
                elementStart = wrapped.lastIndexOf(u'<', reader.characterOffset() - 1);
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth-- == 2) {
                const qsizetype end = reader.characterOffset();
                elements->append(wrapped.mid(elementStart, end - elementStart).toUtf8());
            }
        }
    }
    return !reader.hasError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const quint32 seed = qHash(bytes);
    for (const qsizetype limit : {qsizetype(64), StanzaSplitter::DefaultLimit}) {
        const QList<QByteArray> pieces = whole(bytes, limit);
        if (cut(bytes, limit, seed) != pieces)
            fail("the cuts changed the pieces");
        for (const QByteArray &piece : pieces) {
            if (piece.size() > limit)
                fail("a piece beyond the limit came out");
        }
    }
    QList<QByteArray> elements;
    if (qtElements(bytes, &elements) && whole(bytes, StanzaSplitter::DefaultLimit) != elements)
        fail("the splitter and the XML reader disagree on well-formed input");
    return 0;
}
