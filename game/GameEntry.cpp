/*
 * Claims a named mutex, then builds, configures and runs the engine, so that a second copy of the
 * program stops before it creates an engine. Control passes from GameEntry through InitGame to
 * PrepareGame, and Run starts once the scenes and GUI types are registered. The engine is shared
 * through QOR::g_Engine, which is set before PrepareGame runs.
 */
#include "GameEntry.h"

#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CCursorObject.h"
#include "loading/CScenePreloader.h"
#include "map/CMapLevelMarker.h"
#include "map/CMapMoveArrow.h"
#include "map/CSceneMap.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "splash/CSceneSplash.h"
#include "title/CSceneTitle.h"
#include "win32/Windows.h"

#include <cstdlib>

namespace game
{
namespace
{
const wchar_t* const kMutexName = L"QOR_VALDERANS_PRESENT_GAME";
} // namespace

void PrepareGame(QOR::CGameEngine& engine)
{
    engine.m_FullscreenSize = QOR::Vector(1366.0f, 768.0f);
    engine.m_WindowedSize = QOR::Vector(1024.0f, 768.0f);
    engine.m_FontsPath = "xml/fonts.xml";
    engine.m_StringsPath = "xml/strings.xml";
    engine.m_ConfigPath = "xml/config.xml";
    engine.m_AtlasFolder = "atlases";
    engine.m_EditionFile = "edition.xml";
    engine.m_EditionsFolder = "xml/editions";
    engine.m_DefaultFont = "arial_bold_36";

    // Init takes no arguments, so the settings it works from have to be in the engine's fields by
    // now.
    engine.Init();
    engine.m_Cursor->SetCursorImage("normal", "images/cursor.png");
    engine.m_PlayerManager.CreatePlayerSlots<quiltoras::CQuiltorasPlayer>(8);

    // A name keeps its first creator.
    QOR::CSceneManager& scenes = engine.m_SceneManager;
    scenes.RegisterScene<CSceneSplash>("scene_splash");
    scenes.RegisterScene<CScenePreloader>("scene_preloader");
    scenes.RegisterScene<quiltoras::CSceneQuiltoraGame>("scene_quiltora_game");
    scenes.RegisterScene<CSceneTitle>("scene_title");
    scenes.RegisterScene<CSceneMap>("scene_map");
    engine.m_GuiFactory.RegisterType<CMapLevelMarker>("map_level_marker");
    engine.m_GuiFactory.RegisterType<CMapMoveArrow>("map_move_arrow");
}

void InitGame()
{
    QOR::g_Engine = new QOR::CGameEngine();
    PrepareGame(*QOR::g_Engine);
    QOR::g_Engine->Run();
}

int GameEntry()
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kMutexName);
    // CreateMutexW also returns a valid handle when the name already exists; only the last error
    // tells the two cases apart, and another API call in between could overwrite it.
    if (GetLastError() == ERROR_ALREADY_EXISTS)
    {
        // When the first instance has no window yet, nothing comes forward.
        if (HWND other = FindWindowW(QOR::COperatingSystem::kClassName, nullptr))
            SetForegroundWindow(other);
        return 0;
    }
    // The mutex handle stays open for the whole run, which keeps the name taken until the frame
    // loop has ended.
    InitGame();
    CloseHandle(mutex);
    std::exit(1);
}
} // namespace game
