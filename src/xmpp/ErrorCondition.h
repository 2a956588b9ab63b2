#pragma once

#include "xml/XmlElement.h"

/// The condition an error names (a stanza's <error>, a stream error, a SASL failure): the name
/// of its first child other than <text>, or "no reason given" when error is null or names none.
QString ErrorCondition(const XmlElement *error);
