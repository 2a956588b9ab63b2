// The vexa-window program: the operator's window over the game master. The vexa program starts
// it unless told to run headless.

#include "app/AutoPilot.h"
#include "app/GameMaster.h"
#include "app/Options.h"
#include "app/QuestionPaths.h"
#include "app/Reconnector.h"
#include "leaderboard/Leaderboard.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Vexa"));
    Options options;
    // read before the window system is needed, so --help works without a display
    if (const auto code = options.parseProgram(argc, argv))
        return *code;
    QApplication app(argc, argv);
    if (options.game.questionsDirectories.isEmpty())
        options.game.questionsDirectories = QuestionPaths::defaults();

    GameMaster master(options.game);
    QString problem;
    const auto leaderboard = Leaderboard::fromSetting(options.leaderboard, &problem);
    master.setScoreBook(leaderboard.get(), problem);
    MainWindow window(master, options.autoPlay, options.conversation);
    options.fillPanel(master.panel());
    if (master.categories().contains(options.category))
        master.panel().setText(Panel::Field::SelectedCategory, options.category);
    std::unique_ptr<AutoPilot> pilot; // only a hands-free run presses buttons by itself
    if (options.autoPlay) {
        pilot = std::make_unique<AutoPilot>(master, options.category, options.rounds);
        master.setPasswordSource([&options] { return options.password(); });
        QObject::connect(&master.panel(), &Panel::textChanged,
                         [](Panel::Field field, const QString &notice) {
                             if (field == Panel::Field::Notice)
                                 std::fprintf(stderr, "vexa: %s\n", qPrintable(notice));
                         });
        QTimer::singleShot(0, pilot.get(), &AutoPilot::begin);
    } else {
        master.setPasswordSource([&window] { return window.password(); });
    }
    std::unique_ptr<Reconnector> reconnector;
    if (options.reconnects())
        reconnector = std::make_unique<Reconnector>(master);
    window.show();
    const int code = QApplication::exec();
    master.shutdown();
    return code;
}
