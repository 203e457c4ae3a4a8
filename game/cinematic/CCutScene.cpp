/*
 * Plays a video with music and subtitles described by an XML file, and passes control on when it
 * ends or is skipped. Load builds the children, OnAddedToParent starts the fade-in, OnShowDone
 * starts the video, and Update drives the subtitles from the clip's time. The end of the video, a
 * confirmed skip and a missing clip all lead to Finish, where m_Finished lets the ending happen
 * once. The disabled flag marks the time before Load and after Finish, when the mouse is left to
 * other objects.
 */
#include "cinematic/CCutScene.h"

#include "common/CConfirmWindow.h"

#include "QOR/actions/CActionQueue.h"
#include "QOR/actions/CCallbackAction.h"
#include "QOR/actions/CHideAction.h"
#include "QOR/actions/CShowAction.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CButtonObject.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/gui/XmlNumbers.h"
#include "QOR/resource/CXMLResource.h"
#include "QOR/video/CVideoObject.h"

#include "theora/TheoraVideoClip.h"

#include <algorithm>

namespace game
{
namespace
{
const float kFadeTime = 0.4f;
const char* const kSkipFolder = "images/gui/buttons/game/wide/";
const char* const kSkipFont = "arial_bold_36";
const char* const kSubtitleFont = "arial_bold_28";
// The design area the video covers.
const float kScreenWidth = 1024.0f;
const float kScreenHeight = 768.0f;
const float kSubtitleBandHeight = 88.0f;

// Gives an empty node when the resource is null or not XML. pugixml answers queries on an empty
// node with empty nodes and attributes, so Load can read on without checks.
pugi::xml_node RootOf(QOR::IResource* resource)
{
    if (auto* xml = dynamic_cast<QOR::CXMLResource*>(resource))
        return xml->GetDocument().first_child();
    return pugi::xml_node();
}
} // namespace

CCutScene::CCutScene(const std::string& name) : QOR::CBaseObject(name)
{
    // Until Load enables it, the object takes no mouse events and reports its updates as not
    // handled.
    SetDisabled(true);
}

CCutScene::~CCutScene() = default;

void CCutScene::SetFollowUpAction1(QOR::CBaseAction* action)
{
    // Setting an action again deletes the one held before.
    m_FollowUp1.reset(action);
}

void CCutScene::SetFollowUpAction2(QOR::CBaseAction* action)
{
    m_FollowUp2.reset(action);
}

void CCutScene::Load(const std::string& path)
{
    QOR::CGameEngine& engine = *QOR::g_Engine;
    // Paired with ResumeAll in Finish, so sounds paused here stay silent until the cut-scene
    // finishes.
    engine.m_SoundManager.PauseAll();
    SetDisabled(false);

    QOR::IResource* resource = engine.m_ResourceManager.GetResource(engine.m_ResourceMap.GetRealPath(path));
    pugi::xml_node root = RootOf(resource);
    for (pugi::xml_node node : root.child("subtitles").children("subtitle"))
    {
        Subtitle subtitle;
        subtitle.text = engine.m_StringTable.GetString(node.attribute("id").value());
        subtitle.start = QOR::ReadXmlNumber(node, "start", 0.0f);
        subtitle.end = QOR::ReadXmlNumber(node, "end", 0.0f);
        // The list keeps file order and UpdateSubtitles looks only at its front, so the file has
        // to name the subtitles in order of time.
        m_Subtitles.push_back(subtitle);
    }

    m_Container = new QOR::CContainerObject("Container");
    m_Container->SetSizeF(kScreenWidth, kScreenHeight, 0.0f);
    m_Container->SetVisible(false);
    AddChild(m_Container);
    pugi::xml_node video = root.child("video");
    m_Audio = video.attribute("audio").value();

    m_Video = new QOR::CVideoObject("CutScene");
    m_Video->SetMusic(m_Audio);
    m_Video->Load(video.attribute("video").value(), false, false, false, true);
    // The callback gets a bare pointer to this object; Finish clears it again.
    m_Video->SetEndCallback(this, OnVideoFinished);
    // The video covers the screen whatever size it was made at.
    const QOR::Vector size = m_Video->GetSize();
    if (size.x > 0.0f && size.y > 0.0f)
    {
        // The larger ratio fills both directions and lets the other one overhang. For a 1280 by
        // 720 video the ratios are 0.8 and about 1.067; with 1.067 it becomes about 1365 by 768,
        // wider than the 1024 of the design area.
        const float scale = std::max(kScreenWidth / size.x, kScreenHeight / size.y);
        m_Video->SetScaleF(scale, scale, 1.0f);
    }
    m_Container->AddChild(m_Video);

    MakeSubtitlePanel();

    m_SkipButton = new QOR::CButtonObject("skip");
    m_SkipButton->SetFolderTextures(kSkipFolder);
    m_SkipButton->SetScaleF(0.75f, 0.75f, 1.0f);
    m_SkipButton->SetAnchor(QOR::HS_UR);
    m_SkipButton->SetHotSpot(QOR::HS_UR);
    m_SkipButton->SetCallback(this, OnSkipPressed);
    m_Container->AddChild(m_SkipButton);

    auto* skipLabel = new QOR::CLabelObject("skipLabel");
    skipLabel->SetFont(&engine.m_FontManager.GetFont(kSkipFont),
                       engine.m_StringTable.GetString("common_skip"));
    skipLabel->SetScaleF(0.75f, 0.75f, 1.0f);
    m_SkipButton->AddChild(skipLabel);

    // The XML nodes point into the resource's document, so it is released only after the last
    // attribute has been read; the texts and the audio name are kept as copies.
    if (resource)
        resource->Release();
}

void CCutScene::MakeSubtitlePanel()
{
    // A dark band along the bottom of the video, the text centred on it; both
    // exist before any subtitle can be shown.
    m_SubtitlePanel = new QOR::CGraphicsObject("subtitlePanel");
    m_SubtitlePanel->SetSizeF(kScreenWidth, kSubtitleBandHeight, 0.0f);
    // Counted from the centre, (768 - 88) / 2 - 16 gives 324, which is 16 above the place where
    // the band would touch the bottom edge.
    m_SubtitlePanel->SetPositionF(0.0f, (kScreenHeight - kSubtitleBandHeight) / 2.0f - 16.0f, 0.0f);
    m_SubtitlePanel->SetColor(QOR::Color(150, 0, 0, 0), true);
    m_SubtitlePanel->SetVisible(false);
    m_Container->AddChild(m_SubtitlePanel);

    // Beside the band rather than in it, so that the text keeps its full alpha.
    m_SubtitleLabel = new QOR::CLabelObject("subtitleLabel");
    m_SubtitleLabel->SetMaxWidth(kScreenWidth - 80.0f);
    m_SubtitleLabel->SetFont(&QOR::g_Engine->m_FontManager.GetFont(kSubtitleFont), L"");
    // The label is a sibling of the band, so it takes over the band's position, which must be set
    // by now.
    m_SubtitleLabel->SetPosition(m_SubtitlePanel->GetPosition());
    m_SubtitleLabel->SetVisible(false);
    m_Container->AddChild(m_SubtitleLabel);
}

void CCutScene::OnAddedToParent()
{
    // Without Load there is nothing to fade in, and while a show queue is held a second call must
    // not start another.
    if (!m_Container || m_ShowQueue)
        return;
    m_ShowQueue = new QOR::CActionQueue();
    m_ShowQueue->AddAction(new QOR::CShowAction(m_Container, kFadeTime, kFadeTime));
    // Queued behind the fade, so the video starts only when the container is fully shown.
    m_ShowQueue->AddAction(new QOR::CCallbackAction(this, OnShowDone));
    AddChild(m_ShowQueue);
}

void CCutScene::OnShowDone(void* data)
{
    auto* self = static_cast<CCutScene*>(data);
    // A skip confirmed during the fade-in has already finished the cut-scene.
    if (self->m_Finished)
        return;
    // Finishing here lets the follow-up actions run even when no clip could be opened.
    if (!self->m_Video || !self->m_Video->GetClip())
    {
        self->Finish();
        return;
    }
    self->m_Video->Play();
}

void CCutScene::OnSkipPressed(QOR::CBaseObject* target, QOR::CButtonObject*)
{
    if (auto* self = dynamic_cast<CCutScene*>(target))
        self->AskSkip();
}

void CCutScene::AskSkip()
{
    if (m_Finished)
        return;
    QOR::CGameEngine& engine = *QOR::g_Engine;
    auto* box = new CConfirmWindow("skip");
    box->Init();
    box->SetContent(CConfirmWindow::MODE_QUESTION, engine.m_StringTable.GetString("common_skip_video"),
                    engine.m_StringTable.GetString("common_skip_video_text"));
    box->Show();
    // The box must be a child of the cut-scene, because it sends its answer to its parent, where
    // DispatchEvent receives it.
    AddChild(box);
    if (m_Video && m_Video->GetClip())
        m_Video->GetClip()->pause();
    if (!m_Audio.empty())
        engine.m_SoundManager.Pause(m_Audio);
    // Keeps a second box from being opened while this one waits; the answer "no_confirm" enables
    // the button again.
    if (m_SkipButton)
        m_SkipButton->SetDisabled(true);
}

void CCutScene::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    // The button and the question box are both named "skip", so the name alone does not mark an
    // answer; the event types below do.
    if (!sender || sender->GetName() != "skip" || m_Finished)
        return;
    if (event.type == QOR::EVENT_CONFIRM)
    {
        if (m_Video)
            m_Video->Stop();
        Finish();
    }
    else if (event.type == QOR::EVENT_NAMED && event.name == "no_confirm")
    {
        if (m_Video)
            m_Video->Play();
        if (m_SkipButton)
            m_SkipButton->SetDisabled(false);
    }
}

