#pragma once

#include <QStringList>

/// Where the question files are: the user's own folder first, then the ones shipped with the
/// program (beside it in a build, under share/vexa/questions once installed).
namespace QuestionPaths {

/// The folders searched when none is named.
QStringList defaults();
/// Every category with a file in directories, sorted; files whose names are no usable category
/// name go to skipped instead.
QStringList categories(const QStringList &directories, QStringList *skipped);
/// Whether name may stand as a category that players read: letters, digits and a few marks of
/// punctuation, no control or format characters, no style code.
bool isUsableCategory(const QString &name);
/// The first of directories that holds category's file; the last one when none does, so that
/// an error names a place the file was looked for.
QString find(const QStringList &directories, const QString &category);

} // namespace QuestionPaths
