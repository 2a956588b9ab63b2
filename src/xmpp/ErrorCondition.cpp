/*
 * Names an error's condition: its first non-text child's name, else a fixed phrase.
 */
#include "ErrorCondition.h"

QString ErrorCondition(const XmlElement *error)
{
    if (error) {
        for (const XmlElement &child : error->children) {
            if (child.name != u"text")
                return child.name;
        }
    }
    return QStringLiteral("no reason given");
}
