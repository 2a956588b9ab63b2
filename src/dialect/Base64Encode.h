#pragma once

#include <QByteArray>
#include <QString>

/// Standard Base64 (RFC 4648 alphabet, "=" padding).
QString Base64Encode(const QByteArray &bytes);
