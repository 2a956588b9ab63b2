/*
 * Splits and rebuilds XMPP addresses; the resource is cut off first, so an '@' inside it never
 * moves the split.
 */
#include "Jid.h"

Jid Jid::parse(const QString &text)
{
    Jid jid;
    QString rest = text;
    // Example: "a@b/c@d" gives resource "c@d", local "a" and domain "b"; "b" alone gives only a
    // domain.
    if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
        jid.resource = rest.mid(slash + 1);
        rest.truncate(slash);
    }
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        jid.local = rest.left(at);
        rest = rest.mid(at + 1);
    }
    jid.domain = rest;
    return jid;
}

QString Jid::bare() const
{
    return local.isEmpty() ? domain : local + u'@' + domain;
}

QString Jid::full() const
{
    return resource.isEmpty() ? bare() : bare() + u'/' + resource;
}

bool Jid::sameBare(const Jid &other) const
{
    return local.compare(other.local, Qt::CaseInsensitive) == 0 &&
           domain.compare(other.domain, Qt::CaseInsensitive) == 0;
}
