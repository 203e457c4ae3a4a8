/*
 * Owns the engine's services, connects them, and drives start-up, the per-frame step and shutdown.
 * The constructor does the wiring, Init reads the edition and configuration, and Run opens the
 * window, loads content and stays in the message loop until that returns. Init has to come before
 * Run, because Load takes the player folder names from the configuration.
 */
#include "QOR/core/CGameEngine.h"

#include "QOR/core/SinTable.h"

#include "theora/TheoraVideoManager.h"

#include <cstdlib>

namespace QOR
{
CGameEngine* g_Engine = nullptr;

CGameEngine::CGameEngine()
{
    m_OS = new COperatingSystem();
    m_TimeManager = new CTimeManager();
    m_FileSystem = new CFileSystem();
    m_FileSystem->SetRootFolder(m_DisplayMetrics.GetResourceRoot());
    // The file system and the resource manager are both given the address of the one map, which is
    // still empty here and is filled in Init.
    m_FileSystem->SetResourceMap(&m_ResourceMap);
    m_ResourceManager.SetFileSystem(m_FileSystem);
    m_ResourceManager.SetResourceMap(&m_ResourceMap);
    m_Config.SetResourceManager(&m_ResourceManager);
    m_SoundManager.SetResourceManager(&m_ResourceManager);
}

CGameEngine::~CGameEngine()
{
    // Another engine may have been made current since, and its pointer must survive this one's
    // destruction.
    if (g_Engine == this)
        g_Engine = nullptr;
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
    // Compute also writes the design size it used into m_CurrentSize, replacing the value set just
    // above.
    m_DisplayMetrics.Compute(m_WindowedSize, m_CurrentSize);
    m_OS->CreateMainWindow();
    // The clock starts before Load, so the first delta can include loading time; the cap in Update
    // keeps that from becoming a huge step.
    m_TimeManager->Init();
    // The timer is a uint32 count: seeding goes through uint32, never int.
    std::srand(unsigned(uint32_t(m_TimeManager->ReadTimer())));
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
    m_AtlasManager.LoadFolder(m_AtlasFolder, *m_FileSystem, m_ResourceManager);
    m_SoundManager.Init();
    // Made once; a repeated Load keeps the existing manager.
    if (!m_VideoManager)
        m_VideoManager = new TheoraVideoManager(1);
    std::string company, product, publisher;
    m_Config.GetString(company, "company_name");
    m_Config.GetString(product, "product_name");
    m_Config.GetString(publisher, "publisher_name");
    m_PlayerManager.SetFolder(company, product, publisher);
    m_PlayerManager.LoadAll();
    for (int i = 0; i < m_PlayerManager.GetSlotCount(); ++i)
        m_PlayerManager.GetSlot(i)->LoadDescriptions();
}

void CGameEngine::Update()
{
    double dt = m_TimeManager->GetDeltaTime();
    // A stall of 200 ms advances the game by 40 ms only, so m_TotalTime counts game time and can
    // fall behind the real clock.
    if (dt > double(0.04f))
        dt = double(0.04f);
    m_TimeStep = dt;
    m_TotalTime += dt;

    m_DrawAccumulator = float(double(m_DrawAccumulator) + dt);
    // With 10 ms steps the first leaves 0.010 and no draw; the second reaches 0.020, raises the
    // flag and restarts from zero, dropping the surplus 4 ms instead of carrying it over.
    if (m_DrawAccumulator > 0.016f)
    {
        m_DrawFlag = 1.0f;
        m_DrawAccumulator = 0.0f;
    }
    else
        m_DrawFlag = 0.0f;

    m_SoundManager.Update(float(dt));

    if (m_VideoManager)
        m_VideoManager->update(float(dt));
}

void CGameEngine::Render()
{
    if (m_DrawFlag == 0.0f)
        return;
}

void CGameEngine::SetFullscreen(bool on)
{
    m_Fullscreen = on;
    m_CurrentSize = on ? m_FullscreenSize : m_WindowedSize;
    m_OS->SetFullscreen(on);
}

void CGameEngine::Quit()
{
    // The current player is saved at once, not left to RunShutdown.
    m_Quit = true;
    m_PlayerManager.SaveCurrent();
}

void CGameEngine::RestoreScenes()
{
}
} // namespace QOR
