#pragma once
// Test-only: a scene that records every event it is sent, for tests that
// open the game's windows and widgets over it and check what reached their
// owner, and when.
#include "QOR/gui/CWindowObject.h"
#include "QOR/scene/CBaseScene.h"
#include "support/GameHarness.h"

#include <string>
#include <vector>

namespace qortest
{
struct RecordedEvent
{
    int type = 0;
    std::string name;
    std::string sender;
    // The sender's window state when the event arrived; -1 for a non-window.
    int senderState = -1;
};

class ProbeScene : public QOR::CBaseScene
{
public:
    explicit ProbeScene(const std::string& name) : QOR::CBaseScene(name) {}

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override
    {
        RecordedEvent record;
        record.type = event.type;
        record.name = event.name;
        if (sender)
        {
            record.sender = sender->GetName();
            if (auto* window = dynamic_cast<QOR::CWindowObject*>(sender))
                record.senderState = window->GetState();
        }
        events.push_back(record);
    }

    std::vector<RecordedEvent> events;
};

// Registers "scene_probe", shows it over the open scenes and takes one turn.
inline ProbeScene* OpenProbeScene(GameHarness& game)
{
    game.Engine().m_SceneManager.RegisterScene<ProbeScene>("scene_probe");
    game.Engine().m_SceneManager.ShowScene("scene_probe");
    game.Step();
    return dynamic_cast<ProbeScene*>(game.Engine().m_SceneManager.GetScene("scene_probe"));
}
} // namespace qortest
