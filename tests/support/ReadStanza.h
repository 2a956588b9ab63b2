#pragma once

#include "xml/XmlStreamParser.h"

/// One element, read the way the client reads a server's stream.
inline XmlElement ReadStanza(const QString &xml)
{
    XmlStreamParser parser;
    const auto events = parser.feed(
        ("<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>" +
         xml)
            .toUtf8());
    return events.size() > 1 ? events.at(1).element : XmlElement{};
}
