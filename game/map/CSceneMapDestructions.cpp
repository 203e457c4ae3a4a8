// The scenery clearings of the map scene: loading them, applying the ones
// already played, and playing the new ones in level order.
#include "QOR/actions/CActionQueue.h"
#include "QOR/actions/CAlphaToAction.h"
#include "QOR/actions/CCallbackAction.h"
#include "QOR/actions/CSleepAction.h"
#include "QOR/actions/CVectorAction.h"
#include "QOR/core/Log.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/XmlNumbers.h"
#include "QOR/resource/CXMLResource.h"
#include "QOR/video/CVideoObject.h"
#include "common/CConfirmWindow.h"
#include "map/CMapMoveArrow.h"
#include "map/CSceneMap.h"

#include <algorithm>
#include <cstdlib>

namespace game
{
namespace
{
const char* const kDestructionsPath = "xml/screens/map/map_destroy_config.xml";
const char* const kVideosPath = "xml/screens/map/map_video_config.xml";
const char* const kHideSound = "map_destruction_hide";
const char* const kSkySound = "map_sky_cleared";
const float kFadeTime = 1.5f;
const float kMoveTime = 1.0f;

// The XML document of a data file through the cache, released when it goes.
class XmlFile
{
public:
    explicit XmlFile(const char* path)
    {
        m_Resource = g_Engine->m_ResourceManager.GetResource(g_Engine->m_ResourceMap.GetRealPath(path));
        m_Xml = dynamic_cast<QOR::CXMLResource*>(m_Resource);
    }
    ~XmlFile()
    {
        if (m_Resource)
            m_Resource->Release();
    }
    // A copy would release the same resource a second time.
    XmlFile(const XmlFile&) = delete;
    XmlFile& operator=(const XmlFile&) = delete;

