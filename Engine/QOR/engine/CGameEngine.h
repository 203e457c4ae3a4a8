#pragma once
#include "QOR/actions/CActionFactory.h"
#include "QOR/actions/CActionHelper.h"
#include "QOR/atlas/CAtlasManager.h"
#include "QOR/atlas/CResourceMap.h"
#include "QOR/config/CConfig.h"
#include "QOR/core/CDisplayMetrics.h"
#include "QOR/core/CRandom.h"
#include "QOR/core/CThread.h"
#include "QOR/core/CTimeManager.h"
#include "QOR/core/DesignSize.h"
#include "QOR/core/Vector.h"
#include "QOR/engine/COperatingSystem.h"
#include "QOR/fs/CFileSystem.h"
#include "QOR/gui/CGuiFactory.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/player/CPlayerManager.h"
#include "QOR/render/CRender.h"
#include "QOR/render/CStencilClip.h"
#include "QOR/render/CTextureManager.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/scene/CSceneManager.h"
#include "QOR/script/CLuaHost.h"
#include "QOR/sound/CSoundManager.h"
#include "QOR/text/CFontManager.h"
#include "QOR/text/CStringTable.h"
#include "QOR/tween/CTweenManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TheoraVideoManager;

namespace QOR
{
class CCursorObject;
}

namespace QOR
{
// The one engine object: owns every service, hands each the others it uses,
// and holds the values many parts read. Made by the game start-up, published
// as g_Engine, and never destroyed in the ordinary run (tests may destroy it;
// the destructor unpublishes it first). While it lives it is the screen
// tree's host (EngineAccess.h). Main thread only.
class CGameEngine
{
public:
    CGameEngine();
    ~CGameEngine();
    CGameEngine(const CGameEngine&) = delete;
    CGameEngine& operator=(const CGameEngine&) = delete;

    // Sine table, edition remap, archive, configuration. Always true.
    bool Init();
    // The whole run: RunStartUp, Load, the message loop, RunShutdown.
    // Returns true once the loop has ended.
    bool Run();
    // Steps 1-4 of the run (metrics, window, timer and seed, device) and the
    // audio shutdown after the loop, apart so that a harness can drive the
    // turns itself.
    void RunStartUp();
    void RunShutdown();
    void Load();
    void Update();
    void Render();
    void SetFullscreen(bool on);
    // Sets the quit flag and saves the current profile.
    void Quit();
    void RestoreScenes();
    // Starts a thread that uses the engine's services, kept by the engine:
    // the sound device is not closed, nor the engine destroyed, before it has
    // returned. Null (and nothing kept) when no thread could be made.
    CThread* StartThread(CThread::Callback callback, void* userData);
    // Waits for every thread started above.
    void JoinThreads();

    std::string m_FontsPath = "xml/fonts.xml";
    std::string m_StringsPath = "xml/strings.xml";
    std::string m_ConfigPath = "xml/config.xml";
    std::string m_AtlasFolder = "atlases";
    std::string m_EditionFile = "edition.xml";
    std::string m_EditionsFolder = "xml/editions";
    Vector m_FullscreenSize{kDesignWidth, kDesignHeight, 0.0f};
    Vector m_WindowedSize{kDesignWidth, kDesignHeight, 0.0f};
    Vector m_DesignSize{kDesignWidth, kDesignHeight, 0.0f};
    Vector m_CurrentSize{kDesignWidth, kDesignHeight, 0.0f};
    bool m_Fullscreen = false;
    bool m_Quit = false;
    bool m_Paused = false;
    std::string m_DefaultFont;
    double m_TimeStep = 0.0;
    double m_TotalTime = 0.0;
    CConfig m_Config;
    CSceneManager m_SceneManager;
    CFontManager m_FontManager;
    CStringTable m_StringTable;
    CPlayerManager m_PlayerManager;
    // Made by Load; its worker is stopped and joined when the engine goes.
    std::unique_ptr<TheoraVideoManager> m_VideoManagerOwner;
    TheoraVideoManager* m_VideoManager = nullptr;
    // Its device is opened by Load and closed by RunShutdown.
    CSoundManager m_SoundManager;
    // Each raw member below observes the owner beside it.
    std::unique_ptr<COperatingSystem> m_OSOwner;
    COperatingSystem* m_OS = nullptr;
    std::unique_ptr<CTimeManager> m_TimeManagerOwner;
    CTimeManager* m_TimeManager = nullptr;
    // Declared before the resource cache so that the cached textures are
    // released while the manager still exists.
    std::unique_ptr<CTextureManager> m_TextureManagerOwner;
    CTextureManager* m_TextureManager = nullptr;
    std::unique_ptr<CFileSystem> m_FileSystemOwner;
    CFileSystem* m_FileSystem = nullptr;
    CRender m_Render;
    CDisplayMetrics m_DisplayMetrics;
    std::wstring m_TypedText;
    Vector m_MousePos;
    // False from the pointer leaving the window to its next move over it.
    bool m_MouseInWindow = true;
    uint8_t m_KeyStates[256] = {};
    float m_WheelDelta = 0.0f;
    CRandom m_Random;
    CTweenManager m_TweenManager;
    CGuiFactory m_GuiFactory;
    CActionHelper m_ActionHelper;
    CActionFactory m_ActionFactory;
    CAtlasManager m_AtlasManager;
    CResourceMap m_ResourceMap;
    CResourceManager m_ResourceManager;
    CStencilClip m_StencilClip;
    // Drawn after the scenes, outside the screen tree.
    std::unique_ptr<CCursorObject> m_CursorOwner;
    CCursorObject* m_Cursor = nullptr;
    float m_DrawAccumulator = 0.0f;
    float m_DrawFlag = 0.0f;
    std::vector<std::unique_ptr<CThread>> m_Threads;
    // Last: scripts' finalizers may use the services while it closes.
    CLuaHost m_LuaHost;

private:
    void HandServices();
    // The settings Shift+R reads again: configuration, strings, window title.
    void ReloadSettings();

    EngineHost m_Host;
    EngineHost* m_PreviousHost = nullptr;
};

extern CGameEngine* g_Engine;

// The engine's design size; 1024 x 768 while no engine exists.
Vector GetDesignSize();
} // namespace QOR

using QOR::g_Engine;
