/*
 * Runs a slide show of optional picture files and then passes control to the preloader scene. Init
 * collects the files that exist and shows the first; Update then moves the current picture through
 * fade-in, hold and fade-out, using one timer that restarts at each phase. A click only moves that
 * timer or phase, and the next Update makes the actual change.
 */
#include "splash/CSceneSplash.h"

#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/EngineAccess.h"

#include <algorithm>

namespace game
{
CSceneSplash* g_SplashScene = nullptr;

namespace
{
const char* const kExtensions[] = {".jpg", ".png", ".jpeg"};
const int kPictureNumbers = 5;

enum Phase
{
    PHASE_IN = 0,
    PHASE_HOLD = 1,
    PHASE_OUT = 2,
};
} // namespace

CSceneSplash::CSceneSplash(const std::string& name) : QOR::CBaseScene(name)
{
    g_SplashScene = this;
}

CSceneSplash::~CSceneSplash()
{
    // Cleared only when it still points here, so destroying an older scene does not drop a newer
    // one's registration.
    if (g_SplashScene == this)
        g_SplashScene = nullptr;
}

void CSceneSplash::Init()
{
    CollectSplashImages();
}

void CSceneSplash::CollectSplashImages()
{
    // A second set-up (a restart of the scenes) starts over.
    RemoveAllChilds();
    // The list holds plain pointers to the children just removed, so it must be emptied with them.
    m_Pictures.clear();
    m_Phase = PHASE_IN;
    m_PhaseTime = 0.0f;
    m_Done = false;

    QOR::CGameEngine& engine = *QOR::g_Engine;
    for (int n = 1; n <= kPictureNumbers; ++n)
        for (const char* extension : kExtensions)
        {
            // The extension is the inner loop: if both 1.jpg and 1.png exist, both are shown, the
            // jpg first, before any picture numbered 2.
            const std::string path = "../Branch/" + std::to_string(n) + extension;
            if (!engine.m_FileSystem->IsFileExists(path))
                continue;
            auto* picture = new QOR::CGraphicsObject("splash" + std::to_string(n));
            picture->SetTexture(path);
            picture->SetColor(QOR::Color(0.0f, 255.0f, 255.0f, 255.0f), true);
            picture->SetVisible(false);
            m_Pictures.push_back(picture);
        }

    m_Current = 0;
    for (QOR::CGraphicsObject* picture : m_Pictures)
        AddChild(picture);
    if (m_Pictures.empty())
        HandOver();
    else
        m_Pictures.front()->SetVisible(true);
}

void CSceneSplash::HandOver()
{
    // Set first, so Update and OnMouseUp ignore this scene from here on.
    m_Done = true;
    QOR::CSceneManager& scenes = QOR::g_Engine->m_SceneManager;
    scenes.CloseScene("scene_splash");
    scenes.ShowScene("scene_preloader");
}

void CSceneSplash::SetAlpha(float alpha)
{
    m_Pictures[m_Current]->SetColor(QOR::Color(float(int(alpha)), 255.0f, 255.0f, 255.0f), true);
}

int CSceneSplash::Update()
{
    if (m_Done || m_Current >= m_Pictures.size())
        return QOR::WALK_NOT_HANDLED;
    QOR::CBaseScene::Update();
    const float dt = float(QOR::GetEngineTimeStep());
    switch (m_Phase)
    {
    case PHASE_IN:
        // The clamp returns kFadeTime itself, which makes the exact comparison below reliable.
        // Halfway, 0.3 of 0.6 seconds gives 127.5, cut to alpha 127.
        m_PhaseTime = std::min(m_PhaseTime + dt, kFadeTime);
        SetAlpha(m_PhaseTime / kFadeTime * 255.0f);
        if (m_PhaseTime == kFadeTime)
        {
            m_Phase = PHASE_HOLD;
            m_PhaseTime = 0.0f;
        }
        break;
    case PHASE_HOLD:
        m_PhaseTime += dt;
        if (m_PhaseTime > kHoldTime)
        {
            m_Phase = PHASE_OUT;
            m_PhaseTime = 0.0f;
        }
        break;
    default:
        m_PhaseTime = std::min(m_PhaseTime + dt, kFadeTime);
        SetAlpha((1.0f - m_PhaseTime / kFadeTime) * 255.0f);
        if (m_PhaseTime == kFadeTime)
        {
            ++m_Current;
            m_Phase = PHASE_IN;
            m_PhaseTime = 0.0f;
            if (m_Current >= m_Pictures.size())
                HandOver();
            else
                m_Pictures[m_Current]->SetVisible(true);
        }
        break;
    }
    return QOR::WALK_INACTIVE;
}

int CSceneSplash::OnMouseUp(int button)
{
    const int result = QOR::CBaseScene::OnMouseUp(button);
    if (result != QOR::WALK_NOT_HANDLED || m_Done || m_Current >= m_Pictures.size())
        return result;
    if (m_Phase == PHASE_IN)
    {
        m_Phase = PHASE_HOLD;
        // The hold ends only above kHoldTime, so the next Update with a positive step starts the
        // fade-out.
        m_PhaseTime = kHoldTime;
    }
    else if (m_Phase == PHASE_HOLD)
        m_PhaseTime = kHoldTime;
    else
        m_PhaseTime = kFadeTime;
    return QOR::WALK_NOT_HANDLED;
}
} // namespace game