    // A missing or non-XML file gives an empty node, so loops over its children do not run. Nodes
    // point into the document and must not be used once the XmlFile is gone.
    pugi::xml_node Root() const { return m_Xml ? m_Xml->GetDocument().first_child() : pugi::xml_node(); }

private:
    QOR::IResource* m_Resource = nullptr;
    QOR::CXMLResource* m_Xml = nullptr;
};

std::vector<std::string> ObjectNames(pugi::xml_node list)
{
    std::vector<std::string> names;
    for (pugi::xml_node object = list.child("object"); object; object = object.next_sibling("object"))
        names.push_back(object.attribute("name").value());
    return names;
}
} // namespace

void CSceneMap::LoadDestructions()
{
    XmlFile file(kDestructionsPath);
    for (pugi::xml_node object = file.Root().child("object"); object; object = object.next_sibling("object"))
    {
        MapDestruction entry;
        entry.level = int(std::strtol(object.attribute("level").value(), nullptr, 10));
        entry.x = QOR::ReadXmlNumber(object, "x", 0.0f);
        pugi::xml_node video = object.child("video");
        entry.video = video.attribute("name").value();
        entry.sound = video.attribute("sound").value();
        entry.hide = ObjectNames(object.child("hide"));
        entry.show = ObjectNames(object.child("show"));
        entry.sky = ObjectNames(object.child("sky"));
        // Without a video the sound is chosen here: an entry that hides objects gets the hide
        // sound, one with only show or sky objects the sky sound.
        if (entry.video.empty())
            entry.sound = entry.hide.empty() ? kSkySound : kHideSound;
        // Only reports. The entry is kept, and later steps skip the names they cannot find.
        for (const std::vector<std::string>* names : {&entry.hide, &entry.show, &entry.sky})
            for (const std::string& name : *names)
                if (!m_Strip || !m_Strip->GetChild(name))
                    QOR::LogInfo("Map clearing names no strip object! %s", name.c_str());
        m_Destructions.push_back(entry);
    }
    // Objects that a clearing reveals start transparent. This has to precede StartDestructions,
    // which raises those of finished clearings to 255.
    for (const MapDestruction& entry : m_Destructions)
        for (const std::string& name : entry.show)
            SetStripChildAlpha(name, 0);
}

// If two entries share a level, the first one wins. The pointer refers into m_Destructions and
// holds only while that list is unchanged.
const MapDestruction* CSceneMap::FindDestruction(int level) const
{
    for (const MapDestruction& entry : m_Destructions)
        if (entry.level == level)
            return &entry;
    return nullptr;
}

void CSceneMap::SetStripChildAlpha(const std::string& name, int alpha)
{
    if (QOR::CBaseObject* object = m_Strip ? m_Strip->GetChild(name) : nullptr)
        object->SetColor(QOR::Color(uint8_t(alpha), 255, 255, 255));
}

// Splits the profile's marks into clearings already played, which are applied at once, and
// clearings to play now. With level 5 the first open one, marks 1 to 4 count; mark 5 counts only
// when all levels are complete.
void CSceneMap::StartDestructions()
{
    const int current = m_FirstOpenLevel;
    MapProgress progress = MapProgress::Current(m_LevelsCount);
    std::map<int, bool>* marks = progress.GetDestructions();
    // emplace adds a mark only where there is none, so a clearing recorded as played keeps its
    // mark.
    if (marks)
    {
        // Clearings that came with the data after the profile was made are
        // still to play for it.
        for (const MapDestruction& entry : m_Destructions)
            marks->emplace(entry.level, false);
        // Without a clearing of its own the last level still ends the game
        // with the final message, once.
        if (m_AllLevelsComplete && m_LevelsCount > 0)
            marks->emplace(m_LevelsCount, false);

        for (const auto& [level, done] : *marks)
        {
            if (level > current || (level == current && !m_AllLevelsComplete))
                continue;
            // The last level passes without a clearing: while its mark is unset, it still leads
            // through FinishDestruction to ShowControls, which opens the final message.
            if (!FindDestruction(level) && level != m_LevelsCount)
            {
                QOR::LogInfo("Map has no clearing for a level of the profile! %d", level);
                continue;
            }
            if (done)
                ApplyFinishedDestruction(level);
            else
                m_PendingDestructions.push_back(level);
        }
    }
    // With nothing to play, the controls stay as Init left them and ShowControls is not reached,
    // so the final message does not open either.
    if (m_PendingDestructions.empty())
    {
        JumpToLevel(current);
        return;
    }
    // Sets m_Busy, which holds input back until ShowControls.
    HideControls();
    SortPendingDestructions();
    // The first clearing is jumped to, since the dark cover is still opaque; later ones are
    // scrolled to.
    PlayNextDestruction(false);
}

// Sets the end state without playing anything. The marks are walked in rising level order, so
// where two finished clearings name the same object, the higher level decides.
void CSceneMap::ApplyFinishedDestruction(int level)
{
    const MapDestruction* entry = FindDestruction(level);
    if (!entry)
        return;
    for (const std::string& name : entry->hide)
        SetStripChildAlpha(name, 0);
    for (const std::string& name : entry->show)
        SetStripChildAlpha(name, 255);
    for (const std::string& name : entry->sky)
        SetStripChildAlpha(name, 0);
}

void CSceneMap::SortPendingDestructions()
{
    std::sort(m_PendingDestructions.begin(), m_PendingDestructions.end());
}

void CSceneMap::HideControls()
{
    m_Busy = true;
    if (m_Labels)
        m_Labels->SetVisible(false);
    if (m_Buttons)
        m_Buttons->SetVisible(false);
    // Hidden by alpha, because visibility is set elsewhere: by culling for the path and by
    // UpdateEdgeScrolling for the arrows. ShowControls fades all three back in.
    QOR::CBaseObject* controls[] = {m_Path, m_LeftArrow, m_RightArrow};
    for (QOR::CBaseObject* control : controls)
        if (control)
            control->SetColor(QOR::Color(0, 255, 255, 255));
}

// The list must not be empty; both callers test it. The level is taken out before it is played,
// because a level without a clearing finishes at once and can lead straight back here.
void CSceneMap::PlayNextDestruction(bool moveFirst)
{
    const int level = m_PendingDestructions.front();
    m_PendingDestructions.erase(m_PendingDestructions.begin());
    PlayDestruction(level, moveFirst);
}

// Puts the whole clearing into one action queue: a pause, a scroll if asked for, the video or
// sound, the changes of alpha, a wait and the closing callback. That callback starts the next
// clearing, so they play one after another.
void CSceneMap::PlayDestruction(int level, bool moveFirst)
{
    const MapDestruction* entry = FindDestruction(level);
    m_PlayingDestruction = level;
    if (!entry)
    {
        // Only the last level comes here without a clearing: nothing to show.
        FinishDestruction(level);
        return;
    }

    auto* queue = new QOR::CActionQueue("destruction");
    // As long as the fade of the dark cover started by Init, so the first clearing does not begin
    // behind it.
    queue->AddAction(new QOR::CSleepAction(m_DarkTime));
    if (moveFirst && m_Strip)
    {
        // Keeps Update culling while the strip is moved; OnDestructionMoveDone ends it.
        m_AutoMove = true;
        QOR::Vector target(entry->x, m_Strip->GetPosition().y, 0.0f);
        queue->AddAction(new QOR::CMoveToAction(m_Strip, kMoveTime, target, -1.0f));
        queue->AddAction(new QOR::CCallbackAction(this, &CSceneMap::OnDestructionMoveDone));
    }
    else
    {
        SetStripX(entry->x);
        UpdateStripVisibility();
    }

    // Without a video the objects fade for 1.5 s. With one, fade becomes 0, so they switch without
    // a fade and the video's length sets the wait.
    float fade = kFadeTime;
    float wait = 0.0f;
    QOR::CVideoObject* video = nullptr;
    if (!entry->video.empty())
    {
        XmlFile videos(kVideosPath);
        pugi::xml_node node = videos.Root().find_child_by_attribute("id", entry->video.c_str());
        if (!node)
            QOR::LogInfo("Map clearing video has no description! %s", entry->video.c_str());
        else if (m_Strip)
        {
            video = new QOR::CVideoObject(entry->video);
            video->LoadFromXml(node, nullptr);
            // Registered before it joins the strip, so no culling pass changes its visibility.
            // PlayDestructionVideo later finds it by the entry's video name.
            m_DestructionVideos.insert(video);
            m_Strip->AddChild(video);
            video->SetVisible(false);
            wait = video->GetDuration();
            fade = 0.0f;
        }
    }
    // If the video has no description or there is no strip, the entry's sound is still played.
    queue->AddAction(video ? new QOR::CCallbackAction(this, &CSceneMap::OnDestructionVideo)
                           : new QOR::CCallbackAction(this, &CSceneMap::OnDestructionSound));

    // Uses fade by reference, so it must be called after the video branch has settled that value.
    auto fadeTo = [&](const std::string& name, float alpha)
    {
        if (QOR::CBaseObject* object = m_Strip ? m_Strip->GetChild(name) : nullptr)
            queue->AddAction(new QOR::CAlphaToAction(object, fade, alpha, 0.0f));
    };
    for (const std::string& name : entry->hide)
        fadeTo(name, 0.0f);
    for (const std::string& name : entry->sky)
        fadeTo(name, 0.0f);
    for (const std::string& name : entry->show)
        fadeTo(name, 255.0f);

    if (video)
    {
        queue->AddAction(new QOR::CSleepAction(wait));
        queue->AddAction(new QOR::CCallbackAction(video, this, &CSceneMap::OnHideObject));
    }
    queue->AddAction(new QOR::CSleepAction(fade));
    queue->AddAction(new QOR::CCallbackAction(this, &CSceneMap::OnDestructionDone));
    queue->AddAction(new QOR::CSleepAction(fade));
    AddChild(queue);
}

void CSceneMap::OnDestructionMoveDone(void* scene)
{
    static_cast<CSceneMap*>(scene)->m_AutoMove = false;
}

void CSceneMap::OnDestructionVideo(void* scene)
{
    CSceneMap* map = static_cast<CSceneMap*>(scene);
    // The callback brings only the scene, so the entry is looked up through m_PlayingDestruction,
    // which must not change before OnDestructionDone.
    if (const MapDestruction* entry = map->FindDestruction(map->m_PlayingDestruction))
        map->PlayDestructionVideo(*entry);
}

void CSceneMap::PlayDestructionVideo(const MapDestruction& entry)
{
    if (auto* video = dynamic_cast<QOR::CVideoObject*>(m_Strip ? m_Strip->GetChild(entry.video) : nullptr))
    {
        video->SetVisible(true);
        video->SetColor(QOR::Color(255, 255, 255, 255));
        video->Play();
    }
    // Played even when the video object is not found.
    PlaySoundIfKnown(entry.sound);
}

void CSceneMap::OnDestructionSound(void* scene)
{
    CSceneMap* map = static_cast<CSceneMap*>(scene);
    if (const MapDestruction* entry = map->FindDestruction(map->m_PlayingDestruction))
        map->PlaySoundIfKnown(entry->sound);
}

void CSceneMap::PlaySoundIfKnown(const std::string& name)
{
    QOR::CSoundManager& sounds = g_Engine->m_SoundManager;
    if (!name.empty() && sounds.GetSound(name))
        sounds.Play(name);
}

void CSceneMap::OnHideObject(void* scene, QOR::CBaseObject* object)
{
    (void)scene;
    if (object)
        object->SetVisible(false);
}

void CSceneMap::OnDestructionDone(void* scene)
{
    CSceneMap* map = static_cast<CSceneMap*>(scene);
    map->FinishDestruction(map->m_PlayingDestruction);
}

// Marks and saves after each clearing, so closing the map between two of them loses nothing. One
// that is cut short has no mark yet and plays again next time.
void CSceneMap::FinishDestruction(int level)
{
    m_AutoMove = false;
    MapProgress progress = MapProgress::Current(m_LevelsCount);
    if (std::map<int, bool>* marks = progress.GetDestructions())
        (*marks)[level] = true;
    progress.Save();
    if (!m_PendingDestructions.empty())
        PlayNextDestruction(true);
    else
        ScrollToCurrentLevel();
}

void CSceneMap::ScrollToCurrentLevel()
{
    if (!m_Strip)
    {
        ShowControls();
        return;
    }
    // Culling follows this scroll too, until ShowControls clears the flag.
    m_AutoMove = true;
    QOR::Vector target = m_Strip->GetPosition();
    target.x = LevelPageX(m_FirstOpenLevel);
    auto* queue = new QOR::CActionQueue("return_scroll");
    queue->AddAction(new QOR::CMoveToAction(m_Strip, kMoveTime, target, -1.0f));
    queue->AddAction(new QOR::CCallbackAction(this, &CSceneMap::OnReturnScrollDone));
    AddChild(queue);
}

void CSceneMap::OnReturnScrollDone(void* scene)
{
    static_cast<CSceneMap*>(scene)->ShowControls();
}

void CSceneMap::ShowControls()
{
    // The lock ends before the fade does, so the map already takes input while its controls are
    // still appearing.
    m_AutoMove = false;
    m_Busy = false;
    if (m_Labels)
        m_Labels->SetVisible(true);
    if (m_Buttons)
        m_Buttons->SetVisible(true);
    auto* queue = new QOR::CActionQueue("show_controls");
    QOR::CBaseObject* controls[] = {m_Labels, m_Buttons, m_Path, m_LeftArrow, m_RightArrow};
    for (QOR::CBaseObject* control : controls)
    {
        if (!control)
            continue;
        // The labels and buttons were hidden by visibility alone, so they too are set to alpha 0
        // to fade in with the rest.
        control->SetColor(QOR::Color(0, 255, 255, 255));
        queue->AddAction(new QOR::CAlphaToAction(control, kFadeTime, 255.0f, 0.0f));
    }
    queue->AddAction(new QOR::CSleepAction(kFadeTime));
    // Queued behind the fade, so the message opens over a complete map. This code runs only after
    // pending clearings, so a visit without any shows no message.
    if (m_AllLevelsComplete)
        queue->AddAction(new QOR::CCallbackAction(this, &CSceneMap::OnFinalWindow));
    AddChild(queue);
}

void CSceneMap::OnFinalWindow(void* scene)
{
    static_cast<CSceneMap*>(scene)->ShowFinalWindow();
}

void CSceneMap::ShowFinalWindow()
{
    QOR::CStringTable& strings = g_Engine->m_StringTable;
    auto* box = new CConfirmWindow("Confirm");
    box->Init();
    box->SetContent(CConfirmWindow::MODE_MESSAGE, strings.GetString("final_title"),
                    strings.GetString("final_description"));
    // Added directly to the scene, the only place where IsModalWindowOpen looks for a box.
    AddChild(box);
    box->Show();
}
} // namespace game
