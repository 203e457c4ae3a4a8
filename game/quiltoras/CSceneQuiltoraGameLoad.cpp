// Level loading: the level list, the level's scene file and the dealing of
// its patches.
#include "QOR/atlas/CResourceMap.h"
#include "QOR/config/CConfig.h"
#include "QOR/core/Log.h"
#include "QOR/engine/CGameEngine.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/resource/CResourceManager.h"
#include "QOR/resource/CXMLResource.h"
#include "QOR/tween/CTweenManager.h"
#include "quiltoras/CDownPanel.h"
#include "quiltoras/CPatch.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "quiltoras/CTape.h"
#include "quiltoras/LevelFiles.h"

#include <cstdlib>

namespace quiltoras
{
namespace
{
const char* const kLevelList = "xml/quiltora_levels/balance.xml";
const int kTurnPositions = 7; // 0, 45, ... 270: never 315

// A parsed XML file from the resource cache, given back when it goes.
class LevelXml
{
public:
    // The path goes through the resource map when there is one and is used as it stands otherwise.
    // With no resource service, or with a resource that is not XML, m_Xml stays null and Root()
    // gives an empty node, so callers read empty attributes and loop over no children instead of
    // failing.
    explicit LevelXml(const std::string& path)
    {
        QOR::GuiServices services = QOR::GetGuiServices();
        if (!services.resources)
            return;
        const std::string real = services.resourceMap ? services.resourceMap->GetRealPath(path) : path;
        m_Resource = services.resources->GetResource(real);
        // The resource and its XML view are kept apart so that the destructor gives the resource
        // back even when this cast fails.
        m_Xml = dynamic_cast<QOR::CXMLResource*>(m_Resource);
    }
    ~LevelXml()
    {
        if (m_Resource)
            m_Resource->Release();
    }
    // A copy would release the same resource a second time, so copying is ruled out.
    LevelXml(const LevelXml&) = delete;
    LevelXml& operator=(const LevelXml&) = delete;
    pugi::xml_node Root() const { return m_Xml ? m_Xml->GetRoot() : pugi::xml_node(); }

private:
    QOR::IResource* m_Resource = nullptr;
    QOR::CXMLResource* m_Xml = nullptr;
};

// Without an engine the count is 0, and LoadLevel then refuses whatever number it is given.
int LevelsCount()
{
    int count = 0;
    if (QOR::g_Engine)
        QOR::g_Engine->m_Config.GetInt(count, "levels_count");
    return count;
}

// The scene file's hit box of a patch turned by a.
QOR::Vector HitBoxByAngle(pugi::xml_node object, int a, const QOR::Vector& imageSize)
{
    // The angles dealt are multiples of 45. Those with no case here, 0 and 180, take the plain
    // image size, so only the slanted and the quarter turns need sizes in the scene file.
    switch (a)
    {
    case 45:
    case 225:
        return QOR::Vector(ReadLevelReal(object, "width_45"), ReadLevelReal(object, "height_45"), 0.0f);
    // This slant uses the 45 degree box with its sides swapped: width_45 = 80 and height_45 = 60
    // give a box of 60 by 80.
    case 135:
        return QOR::Vector(ReadLevelReal(object, "height_45"), ReadLevelReal(object, "width_45"), 0.0f);
    case 90:
    case 270:
        return QOR::Vector(ReadLevelReal(object, "width_90"), ReadLevelReal(object, "height_90"), 0.0f);
    default:
        return QOR::Vector(imageSize.x, imageSize.y, 0.0f);
    }
}

// Puts a patch into its settled state without any play. It serves the static patches of a scene
// and those that DealPatches leaves over.
void SettleAtOnce(CPatch* patch)
{
    // On a turned level a patch left over by the deal still has its random angle, so the angle
    // goes back to 0 before the hit box is updated.
    patch->SetAngle(0);
    if (patch->GetShadow())
        patch->GetShadow()->SetPosition(patch->GetShadowFlyOffset());
    patch->UpdateHitBox();
    patch->SetState(PATCH_SETTLED, true);
}
} // namespace

void CSceneQuiltoraGame::SetBackground(const std::string& name)
{
    // The cast gives null both for a missing background and for one of another type, and the tape
    // is still told the name.
    if (auto* background = dynamic_cast<QOR::CGraphicsObject*>(m_Background))
        background->SetTexture("images/bg/" + name + ".png");
    if (m_Tape)
        m_Tape->SetBackground(name);
}

// Only a normal level is checked against the configured count. With 30 levels, 0 and 31 are logged
// and leave the scene as it was. The time throw calls LoadLevelFiles directly and does not pass
// through this check.
void CSceneQuiltoraGame::LoadLevel(int n)
{
    const int levels = LevelsCount();
    if (n < 1 || n > levels)
    {
        QOR::LogInfo("Level %d is outside the levels 1..%d", n, levels);
        return;
    }
    LoadLevelFiles(n, false);
}

// Reads the level's entry in the list, then the scene file that the entry points to, creates the
// patches, deals them and starts the fade that ends in a start window. It must begin with an empty
// m_Patches, because the first object's id 0 is compared with the size of that list.
void CSceneQuiltoraGame::LoadLevelFiles(int n, bool timeThrow)
{
    m_LevelNumber = n;
    m_LevelResult.m_Level = n;
    m_TimeThrow = timeThrow;

    LevelXml list(kLevelList);
    const pugi::xml_node entry = FindLevelEntry(list.Root(), n);
    SetBackground(entry.attribute("bg_color").value());
    m_Material = MaterialFromName(entry.attribute("material").value());
    // The folder comes from the entry's id and not from n, so a level's place in the list and its
    // folder may differ.
    const int folder = ReadLevelInt(entry, "id");
    LevelXml scene("xml/quiltora_levels/" + std::to_string(folder) + "/scene.xml");

    // This is only the number asked for. DealPatches lowers it when the scene has fewer patches to
    // deal, and then corrects the panel's total.
    m_PatchCount = timeThrow ? m_TimeThrowManager.m_PatchesPerLevel : ReadLevelInt(entry, "patch_count");
    // A time-throw level is never turned.
    m_TurnedLevel = !timeThrow && ReadLevelBool(entry, "is_rotate");
    if (m_DownPanel)
    {
        m_DownPanel->Init(timeThrow);
        if (timeThrow)
            m_DownPanel->StartTimeThrowLevel(m_PatchCount, m_TimeThrowManager.m_LevelTime);
        else
            m_DownPanel->StartLevel(m_PatchCount, ReadLevelReal(entry, "time"));
    }
    CQuiltorasPlayer* player = GetCurrentPlayer();
    SetLeftHand(player && player->m_LeftHand);

    const QOR::Vector w = m_Workspace ? m_Workspace->GetSize() : QOR::Vector();
    const QOR::Vector s = GetSize();
    // Half the difference between workspace and scene size is taken off the positions in the file.
    // A workspace of 800 by 600 in a scene of 1024 by 768 gives k = (-112, -84), so an object at
    // (100, 100) gets the place (212, 184).
    const QOR::Vector k((w.x - s.x) / 2.0f, (w.y - s.y) / 2.0f, 0.0f);

    for (int i = 0; i < 2; ++i)
        if (m_TurnButtons[i].object)
            m_TurnButtons[i].object->SetVisible(m_TurnedLevel);
    if (m_TurnedLevel)
    {
        m_WorkspaceAngle = (std::rand() % kTurnPositions) * 45;
        if (m_Workspace)
            m_Workspace->SetRotation(float(m_WorkspaceAngle));
    }
    else
    {
        m_WorkspaceAngle = 0;
    }

    for (pugi::xml_node object : scene.Root().children("object"))
    {
        // The patch list is indexed by id, so ids must run 0, 1, 2, ... in order.
        const int id = ReadLevelInt(object, "id");
        if (id != int(m_Patches.size()))
        {
            QOR::LogInfo("Object id %d of level %d is not the next id %d: left out", id, n,
                         int(m_Patches.size()));
            continue;
        }
        CPatch* patch = new CPatch("Patch");
        m_Patches.push_back(patch);
        patch->Init(folder, id);
        patch->InitSounds(m_Material);
        patch->SetPlacePosition(
            QOR::Vector(ReadLevelReal(object, "x") - k.x, ReadLevelReal(object, "y") - k.y, 0.0f));
        patch->SetVolumeOffset(
            QOR::Vector(ReadLevelReal(object, "volumeX"), ReadLevelReal(object, "volumeY"), 0.0f));
        // A static patch keeps its index in m_Patches but does not enter m_ShufflePatches, so it
        // is neither dealt nor counted as something to place.
        if (ReadLevelInt(object, "static") == 1)
        {
            SettleAtOnce(patch);
            continue;
        }
        if (m_TurnedLevel)
        {
            const int a = (std::rand() % kTurnPositions) * 45;
            patch->SetAngle(a);
            const QOR::Vector box =
                HitBoxByAngle(object, a, patch->GetImage() ? patch->GetImage()->GetSize() : QOR::Vector());
            patch->SetHitBox(box);
            // The hot spot goes to the middle of the new box, so a box of 80 by 60 has it at (40,
            // 30).
            patch->SetHotSpot(QOR::HS_CUSTOM, QOR::Vector(box.x / 2.0f, box.y / 2.0f, 0.0f));
        }
        else
        {
            patch->SetAngle(0);
        }
        m_ShufflePatches.push_back(id);
    }

    // Dealing waits until the whole scene is read, since it shuffles all the movable ids together.
    // The id list is emptied afterwards so that the next load does not deal old ids again.
    DealPatches();
    m_ShufflePatches.clear();

    m_State = SCENE_LOADING;
    // The start window opens from the callback. Without a dark overlay the callback is called
    // directly, so the level still goes on.
    if (m_Dark)
        QOR::g_Engine->m_TweenManager.AddAlphaTween(
            m_Dark, 0.0f, m_DarkTime, 0.0f, &CSceneQuiltoraGame::OnDarkFadedOut, QOR::EASE_LINEAR, this);
    else
        OnDarkFadedOut(this);
}

// Shuffles the movable ids, hands the first m_PatchCount of them to the tape and settles the rest
// in their places. In the end m_PatchCount is the number of patches the player really has to
// place.
void CSceneQuiltoraGame::DealPatches()
{
    if (m_ShufflePatches.empty())
    {
        QOR::LogInfo("The ShufflePatches are empty!");
        // Nothing to deal: the level has nothing left to place and ends at once.
        m_PatchCount = 0;
        if (m_DownPanel)
        {
            m_DownPanel->SetTotal(0);
            m_DownPanel->DebugFillProgress();
        }
        return;
    }
    // Each round swaps the last open position with a random one up to and including itself. With
    // three ids, i = 3 picks from 0..2 and i = 2 from 0..1; a single id left needs no swap.
    for (std::size_t i = m_ShufflePatches.size(); i > 1; --i)
        std::swap(m_ShufflePatches[i - 1], m_ShufflePatches[std::size_t(std::rand()) % i]);
    if (int(m_ShufflePatches.size()) < m_PatchCount)
        m_PatchCount = int(m_ShufflePatches.size());
    if (m_PatchCount < 0)
        m_PatchCount = 0;
    // The panel counts to what can really be placed.
    if (m_DownPanel)
        m_DownPanel->SetTotal(m_PatchCount);
    for (std::size_t i = 0; i < m_ShufflePatches.size(); ++i)
    {
        CPatch* patch = GetPatch(m_ShufflePatches[i]);
        if (!patch)
            continue;
        // With 12 ids and a count of 8, positions 0..7 go to the tape and 8..11 are settled at
        // once.
        if (int(i) < m_PatchCount)
        {
            if (m_Tape)
                m_Tape->AddPatches(m_ShufflePatches[i]);
            patch->InitParticles();
        }
        else
        {
            SettleAtOnce(patch);
        }
    }
    // A count of 0 with movable patches settles them all above, so the panel is filled here just
    // as for an empty deal.
    if (m_PatchCount == 0 && m_DownPanel)
        m_DownPanel->DebugFillProgress();
}

void CSceneQuiltoraGame::OnDarkFadedOut(void* data)
{
    // The callback is static, so the scene comes in as the data pointer that LoadLevelFiles passed
    // along with it.
    CSceneQuiltoraGame* scene = static_cast<CSceneQuiltoraGame*>(data);
    if (scene->m_TimeThrow)
        scene->OpenTimeThrowStartWindow();
    else
        scene->OpenStartLevelWindow();
}
} // namespace quiltoras
