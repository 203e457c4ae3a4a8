#pragma once
// Plays fixture levels as a player would: the game starts on the level
// scene, the scene is sent "load_level" as the map sends it, and everything
// after that goes through posted mouse input in window pixels.
#include "QOR/gui/CBaseObject.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/CWindowObject.h"
#include "QOR/sound/CSound.h"
#include "quiltoras/CDownPanel.h"
#include "quiltoras/CPatch.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "quiltoras/CTape.h"
#include "support/GameHarness.h"
#include "support/LevelFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qortest
{
class PlayDriver
{
public:
    // Levels of the test's own; settings to change and data files of the
    // test's own ({path, bytes}), both before the start.
    explicit PlayDriver(const std::vector<FixtureLevel>& levels,
                        const std::vector<std::vector<std::string>>& settings = {},
                        const std::vector<std::pair<std::string, std::string>>& files = {})
        : m_Levels(levels)
    {
        InstallFixtureLevels(m_Game, levels);
        for (const auto& [path, bytes] : files)
            m_Game.WriteResource(path, bytes);
        m_Game.SetStartScene("scene_quiltora_game");
        for (const auto& s : settings)
            m_Game.SetConfig(s[0], s[1], s[2]);
        m_Game.Start();
        m_Game.Step();
    }

    GameHarness& Game() { return m_Game; }
    quiltoras::CSceneQuiltoraGame* Scene() { return quiltoras::g_LevelScene; }
    quiltoras::CTape* Tape() { return Scene()->GetTape(); }
    quiltoras::CDownPanel* Panel() { return Scene()->GetDownPanel(); }
    quiltoras::CPatch* Patch(int id) { return Scene()->GetPatch(id); }
    const FixtureLevel& FixtureOf(int number) const
    {
        for (const FixtureLevel& level : m_Levels)
            if (level.number == number)
                return level;
        return m_Levels.front();
    }

    // The map's message, then the loading fade up to the start window.
    void Load(int number)
    {
        int n = number;
        Scene()->DispatchEvent(QOR::Event("load_level", reinterpret_cast<intptr_t>(&n)), nullptr);
        m_Game.StepUntil([&] { return StartWindowShown(); }, 3000, 40);
    }

    // The scene set up again and the level loaded anew, as a restart does.
    void Reload(int number)
    {
        Scene()->Init();
        Load(number);
    }

    bool StartWindowShown() { return WindowShown("StartLevelWindow"); }
    // A window of the level scene, open and done with its opening.
    bool WindowShown(const std::string& name)
    {
        auto* window = dynamic_cast<QOR::CWindowObject*>(m_Game.Find(name));
        return window && window->GetState() == QOR::CWindowObject::STATE_SHOWN;
    }
    // Waits for the window and clicks its button; false when either is missing.
    bool ClickInWindow(const std::string& window, const std::string& button, DWORD waitMs = 3000)
    {
        if (!m_Game.StepUntil([&] { return WindowShown(window); }, waitMs, 40))
            return false;
        Approach(m_Game.CentreOf(m_Game.Find(window + "/" + button)));
        return m_Game.ClickObject(window + "/" + button);
    }
    // A new player, made current (its profile is saved as the game goes).
    int CreatePlayer(const std::wstring& name) { return m_Game.Engine().m_PlayerManager.CreatePlayer(name); }
    // Every patch still to place, from the tape onto its place.
    void PlaceAll()
    {
        for (int guard = 0; guard < 40 && Tape()->GetUsedSlots() > 0; ++guard)
            TakeAndDrop(0, PlaceOnScreen(Tape()->GetSlotPatch(0)));
    }
    // The level's end: every trophy window answered, up to the end window.
    // Returns the number of trophy windows seen.
    int AnswerUpToEndWindow(DWORD maxMs = 20000)
    {
        int trophies = 0;
        for (DWORD waited = 0; waited < maxMs; waited += 40)
        {
            if (WindowShown("EndLevelWindow"))
                return trophies;
            if (WindowShown("TrophyWindow"))
            {
                ++trophies;
                ClickInWindow("TrophyWindow", "ok_button");
                continue;
            }
            m_Game.Step(40);
        }
        return -1;
    }

    // Load, then the start window's OK, up to play.
    void LoadAndPlay(int number)
    {
        Load(number);
        ASSERT_TRUE(StartWindowShown());
        ASSERT_TRUE(m_Game.ClickObject("StartLevelWindow/ok_button"));
        ASSERT_TRUE(
            m_Game.StepUntil([&] { return Scene()->GetState() == quiltoras::SCENE_PLAYING; }, 2000, 40));
    }

    POINT At(const QOR::Vector& design) { return m_Game.ToWindow(design); }
    // Where a patch belongs on screen in the layout as it stands (flat levels).
    QOR::Vector PlaceOnScreen(int id)
    {
        return Scene()->GetWorkspaceOrigin() + Patch(id)->GetPlacePosition();
    }
    POINT SlotPoint(int slot) { return m_Game.CentreOf(Tape()->GetSlotObject(slot)); }

    // A move that leaves a hovered object is taken by it: come over in two.
    void Approach(POINT p)
    {
        m_Game.Host().MouseMove(p.x + 3, p.y + 3);
        m_Game.Step();
    }
    // Presses at from, moves in steps to to and releases there.
    void DragTo(POINT from, POINT to)
    {
        Approach(from);
        m_Game.Drag(from, to, 10);
    }
    // Takes slot's patch and drops it at the design point; returns its id.
    int TakeAndDrop(int slot, const QOR::Vector& to)
    {
        const int id = Tape()->GetSlotPatch(slot);
        DragTo(SlotPoint(slot), At(to));
        Settle();
        return id;
    }
    // Picks a table patch up at its picture's centre and drops it at the design point.
    void MoveTablePatch(int id, const QOR::Vector& to)
    {
        DragTo(m_Game.CentreOf(Patch(id)->GetImage()), At(to));
        Settle();
    }
    // Lets slides and place tweens end.
    void Settle() { m_Game.StepFor(400, 40); }

    int PlayCount(const std::string& sound)
    {
        QOR::CSound* s = m_Game.Engine().m_SoundManager.GetSound(sound);
        return s ? s->GetPlayCount() : -1;
    }

    int CountInState(int state)
    {
        int n = 0;
        for (quiltoras::CPatch* patch : Scene()->GetPatches())
            n += patch->GetState() == state ? 1 : 0;
        return n;
    }

private:
    std::vector<FixtureLevel> m_Levels;
    GameHarness m_Game;
};
} // namespace qortest
