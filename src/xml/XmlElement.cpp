/*
 * Looks things up in a parsed XmlElement: attributes by name, and children by name and, when one
 * is given, namespace, with matches deciding which children count.
 */
#include "XmlElement.h"

namespace {

bool matches(const XmlElement &element, QStringView name, QStringView ns)
{
    // A null namespace matches any; an empty but non-null one matches only children without a
    // namespace.
    return element.name == name && (ns.isNull() || element.namespaceUri == ns);
}

} // namespace

QString XmlElement::attribute(QStringView attributeName) const
{
    for (const QXmlStreamAttribute &a : attributes) {
        // Attributes in a namespace are skipped, so a prefixed attribute never answers a plain
        // name.
        if (a.namespaceUri().isEmpty() && a.name() == attributeName)
            return a.value().toString();
    }
    return {};
}

bool XmlElement::hasAttribute(QStringView attributeName) const
{
    for (const QXmlStreamAttribute &a : attributes) {
        if (a.namespaceUri().isEmpty() && a.name() == attributeName)
            return true;
    }
    return false;
}

const XmlElement *XmlElement::child(QStringView childName, QStringView childNamespace) const
{
    for (const XmlElement &c : children) {
        if (matches(c, childName, childNamespace))
            return &c;
    }
    return nullptr;
}

QList<const XmlElement *> XmlElement::childrenNamed(QStringView childName,
                                                    QStringView childNamespace) const
{
    QList<const XmlElement *> found;
    for (const XmlElement &c : children) {
        if (matches(c, childName, childNamespace))
            found.append(&c);
    }
    return found;
}
