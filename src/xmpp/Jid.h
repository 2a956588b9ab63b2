#pragma once

#include <QString>

/// An XMPP address, "local@domain/resource", each part but the domain optional.
struct Jid {
    QString local;
    QString domain;
    QString resource;

    /// Splits text at the first '@' before the first '/', and at that '/'.
    static Jid parse(const QString &text);

    bool isValid() const { return !domain.isEmpty(); }
    /// "local@domain", or "domain".
    QString bare() const;
    /// The bare address and "/resource" when there is one.
    QString full() const;
    /// The same account or room: local parts and domains compared without case.
    bool sameBare(const Jid &other) const;
};