void CCutScene::OnVideoFinished(void* data)
{
    auto* self = static_cast<CCutScene*>(data);
    // A skip may already have finished the cut-scene, in which case its sounds and actions are no
    // longer touched.
    if (self->m_Finished)
        return;
    // The music may be longer than the video; it ends with it.
    if (!self->m_Audio.empty())
        QOR::g_Engine->m_SoundManager.Stop(self->m_Audio);
    self->Finish();
}

void CCutScene::Finish()
{
    if (m_Finished)
        return;
    // Set before anything else, so a callback that arrives during the steps below finds the
    // cut-scene finished.
    m_Finished = true;
    SetDisabled(true);
    if (m_ShowQueue)
    {
        // A fade-in still running would work against the fade-out on the same container.
        m_ShowQueue->Destroy();
        m_ShowQueue = nullptr;
    }
    if (m_Video)
        m_Video->ClearEndCallback();

    auto* queue = new QOR::CActionQueue();
    if (m_Container)
        queue->AddAction(new QOR::CHideAction(m_Container, kFadeTime, kFadeTime));
    // release gives up ownership, so the cut-scene's destructor does not delete actions that the
    // queue now holds. They stand behind the hide action and wait for the fade.
    queue->AddAction(m_FollowUp1.release());
    queue->AddAction(m_FollowUp2.release());
    if (QOR::CBaseObject* parent = GetParent())
        parent->AddChild(queue);
    else
        AddChild(queue);
    QOR::g_Engine->m_SoundManager.ResumeAll();
}

