// The vexa program. With --headless it runs the game master itself, with Qt Core and Network
// only; otherwise it hands over to the window program beside it, which loads the widgets.

#include "Headless.h"
#include "Options.h"
#include "QuestionPaths.h"
#include "leaderboard/Leaderboard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// The window program: beside this one in a build, in libexec once installed.
QString windowProgram()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &path : {here.filePath(QStringLiteral("vexa-window")),
                                here.filePath(QStringLiteral(VEXA_WINDOW_FROM_BIN))}) {
        if (QFileInfo(path).isExecutable())
            return QFileInfo(path).canonicalFilePath();
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vexa"));
    Options options;
    QString error;
    QString text;
    bool exitNow = false;
    if (!options.parse(argumentList(argc, argv), &error, &exitNow, &text)) {
        std::fprintf(stderr, "vexa: %s\n", qPrintable(error));
        return ExitCode::BadSettings;
    }
    if (exitNow) {
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (!options.headless) {
        const QString window = windowProgram();
        if (!window.isEmpty()) {
            const QByteArray path = QFile::encodeName(window);
            ::execv(path.constData(), argv);
        }
        std::fprintf(stderr,
                     "vexa: the window program cannot be started (%s); --headless runs "
                     "without it\n",
                     window.isEmpty() ? "not found" : "exec failed");
        return ExitCode::BadSettings;
    }
    if (options.game.questionsDirectories.isEmpty())
        options.game.questionsDirectories = QuestionPaths::defaults();
    std::unique_ptr<Leaderboard> leaderboard;
    QString problem;
    if (!options.leaderboard.isEmpty()) {
        leaderboard = std::make_unique<Leaderboard>(Leaderboard::pathFor(options.leaderboard));
        if (!leaderboard->isOpen())
            problem = QStringLiteral("The leaderboard %1 cannot be opened: %2")
                          .arg(leaderboard->path(), leaderboard->error());
    }
    return RunHeadless(options, leaderboard.get(), problem);
}
