#include "QuestionPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace QuestionPaths {

QStringList defaults()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QDir program(QCoreApplication::applicationDirPath());
    return {
        QDir(data).filePath(QStringLiteral("Vexa/questions")),
        program.path(),
        QDir::cleanPath(program.filePath(QStringLiteral("../share/vexa/questions"))),
    };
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
