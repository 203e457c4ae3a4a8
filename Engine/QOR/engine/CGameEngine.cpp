#include "QOR/engine/CGameEngine.h"

#include "QOR/core/Log.h"
#include "QOR/core/SinTable.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CCursorObject.h"
#include "QOR/resource/CTextureResource.h"
#include "QOR/sound/OpenAL_AudioInterfaceFactory.h"

#include "theora/TheoraVideoManager.h"

#include <cstdlib>

namespace QOR
{
CGameEngine* g_Engine = nullptr;

CGameEngine::CGameEngine()
{
    m_OS = new COperatingSystem();
    m_TimeManager = new CTimeManager();
    m_TextureManagerOwner = std::make_unique<CTextureManager>();
    m_TextureManager = m_TextureManagerOwner.get();
    m_FileSystem = new CFileSystem();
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
    m_Cursor = new CCursorObject("Cursor");
}

CGameEngine::~CGameEngine()
{
    // Scenes and the cursor hold resources of the cache, which goes before them.
    m_SceneManager.DestroyScenes();
    // Streamed sounds decode from the cache's bytes, and the cache goes first.
    m_SoundManager.Shutdown();
    delete m_Cursor;
    m_Cursor = nullptr;
    if (g_Engine == this)
        g_Engine = nullptr;
    CTextureResource::SetPlaceholderSource(nullptr);
    delete m_VideoManager;
    m_VideoManager = nullptr;
    delete m_OS;
    delete m_TimeManager;
    delete m_FileSystem;
}

bool CGameEngine::Init()
{
    InitSinTable();
    // The edition is read before the archive opens, so from loose files only.
    m_ResourceMap.Load(m_EditionFile, m_EditionsFolder, m_ResourceManager);
    m_FileSystem->OpenPack();
    m_Config.Load(m_ConfigPath);
    return true;
}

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
    m_SoundManager.Shutdown();
}

bool CGameEngine::Run()
{
    RunStartUp();
    Load();
    m_OS->RunMessageLoop();
    RunShutdown();
    return true;
}

void CGameEngine::Load()
{
    m_TextureManager->CreatePlaceholderTexture();
    m_FontManager.LoadFonts(m_FontsPath);
    m_StringTable.Load(m_StringsPath);
    m_AtlasManager.LoadFolder(m_AtlasFolder, *m_FileSystem, m_ResourceManager);
    m_SoundManager.Init();
    if (!m_VideoManager)
        m_VideoManager = new TheoraVideoManager(1);
    // Made but never given to the video manager: clips play without their
    // embedded sound. Kept for the process, so nothing leaks.
    static OpenAL_AudioInterfaceFactory audioFactory;
    (void)audioFactory;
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
    m_PlayerManager.GetDefaultPlayer()->LoadDescriptions();
    std::string startScene;
    m_Config.GetString(startScene, "start_scene");
    m_SceneManager.ShowScene(startScene);
}

void CGameEngine::Update()
{
    double dt = m_TimeManager->GetDeltaTime();
    if (dt > double(0.04f))
        dt = double(0.04f);
    m_TimeStep = dt;
    m_TotalTime += dt;

    m_DrawAccumulator = float(double(m_DrawAccumulator) + dt);
    if (m_DrawAccumulator > 0.016f)
    {
        m_DrawFlag = 1.0f;
        m_DrawAccumulator = 0.0f;
    }
    else
        m_DrawFlag = 0.0f;

    m_SoundManager.Update(float(dt));
    if (m_Cursor)
        m_Cursor->UpdateCursorTexture();
    m_TweenManager.Update(float(dt));
    if (m_VideoManager)
        m_VideoManager->update(float(dt));
    m_SceneManager.Update();
}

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
    if (window.x <= 1024.0f && window.y <= 768.0f)
    {
        clipWidth = 1024.0f;
        clipHeight = 768.0f;
    }
    m_StencilClip.AddRect(Transform(), clipWidth, clipHeight);
    m_StencilClip.End();

    m_SceneManager.GetRoot()->Draw();
    if (m_Cursor && m_Cursor->IsVisible())
    {
        m_Cursor->SetPosition(m_MousePos);
        m_Cursor->Draw();
    }

    m_Render.Flush(true);
    m_Render.ForgetCurrentTexture();
    if (m_Render.m_Device)
        m_Render.m_Device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    m_Render.Flush(false);
    m_Render.ForgetCurrentTexture();
    m_Render.EndFrame();
}

void CGameEngine::SetFullscreen(bool on)
{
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
    m_SceneManager.GetRoot()->UpdateLayout();
    m_SceneManager.GetRoot()->OnRestore();
}
} // namespace QOR
