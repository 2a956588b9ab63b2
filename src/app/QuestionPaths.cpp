/*
 * Locates question files. Each category is a .txt file whose base name is the category, searched
 * across an ordered list of folders, and an earlier folder wins.
 */
#include "QuestionPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace QuestionPaths {

QStringList defaults()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QDir program(QCoreApplication::applicationDirPath());
    // This order is the search order: the user's data folder, then the program's own folder, then
    // the share folder relative to it.
    return {
        QDir(data).filePath(QStringLiteral("Vexa/questions")),
        program.path(),
        QDir::cleanPath(program.filePath(QStringLiteral("../share/vexa/questions"))),
    };
}

bool isUsableCategory(const QString &name)
{
    constexpr qsizetype LongestName = 40;
    // Surrounding spaces are refused so that a name always matches how it is shown. For example, "
    // Music" fails this check and its file goes to skipped.
    if (name.isEmpty() || name.size() > LongestName || name.trimmed() != name)
        return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c.isMark() || QStringView(u" -_'&,.()+!").contains(c);
    });
}

QStringList categories(const QStringList &directories, QStringList *skipped)
{
    QStringList found;
    for (const QString &directory : directories) {
        const QStringList files =
            QDir(directory).entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Readable);
        for (const QString &file : files) {
            // Drops the four characters of ".txt", so History.txt gives the category History.
            const QString name = file.chopped(4);
            if (!isUsableCategory(name))
                skipped->append(file);
            else if (!found.contains(name))
                found.append(name);
        }
    }
    found.sort();
    skipped->removeDuplicates();
    return found;
}

QString find(const QStringList &directories, const QString &category)
{
    for (const QString &directory : directories) {
        if (QFileInfo::exists(QDir(directory).filePath(category + QStringLiteral(".txt"))))
            return directory;
    }
    return directories.isEmpty() ? QString() : directories.last();
}

} // namespace QuestionPaths
