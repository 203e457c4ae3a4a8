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
}

CGameEngine::~CGameEngine()
{
    if (g_Engine == this)
        g_Engine = nullptr;
    delete m_VideoManager;
    m_VideoManager = nullptr;
    delete m_OS;
    delete m_TimeManager;
}

bool CGameEngine::Init()
{
    InitSinTable();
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
}

void CGameEngine::RunShutdown()
{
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
    if (!m_VideoManager)
        m_VideoManager = new TheoraVideoManager(1);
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
    m_Quit = true;
}

void CGameEngine::RestoreScenes()
{
}
} // namespace QOR
