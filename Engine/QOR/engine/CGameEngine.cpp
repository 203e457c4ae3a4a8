/*
 * Creates the engine's services, wires them together and drives the game. Construction connects
 * the services and installs the host record; Init then prepares the sine table, archive and
 * configuration, and Run opens the window and device, loads content and enters the message loop.
 * Each turn, Update advances time and the services and decides whether a frame is due, and Render
 * acts on that decision. Shutdown joins the threads before it closes what they use, and the
 * destructor takes services down in dependency order.
 */
#include "QOR/engine/CGameEngine.h"

#include "QOR/core/Log.h"
#include "QOR/core/SinTable.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CCursorObject.h"
#include "QOR/resource/CTextureResource.h"

#include "theora/TheoraVideoManager.h"

#include <cstdlib>

namespace QOR
{
namespace
{
// A longer turn (a stall, a breakpoint) is played as this long.
constexpr float kMaxTimeStep = 0.04f;
// A frame is drawn once more than this much time has gathered.
constexpr float kDrawInterval = 0.016f;
} // namespace

// The constructor does not set this; whoever creates the engine must publish it.
CGameEngine* g_Engine = nullptr;

Vector GetDesignSize()
{
    return g_Engine ? g_Engine->m_DesignSize : Vector(kDesignWidth, kDesignHeight, 0.0f);
}

// Members are built in the header's declaration order, not the order written here. m_Render comes
// after the texture manager, so the manager's constructor may keep the address but must not use
// the object yet.
CGameEngine::CGameEngine()
    : m_OSOwner(std::make_unique<COperatingSystem>()), m_OS(m_OSOwner.get()),
      m_TimeManagerOwner(std::make_unique<CTimeManager>()), m_TimeManager(m_TimeManagerOwner.get()),
      m_TextureManagerOwner(std::make_unique<CTextureManager>(&m_Render)),
      m_TextureManager(m_TextureManagerOwner.get()), m_FileSystemOwner(std::make_unique<CFileSystem>()),
      m_FileSystem(m_FileSystemOwner.get()), m_StencilClip(&m_Render, m_TextureManager),
      m_CursorOwner(std::make_unique<CCursorObject>("Cursor")), m_Cursor(m_CursorOwner.get())
{
    m_FileSystem->SetRootFolder(m_DisplayMetrics.GetResourceRoot());
    m_FileSystem->SetResourceMap(&m_ResourceMap);
    m_ResourceManager.SetFileSystem(m_FileSystem);
    m_ResourceManager.SetResourceMap(&m_ResourceMap);
    m_Config.SetResourceManager(&m_ResourceManager);
    m_SoundManager.SetResourceManager(&m_ResourceManager);
    m_FontManager.SetResourceManager(&m_ResourceManager);
    m_StringTable.SetResourceManager(&m_ResourceManager);
    m_StringTable.SetFileSystem(m_FileSystem);
    m_ResourceManager.SetTextureManager(m_TextureManager);
    CTextureResource::SetPlaceholderSource(m_TextureManager);
    HandServices();
}

CGameEngine::~CGameEngine()
{
    // Threads of the game read the services below until they return.
    JoinThreads();
    // Scenes and the cursor hold resources of the cache, which goes before them.
    m_SceneManager.DestroyScenes();
    // Scripts are closed while the sounds, timer, actions and random source handed to them still
    // exist.
    m_LuaHost.Shutdown();
    // Streamed sounds decode from the cache's bytes, and the cache goes first.
    m_SoundManager.Shutdown();
    // Both observing pointers are cleared before the owner is reset, so nothing reached during the
    // cursor's destruction finds a dangling pointer through them.
    m_Cursor = nullptr;
    m_Host.cursor = nullptr;
    m_CursorOwner.reset();
    if (g_Engine == this)
        g_Engine = nullptr;
    CTextureResource::SetPlaceholderSource(nullptr);
    m_VideoManager = nullptr;
    m_Host.services.videos = nullptr;
    m_VideoManagerOwner.reset();
    m_OS = nullptr;
    m_OSOwner.reset();
    m_TimeManager = nullptr;
    m_TimeManagerOwner.reset();
    // The members still to go (scenes' root, tweens) may ask the host.
    if (GetEngineHost() == &m_Host)
        SetEngineHost(m_PreviousHost);
    m_FileSystem = nullptr;
    m_FileSystemOwner.reset();
}

// Connects services through addresses of members and lambdas that capture this, so the engine must
// stay at one address; the header deletes copying. The lambdas read their values when called,
// which lets later configuration and window changes take effect.
void CGameEngine::HandServices()
{
    m_DisplayMetrics.SetDesignSize(&m_DesignSize);
    m_DisplayMetrics.SetLocaleSource(
        [this]
        {
            std::string locale;
            m_Config.GetString(locale, "locale");
            return locale;
        });
    m_StringTable.SetLocaleSource([this] { return m_DisplayMetrics.GetLocale(); });
    m_Render.SetSetupSource(
        [this]
        {
            RenderSetup setup;
            setup.windowSize = m_DisplayMetrics.GetWindowSize();
            setup.scale = m_DisplayMetrics.GetScale().x;
            setup.scaledDesignSize = m_DisplayMetrics.GetScaledDesignSize();
            // The destructor clears m_OS while m_Render still exists, hence the null check.
            setup.window = m_OS ? m_OS->m_hWnd : nullptr;
            setup.fullscreen = m_Fullscreen;
            return setup;
        });
    m_Render.SetDeviceHooks(
        [this]
        {
            // Both hooks refresh the layout before notifying the tree, so objects react with
            // up-to-date geometry.
            m_SceneManager.GetRoot()->UpdateLayout();
            m_SceneManager.GetRoot()->OnDeviceLost();
        },
        [this]
        {
            m_SceneManager.GetRoot()->UpdateLayout();
            m_SceneManager.GetRoot()->OnRestore();
        });
    m_SceneManager.SetServices(&m_TweenManager, &m_ActionHelper, &m_ResourceManager);
    m_SceneManager.SetReloadSettings([this] { ReloadSettings(); });
    // A profile's screen mode needs the window, which the start-up opens before Load.
    m_PlayerManager.SetServices(&m_Config, &m_SoundManager,
                                [this](bool on)
                                {
                                    if (m_OS->m_hWnd)
                                        SetFullscreen(on);
                                });

    // The host gets addresses, not copies, so screen objects read the current mouse, time and key
    // values without further updates.
    m_Host.mousePosition = &m_MousePos;
    m_Host.screenSize = &m_CurrentSize;
    m_Host.keyStates = m_KeyStates;
    m_Host.timeStep = &m_TimeStep;
    m_Host.totalTime = &m_TotalTime;
    m_Host.wheelDelta = &m_WheelDelta;
    m_Host.typedText = &m_TypedText;
    m_Host.guiFactory = &m_GuiFactory;
    m_Host.tweens = &m_TweenManager;
    m_Host.scenes = &m_SceneManager;
    m_Host.fonts = &m_FontManager;
    m_Host.strings = &m_StringTable;
    m_Host.cursor = m_Cursor;
    m_Host.metrics = &m_DisplayMetrics;
    m_Host.services.render = &m_Render;
    m_Host.services.textures = m_TextureManager;
    m_Host.services.resources = &m_ResourceManager;
    m_Host.services.resourceMap = &m_ResourceMap;
    m_Host.services.atlases = &m_AtlasManager;
    m_Host.services.sounds = &m_SoundManager;
    m_Host.services.stencil = &m_StencilClip;
    m_Host.services.files = m_FileSystem;
    // The earlier host is kept so that the destructor can put it back.
    m_PreviousHost = SetEngineHost(&m_Host);
    m_LuaHost.SetServices({&m_ActionHelper, &m_SoundManager, &m_Random, m_TimeManager});
    m_SceneManager.SetSceneListener([this](CBaseScene* scene) { m_LuaHost.SetSceneGlobal(scene); });
}

// The configuration must load first: the string table's locale comes from it by way of the display
// metrics. The window must exist too, for the title.
void CGameEngine::ReloadSettings()
{
    m_Config.Load(m_ConfigPath);
    m_StringTable.Load(m_StringsPath);
    m_OS->SetTitle(m_StringTable.GetString("common_window_title"));
}

bool CGameEngine::Init()
{
    // Until this runs the table holds zeros, so every table sine and cosine would be 0.
    InitSinTable();
    // The edition is read before the archive opens, so from loose files only.
    m_ResourceMap.Load(m_EditionFile, m_EditionsFolder, m_ResourceManager);
    m_FileSystem->OpenPack();
    m_Config.Load(m_ConfigPath);
    return true;
}

// The window comes before the device because the render setup reads its handle, and the timer is
// initialised before its count seeds rand. If Direct3D cannot be created, this logs and returns;
// Run still goes on to Load and the loop.
void CGameEngine::RunStartUp()
{
    m_CurrentSize = m_WindowedSize;
    m_DisplayMetrics.Compute(m_WindowedSize, m_CurrentSize);
    m_OS->CreateMainWindow();
    m_TimeManager->Init();
    // The timer is a uint32 count: seeding goes through uint32, never int.
    std::srand(unsigned(uint32_t(m_TimeManager->ReadTimer())));

    if (!m_Render.m_D3D)
        m_Render.m_D3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!m_Render.m_D3D)
    {
        LogInfo("Could not create Direct3D Object");
        return;
    }
    m_Render.ReleaseDevice();
    m_Render.CreateDevice();
}

