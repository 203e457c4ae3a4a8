#pragma once
#include "QOR/scene/CBaseScene.h"

#include <atomic>

namespace QOR
{
class CLabelObject;
class CSliderObject;
class CThread;
} // namespace QOR

namespace game
{
// The loading scene: a loader thread reads the main atlas image and the
// sound list (with the player's group volumes) while the main thread moves
// a progress bar at most one bar a second towards what has been loaded. At
// the end it fades to white and shows the title.
//
// Threads: the loader publishes its progress with release order and the
// scene reads it with acquire order; seeing 1.0 means the sound list is
// complete. The thread is the engine's (it waits for it before closing the
// sound device) and the scene waits for it when deleted. One loader per
// scene: a restart of the scenes moves the bar again without a second one.
class CScenePreloader : public QOR::CBaseScene
{
public:
    explicit CScenePreloader(const std::string& name);
    ~CScenePreloader() override;

    int Update() override;
    void Init() override;

    // The thread body; data is the scene.
    static int LoaderThreadProc(void* data);
    static void OnPreloadDone(void* data);

    float GetShownProgress() const { return m_ShownProgress; }
    float GetTargetProgress() const { return m_TargetProgress.load(std::memory_order_acquire); }
    QOR::CThread* GetLoader() const { return m_Loader; }

    // Tests hold the loader back here: called on the loader thread before
    // each of its steps (1 atlas, 2 sound list, 3 publishing the end).
    using StepHook = void (*)(int step);
    static void SetLoaderStepHook(StepHook hook);

private:
    void ShowProgress();

    std::atomic<float> m_TargetProgress{0.0f};
    float m_ShownProgress = 0.0f;
    QOR::CSliderObject* m_Slider = nullptr;
    QOR::CLabelObject* m_Label = nullptr;
    QOR::CThread* m_Loader = nullptr;
};

extern CScenePreloader* g_PreloaderScene;
} // namespace game
