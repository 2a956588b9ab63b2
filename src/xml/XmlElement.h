#pragma once

#include <QList>
#include <QString>
#include <QXmlStreamAttributes>

/// One element of a received XML stream: a stanza with its attributes, its own text and its
/// children, names and namespaces as the reader resolved them.
struct XmlElement {
    QString name; // the local name
    QString namespaceUri;
    QXmlStreamAttributes attributes;
    QString text; // the element's own character data, entities decoded
    QList<XmlElement> children;

    /// The value of an attribute without a namespace; empty when absent.
    QString attribute(QStringView attributeName) const;
    bool hasAttribute(QStringView attributeName) const;
    /// The first child of that name (and namespace, when one is given), or nullptr.
    const XmlElement *child(QStringView childName, QStringView childNamespace = {}) const;
    /// Every child of that name (and namespace, when one is given), in order.
    QList<const XmlElement *> childrenNamed(QStringView childName,
                                            QStringView childNamespace = {}) const;
};
