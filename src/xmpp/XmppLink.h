#pragma once

#include "MucRoom.h"
#include "XmppClient.h"
#include "XmppSettings.h"
#include "link/RoomLink.h"

class Panel;
struct StateVariables;

/// A room of any standard XMPP server (RFC 6120/6121, XEP-0045): the login, the room, the
/// players' lines and the game's, shown in the operator's panel with the dialect's captions.
class XmppLink final : public RoomLink
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(XmppLink)

public:
    XmppLink(Panel &panel, StateVariables &state, const XmppSettings &settings,
             QObject *parent = nullptr);

    void loginClicked() override;
    void joinClicked() override;
    void close() override;
    bool isConnected() const override { return m_client.isReady(); }
    int tenure() const override { return m_tenure; }
    void post(const QString &line) override;
    bool understandsStyleCodes() const override { return false; }
    void setPasswordSource(std::function<QString()> source) override;
    void setHandshakeLimit(std::chrono::milliseconds limit) override;

    XmppClient &client() { return m_client; }

private:
    void onProgress(XmppClient::Stage stage);
    void onReady();
    void onRefused(const QString &reason);
    void onLost(const QString &reason);
    void onStanza(const XmlElement &element);
    void onPresence(const XmlElement &presence);
    void leftRoom();

    Panel &m_panel;
    StateVariables &m_state;
    XmppSettings m_settings;
    XmppClient m_client;
    MucRoom m_room;
    std::function<QString()> m_password;
    int m_tenure = 0;
};
