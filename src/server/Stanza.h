#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamAttributes>

/// One element the client sent: its name and attributes, its text, and its first child's.
struct Stanza {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    QString childName;
    QXmlStreamAttributes childAttributes;
    QString childText;

    QString attribute(const char *name) const
    {
        return attributes.value(QLatin1String(name)).toString();
    }
    QString childAttribute(const char *name) const
    {
        return childAttributes.value(QLatin1String(name)).toString();
    }
};
