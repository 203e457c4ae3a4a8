#pragma once
#include "QOR/scene/CBaseScene.h"

#include <vector>

namespace QOR
{
class CGraphicsObject;
}

namespace game
{
// The first scene: the optional loose pictures "Branch/1".."5" (JPEG, PNG or
// JPEG again as ".jpeg") beside the data folder, each faded in, held and
// faded out, a click shortening the current one. Then it closes itself and
// shows the loading scene; with no picture it does so while it is set up.
class CSceneSplash : public QOR::CBaseScene
{
public:
    static constexpr float kFadeTime = 0.6f;
    static constexpr float kHoldTime = 2.3f;

    explicit CSceneSplash(const std::string& name);
    ~CSceneSplash() override;

    int OnMouseUp(int button) override;
    int Update() override;
    void Init() override;
    virtual void CollectSplashImages();

    const std::vector<QOR::CGraphicsObject*>& GetPictures() const { return m_Pictures; }
    unsigned GetCurrent() const { return m_Current; }
    int GetPhase() const { return m_Phase; }
    bool IsDone() const { return m_Done; }

private:
    void HandOver();
    void SetAlpha(float alpha);

    std::vector<QOR::CGraphicsObject*> m_Pictures;
    unsigned m_Current = 0;
    float m_PhaseTime = 0.0f;
    int m_Phase = 0;
    bool m_Done = false;
};

extern CSceneSplash* g_SplashScene;
} // namespace game