void CGameEngine::RunShutdown()
{
    // A loader still filling the sound list must finish before the device goes.
    JoinThreads();
    m_SoundManager.Shutdown();
}

// The engine keeps ownership, so callers may use the returned pointer but must not delete it. A
// finished thread stays in the list until the engine is destroyed.
CThread* CGameEngine::StartThread(CThread::Callback callback, void* userData)
{
    CThread* thread = CThread::Start(callback, userData);
    if (thread)
        m_Threads.emplace_back(thread);
    return thread;
}

// The list is not emptied, so a normal shutdown followed by destruction calls Join twice on each
// thread.
void CGameEngine::JoinThreads()
{
    for (const std::unique_ptr<CThread>& thread : m_Threads)
        thread->Join();
}

bool CGameEngine::Run()
{
    RunStartUp();
    Load();
    m_OS->RunMessageLoop();
    RunShutdown();
    return true;
}

// Content is loaded from the bottom up: placeholder texture, fonts, strings and atlases come
// before the scripts and the first scene. The configuration must already be loaded by Init, since
// the profile folder and start scene come from it.
void CGameEngine::Load()
{
    m_TextureManager->CreatePlaceholderTexture();
    m_FontManager.LoadFonts(m_FontsPath);
    m_StringTable.Load(m_StringsPath);
    m_AtlasManager.LoadFolder(m_AtlasFolder, *m_FileSystem, m_ResourceManager);
    m_SoundManager.Init();
    // A repeated Load keeps the existing video manager, and with it the pointer held by the host.
    if (!m_VideoManager)
    {
        m_VideoManagerOwner = std::make_unique<TheoraVideoManager>(1);
        m_VideoManager = m_VideoManagerOwner.get();
        m_Host.services.videos = m_VideoManager;
    }
    m_OS->SetTitle(m_StringTable.GetString("common_window_title"));
    std::string company, product, publisher;
    m_Config.GetString(company, "company_name");
    m_Config.GetString(product, "product_name");
    m_Config.GetString(publisher, "publisher_name");
    m_PlayerManager.SetFolder(company, product, publisher);
    m_PlayerManager.LoadAll();
    // The default profile too: it is current until a player is chosen, and
    // what it earns then needs its texts.
    for (int i = 0; i < m_PlayerManager.GetSlotCount(); ++i)
        m_PlayerManager.GetSlot(i)->LoadDescriptions();
    // Scripts must be ready before ShowScene, because the scene listener passes the scene to the
    // Lua host.
    m_LuaHost.Init();
    m_PlayerManager.GetDefaultPlayer()->LoadDescriptions();
    std::string startScene;
    m_Config.GetString(startScene, "start_scene");
    m_SceneManager.ShowScene(startScene);
}

