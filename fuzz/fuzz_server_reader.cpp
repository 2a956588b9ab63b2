// The local chat server's reader of what clients send: any bytes, cut into any reads, come out
// as the same stream events, and never beyond the limits.

#include "Oracle.h"
#include "ServerConfig.h"
#include "xml/XmlStreamParser.h"

#include <cstdint>

namespace {

using Kind = XmlStreamParser::Event::Kind;

int depthOf(const XmlElement &element)
{
    int deepest = 0;
    for (const XmlElement &child : element.children)
        deepest = std::max(deepest, depthOf(child));
    return deepest + 1;
}

// What the events say, in a form that can be compared.
QStringList summary(const QList<XmlStreamParser::Event> &events)
{
    QStringList out;
    for (const auto &event : events) {
        switch (event.kind) {
        case Kind::StreamOpened:
            out.append(QStringLiteral("open ") + event.element.name);
            break;
        case Kind::Stanza:
            out.append(QStringLiteral("stanza ") + event.element.name + u' ' + event.element.text +
                       u' ' + QString::number(event.element.children.size()));
            break;
        case Kind::StreamClosed:
            out.append(QStringLiteral("close"));
            break;
        case Kind::Error:
            out.append(QStringLiteral("error"));
            break;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const XmlStreamParser::Limits limits = ServerConfig().reader;
    XmlStreamParser whole(limits);
    const QList<XmlStreamParser::Event> events = whole.feed(bytes);
    for (const auto &event : events) {
        if (event.kind == Kind::Stanza && depthOf(event.element) + 1 > limits.depth)
            fail("nesting beyond the limit came through");
    }
    XmlStreamParser cut(limits);
    QList<XmlStreamParser::Event> cutEvents;
    feedInCuts(bytes, 31, qHash(bytes), [&](QByteArrayView read) { cutEvents += cut.feed(read); });
    // Qt's reader may see a fault (bytes that are not UTF-8, say) in one read that it lets pass
    // as replacement characters in many: up to the first fault, both must understand the same
    const QStringList a = summary(events);
    const QStringList b = summary(cutEvents);
    const auto faultOr = [](const QStringList &list) {
        const qsizetype fault = list.indexOf(QStringLiteral("error"));
        return fault < 0 ? list.size() : fault;
    };
    const qsizetype common = std::min(faultOr(a), faultOr(b));
    if (a.mid(0, common) != b.mid(0, common))
        fail("the reads changed what was understood");
    if (faultOr(a) == a.size() && faultOr(b) == b.size() && a != b)
        fail("the reads changed a stream read without fault");
    return 0;
}
