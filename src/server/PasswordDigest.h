#pragma once

#include <QByteArray>
#include <QString>

/// Salted PBKDF2-SHA256 digests of account passwords, "pbkdf2-sha256$iterations$salt$key" with
/// salt and key in hex, so that no password is kept in the clear.
namespace PasswordDigest {

/// The digest of password; a fresh salt is drawn unless one is given.
QString make(const QString &password, const QByteArray &salt = {});
/// True when password matches digest. Takes as long whether or not it matches.
bool check(const QString &password, const QString &digest);
/// A digest that no password is known to match, checked in place of an unknown account's so
/// that refusing one costs the same work as refusing a known one.
const QString &decoy();

} // namespace PasswordDigest
