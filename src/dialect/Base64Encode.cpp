/*
 * Base64 output is ASCII only, so Latin-1 decoding keeps it unchanged.
 */
#include "Base64Encode.h"

QString Base64Encode(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}
