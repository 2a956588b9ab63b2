#pragma once

#include "model/Panel.h"

#include <QObject>

class GameMaster;

/// Presses the operator's buttons for a hands-free run: Login, then Join once connected, then
/// Load and Start once the room says "Joined"; each once.
class AutoPilot final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AutoPilot)

public:
    AutoPilot(GameMaster &master, const QString &category, const QString &rounds,
              QObject *parent = nullptr);

    /// Presses Login.
    void begin();

private:
    void onText(Panel::Field field, const QString &text);
    void play();

    GameMaster &m_master;
    QString m_category;
    QString m_rounds;
    bool m_entered = false;
    bool m_played = false;
};
