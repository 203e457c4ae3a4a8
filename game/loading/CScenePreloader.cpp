/*
 * Loads the game's resources while a bar follows the progress. LoaderThreadProc stores its targets
 * in an atomic, the only field of the scene it writes; Update moves the shown value towards the
 * target by the frame time, and ShowProgress puts it in the bar and the label. When the shown
 * value reaches 1.0, Update starts a fade whose callback, OnPreloadDone, changes to the title
 * scene.
 */
#include "loading/CScenePreloader.h"

#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/gui/CSliderObject.h"
#include "QOR/gui/EngineAccess.h"

#include <cmath>

namespace game
{
CScenePreloader* g_PreloaderScene = nullptr;

namespace
{
const char* const kLayout = "xml/screens/preloader/preloader.xml";
const char* const kAtlasImage = "atlases/quiltora_0.png";
const char* const kSoundList = "xml/sounds.xml";
const float kFadeTime = 0.4f;

std::atomic<CScenePreloader::StepHook> g_StepHook{nullptr};

void BeforeStep(int step)
{
    // Read once into a local, so the hook tested is the hook called even if it is replaced in
    // between.
    if (CScenePreloader::StepHook hook = g_StepHook.load())
        hook(step);
}
} // namespace

void CScenePreloader::SetLoaderStepHook(StepHook hook)
{
    g_StepHook.store(hook);
}

CScenePreloader::CScenePreloader(const std::string& name) : QOR::CBaseScene(name)
{
    g_PreloaderScene = this;
}

CScenePreloader::~CScenePreloader()
{
    // The loader writes into this scene until it returns.
    if (m_Loader)
        m_Loader->Join();
    // A newer scene may have taken the pointer over; then it stays as it is.
    if (g_PreloaderScene == this)
        g_PreloaderScene = nullptr;
}

void CScenePreloader::Init()
{
    RemoveAllChilds();
    LoadFromFile(kLayout);
    // Looked up anew on each Init, since the children found earlier have just been removed.
    m_Slider = dynamic_cast<QOR::CSliderObject*>(GetChild("preloader"));
    m_Label = dynamic_cast<QOR::CLabelObject*>(GetChild("percent_label"));
    if (m_Slider)
        m_Slider->SetValue(0.0f);
    if (m_Label)
        m_Label->SetText(L"0%");
    m_ShownProgress = 0.0f;
    // On a second Init the loader and its target are kept, so the bar runs again from 0 towards
    // what is already loaded.
    if (m_Loader)
        return;
    m_TargetProgress.store(0.0f, std::memory_order_release);
    m_Loader = QOR::g_Engine->StartThread(&CScenePreloader::LoaderThreadProc, this);
    if (!m_Loader)
    {
        // Without a thread the same work is done here, at once.
        QOR::LogInfo("Loader thread could not be started");
        LoaderThreadProc(this);
    }
}

int CScenePreloader::LoaderThreadProc(void* data)
{
    auto* scene = static_cast<CScenePreloader*>(data);
    QOR::CGameEngine& engine = *QOR::g_Engine;

    BeforeStep(1);
    // The reference is kept: the atlas stays cached for the whole run.
    engine.m_ResourceManager.GetResource(engine.m_ResourceMap.GetRealPath(kAtlasImage));
    // The bar may now move up to 10% and waits there until the sound list is loaded.
    scene->m_TargetProgress.store(0.1f, std::memory_order_release);

    BeforeStep(2);
    if (QOR::CBasePlayer* player = engine.m_PlayerManager.GetCurrentPlayer())
    {
        // The group volumes are handed over before LoadSounds runs; a stored 80 becomes 0.8.
        engine.m_SoundManager.SetLoadGroupVolume("sounds", player->m_SoundVolume / 100.0f);
        engine.m_SoundManager.SetLoadGroupVolume("music", player->m_MusicVolume / 100.0f);
    }
    engine.m_SoundManager.LoadSounds(kSoundList);

    BeforeStep(3);
    scene->m_TargetProgress.store(1.0f, std::memory_order_release);
    return 1;
}

void CScenePreloader::ShowProgress()
{
    if (m_Slider)
        m_Slider->SetValue(m_ShownProgress);
    if (m_Label)
    {
        // Cut off, not rounded: 0.999 shows as 99, so 100 appears only at the very end.
        const int percent = int(std::trunc(m_ShownProgress * 100.0f));
        m_Label->SetText(
            QOR::ReplaceInWString(m_Label->GetInitialText(), L"%s", std::to_wstring(percent), false));
    }
}

int CScenePreloader::Update()
{
    const float target = m_TargetProgress.load(std::memory_order_acquire);
    if (target > m_ShownProgress)
    {
        m_ShownProgress += float(QOR::GetEngineTimeStep());
        // Capping at the target also makes the comparison with 1.0f below exact.
        if (m_ShownProgress > target)
            m_ShownProgress = target;
        ShowProgress();
    }
    if (m_ShownProgress == 1.0f)
    {
        if (QOR::CBaseObject* overlay = GetChild("overlay"))
        {
            overlay->SetVisible(true);
            QOR::g_Engine->m_TweenManager.AddAlphaTween(overlay, 255.0f, kFadeTime, 0.0f, OnPreloadDone,
                                                        QOR::EASE_LINEAR, this);
        }
        else
            OnPreloadDone(this);
        // 2.0 lies above both targets and is not 1.0, so neither the bar nor the fade starts again
        // until Init resets it.
        m_ShownProgress = 2.0f;
        return QOR::WALK_HIT;
    }
    return QOR::WALK_NOT_HANDLED;
}

void CScenePreloader::OnPreloadDone(void*)
{
    QOR::CSceneManager& scenes = QOR::g_Engine->m_SceneManager;
    scenes.CloseScene("scene_preloader");
    scenes.ShowScene("scene_title");
}
} // namespace game
