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
    if (const auto code = options.parseProgram(argc, argv))
        return *code;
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
    QString problem;
    const auto leaderboard = Leaderboard::fromSetting(options.leaderboard, &problem);
    return RunHeadless(options, leaderboard.get(), problem);
}
