/*
 * Runs the game master with no window. It connects the log, then either the reconnector or an exit
 * on a lost link, an exit on a refused login, and the stop and reload signals. It then queues the
 * autopilot's Login press and returns the code the event loop ends with.
 */
#include "Headless.h"

#include "AutoPilot.h"
#include "EventLog.h"
#include "GameMaster.h"
#include "Options.h"
#include "Reconnector.h"
#include "SignalWatcher.h"

#include <QCoreApplication>

#include <memory>

using Field = Panel::Field;
using Level = EventLog::Level;

namespace {

// Reads the loaded category again by selecting it and pressing Load, so the result is reported
// through questionsLoaded or loadFailed, just as the first load was.
void reload(GameMaster &master, EventLog &log)
{
    const QString category = master.panel().text(Field::Category);
    if (category.isEmpty()) {
        log.write(Level::Warning, QStringLiteral("no category is loaded: nothing to read again"));
        return;
    }
    master.panel().setText(Field::SelectedCategory, category);
    master.loadClicked();
}

} // namespace

int RunHeadless(const Options &options, ScoreBook *scores, const QString &problem)
{
    GameMaster master(options.game);
    EventLog log(master, options.verbose);
    master.setScoreBook(scores, problem);
    options.fillPanel(master.panel());
    master.setPasswordSource([&options] { return options.password(); });
    QObject::connect(&master, &GameMaster::questionsLoaded, &log, [&] {
        log.write(Level::Info, QStringLiteral("questions of %1 loaded: %2")
                                   .arg(master.panel().text(Field::Category),
                                        QString::number(master.bank().questions().size())));
    });

    std::unique_ptr<Reconnector> reconnector;
    // Only one path is wired: with reconnects, the reconnector logs in again and each delay is
    // logged; without them, a lost link ends the loop with LinkLost.
    if (options.reconnects()) {
        reconnector = std::make_unique<Reconnector>(master);
        QObject::connect(reconnector.get(), &Reconnector::retrying, &log, [&](auto delay) {
            // The delay is counted in milliseconds and shown in seconds with one decimal: 2500
            // becomes "2.5".
            log.write(Level::Info, QStringLiteral("logging in again in %1 s")
                                       .arg(double(delay.count()) / 1000.0, 0, 'f', 1));
        });
    } else {
        QObject::connect(&master.link(), &RoomLink::connectionLost, &log, [&] {
            log.write(Level::Error, QStringLiteral("stopping: the link is lost"));
            QCoreApplication::exit(ExitCode::LinkLost);
        });
    }
    QObject::connect(&master.link(), &RoomLink::loginRefused, &log, [&](const QString &why) {
        log.write(Level::Error,
                  QStringLiteral("stopping: the server refused the login (%1); check the JID "
                                 "and password")
                      .arg(why));
        // Stopping before exit means the room is left and the connection closed, not merely
        // abandoned when the loop ends.
        master.stop();
        QCoreApplication::exit(ExitCode::LoginRefused);
    });

    SignalWatcher signals_;
    QObject::connect(&signals_, &SignalWatcher::stopRequested, &log, [&](int signal) {
        log.write(Level::Info, QStringLiteral("stopping on signal %1").arg(signal));
        master.stop(); // no further line, the room is left, the connection closed
        QCoreApplication::exit(ExitCode::Stopped);
    });
    QObject::connect(&signals_, &SignalWatcher::reloadRequested, &log,
                     [&] { reload(master, log); });

    AutoPilot pilot(master, options.category, options.rounds);
    // The call is queued, so Login is pressed only once exec has started the loop that delivers
    // the replies.
    QMetaObject::invokeMethod(&pilot, &AutoPilot::begin, Qt::QueuedConnection);
    const int code = QCoreApplication::exec();
    // This covers exits that did not stop the master, such as a lost link; after an earlier stop
    // it only aborts the pauses again.
    master.stop();
    return code;
}
