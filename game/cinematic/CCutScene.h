#pragma once
#include "QOR/gui/CBaseObject.h"

#include <deque>
#include <memory>
#include <string>

namespace QOR
{
class CBaseAction;
class CActionQueue;
class CButtonObject;
class CContainerObject;
class CGraphicsObject;
class CLabelObject;
class CVideoObject;
} // namespace QOR

namespace game
{
// A full-screen video with its music and timed subtitles, and a "skip"
// button that asks first. The opener sets the follow-up actions, calls Load
// and adds the cut-scene to its scene; adding it starts it. When the video
// ends or is skipped it fades out and hands its follow-up actions, after the
// fade, to a queue of its parent: they run once, however it finished.
//
// While it runs it takes every mouse event; once finishing it takes none, so
// the scene below can react during the fade-out. The cut-scene stays in its
// parent afterwards; the follow-up action is expected to leave the scene.
class CCutScene : public QOR::CBaseObject
{
public:
    explicit CCutScene(const std::string& name);
    ~CCutScene() override;

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    int OnMouseMove() override;
    int OnMouseDown(int button) override;
    int OnMouseUp(int button) override;
    int Update() override;
    void OnAddedToParent() override;

    // Owned by the cut-scene until it finishes, then by the queue that runs them.
    void SetFollowUpAction1(QOR::CBaseAction* action);
    void SetFollowUpAction2(QOR::CBaseAction* action);

    // A missing file or video still plays: the cut-scene finishes as soon as
    // it has faded in.
    void Load(const std::string& path);

    bool IsFinished() const { return m_Finished; }
    QOR::CVideoObject* GetVideo() const { return m_Video; }

private:
    struct Subtitle
    {
        std::wstring text;
        float start = 0.0f;
        float end = 0.0f;
        bool shown = false;
    };

    static void OnShowDone(void* cutScene);
    static void OnVideoFinished(void* cutScene);
    static void OnSkipPressed(QOR::CBaseObject* target, QOR::CButtonObject* button);
    void AskSkip();
    void Finish();
    void MakeSubtitlePanel();
    void UpdateSubtitles();
    int TakeMouse(int childResult) const;

    QOR::CContainerObject* m_Container = nullptr;
    QOR::CVideoObject* m_Video = nullptr;
    QOR::CButtonObject* m_SkipButton = nullptr;
    std::unique_ptr<QOR::CBaseAction> m_FollowUp1;
    std::unique_ptr<QOR::CBaseAction> m_FollowUp2;
    QOR::CGraphicsObject* m_SubtitlePanel = nullptr;
    QOR::CLabelObject* m_SubtitleLabel = nullptr;
    std::deque<Subtitle> m_Subtitles;
    std::string m_Audio;
    // The fade-in; dropped when the cut-scene finishes before it ends.
    QOR::CActionQueue* m_ShowQueue = nullptr;
    bool m_Finished = false;
};
} // namespace game