int CCutScene::Update()
{
    // The flag is lifted only for the base update, so children such as a fade-out keep running
    // after Finish has disabled the object.
    const bool disabled = IsDisabled();
    if (disabled)
        SetDisabled(false);
    const int result = QOR::CBaseObject::Update();
    if (disabled)
        SetDisabled(true);
    if (result > QOR::WALK_INACTIVE)
        return result;
    // Asks for the flag afresh instead of using the saved value, since a child's update may have
    // called Finish just now.
    if (IsDisabled())
        return QOR::WALK_NOT_HANDLED;
    UpdateSubtitles();
    return QOR::WALK_HIT;
}

// Handles one step per frame for the front subtitle. With start 2 and end 5 it appears in the
// first frame at or after 2 and is removed in the first at or after 5. A following one that starts
// at 4 waits until then, and even a late one is shown for at least a frame.
void CCutScene::UpdateSubtitles()
{
    if (m_Subtitles.empty() || !m_Video || !m_Video->GetClip() || !m_SubtitlePanel || !m_SubtitleLabel)
        return;
    const float t = m_Video->GetClip()->getTimePosition();
    Subtitle& first = m_Subtitles.front();
    if (!first.shown && t >= first.start)
    {
        m_SubtitlePanel->SetVisible(true);
        m_SubtitleLabel->SetVisible(true);
        m_SubtitleLabel->SetText(first.text);
        first.shown = true;
    }
    else if (first.shown && t >= first.end)
    {
        m_Subtitles.pop_front();
        m_SubtitlePanel->SetVisible(false);
        m_SubtitleLabel->SetVisible(false);
    }
}

int CCutScene::TakeMouse(int childResult) const
{
    if (childResult != QOR::WALK_NOT_HANDLED && childResult != QOR::WALK_INACTIVE)
        return childResult;
    // The flag is read again after the children have run: if one of them finished the cut-scene
    // during this event, the event is left to the objects below.
    return IsDisabled() ? QOR::WALK_NOT_HANDLED : QOR::WALK_HIT;
}

int CCutScene::OnMouseMove()
{
    if (IsDisabled())
        return QOR::WALK_NOT_HANDLED;
    return TakeMouse(QOR::CBaseObject::OnMouseMove());
}

int CCutScene::OnMouseDown(int button)
{
    if (IsDisabled())
        return QOR::WALK_NOT_HANDLED;
    return TakeMouse(QOR::CBaseObject::OnMouseDown(button));
}

int CCutScene::OnMouseUp(int button)
{
    if (IsDisabled())
        return QOR::WALK_NOT_HANDLED;
    return TakeMouse(QOR::CBaseObject::OnMouseUp(button));
}
} // namespace game