// One turn of game time. A stall of 0.5 s counts as 0.04 s, so m_TotalTime falls behind the real
// clock rather than letting animations jump.
void CGameEngine::Update()
{
    double dt = m_TimeManager->GetDeltaTime();
    if (dt > double(kMaxTimeStep))
        dt = double(kMaxTimeStep);
    m_TimeStep = dt;
    m_TotalTime += dt;

    m_DrawAccumulator = float(double(m_DrawAccumulator) + dt);
    // With turns of 0.006 s the sum goes 0.006, 0.012, 0.018, so every third turn draws. The
    // excess is dropped, not carried over.
    if (m_DrawAccumulator > kDrawInterval)
    {
        m_DrawFlag = 1.0f;
        m_DrawAccumulator = 0.0f;
    }
    else
        m_DrawFlag = 0.0f;

    m_SoundManager.Update(float(dt));
    if (m_Cursor)
        m_Cursor->UpdateCursorTexture();
    // Tweens and videos advance before the scenes, so scene code sees this turn's values.
    m_TweenManager.Update(float(dt));
    if (m_VideoManager)
        m_VideoManager->update(float(dt));
    m_SceneManager.Update();
}

// Draws only when the latest Update set the flag; game logic can therefore run more often than
// drawing. The order is clip area, screen tree, then cursor, which puts the cursor on top.
void CGameEngine::Render()
{
    if (m_DrawFlag == 0.0f)
        return;
    // With no device or buffers each step below does nothing.
    m_Render.BeginFrame();
    m_StencilClip.Begin();
    Vector window = m_DisplayMetrics.GetWindowSize();
    float clipWidth = window.x;
    float clipHeight = m_DesignSize.y - 2.0f;
    // A window larger than the design in either direction is clipped to its own width and the
    // design height less 2: 1920 x 1080 gives 1920 x 766. Otherwise the full 1024 x 768 is used.
    if (window.x <= kDesignWidth && window.y <= kDesignHeight)
    {
        clipWidth = kDesignWidth;
        clipHeight = kDesignHeight;
    }
    m_StencilClip.AddRect(Transform(), clipWidth, clipHeight);
    m_StencilClip.End();

    m_SceneManager.GetRoot()->Draw();
    if (m_Cursor && m_Cursor->IsVisible())
    {
        m_Cursor->SetPosition(m_MousePos);
        m_Cursor->Draw();
    }

    // Direct3D render states affect the draws issued after them, so this flush has to come before
    // stencil and scissor testing are switched off.
    m_Render.Flush(true);
    m_Render.ForgetCurrentTexture();
    if (m_Render.m_Device)
    {
        m_Render.m_Device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
        m_Render.m_Device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    }
    m_Render.Flush(false);
    m_Render.ForgetCurrentTexture();
    m_Render.EndFrame();
}

void CGameEngine::SetFullscreen(bool on)
{
    // The flag and size change before the window does, so a device setup made during the switch
    // already reads the new mode. The window must exist by then.
    m_Fullscreen = on;
    m_CurrentSize = on ? m_FullscreenSize : m_WindowedSize;
    m_OS->SetFullscreen(on);
}

void CGameEngine::Quit()
{
    m_Quit = true;
    m_PlayerManager.SaveCurrent();
}

void CGameEngine::RestoreScenes()
{
    // Same order as the device restore hook: layout first, then the restore notice.
    m_SceneManager.GetRoot()->UpdateLayout();
    m_SceneManager.GetRoot()->OnRestore();
}
} // namespace QOR
