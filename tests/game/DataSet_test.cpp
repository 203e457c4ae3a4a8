// The generated data set as the game reads it: every layout and every level
// through the engine, loose and from game.pack, without an error line; every
// object name the game's code looks up present in the layout it loads; every
// level playable as dealt.
#include "QOR/gui/CContainerObject.h"
#include "QOR/resource/CResourceManager.h"
#include "quiltoras/CDownPanel.h"
#include "quiltoras/CPatch.h"
#include "quiltoras/CSceneQuiltoraGame.h"
#include "quiltoras/CTape.h"
#include "support/GameHarness.h"
#include "support/Printed.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
using qortest::GameHarness;

const char* SourceName(GameHarness::Source source)
{
    return source == GameHarness::Source::Loose ? "loose files" : "game.pack";
}

// Data paths of the XML files below a folder of the generated data set.
std::vector<std::string> XmlFiles(const std::string& folder)
{
    const fs::path data = qortest::GeneratedDataRoot();
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(data / folder))
        if (e.is_regular_file() && e.path().extension() == ".xml")
            out.push_back(fs::relative(e.path(), data).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

bool IsLayout(const std::string& path)
{
    pugi::xml_document doc;
    return doc.load_file((qortest::GeneratedDataRoot() + path).c_str()) &&
           std::string(doc.document_element().name()) == "object";
}

// What a line of the log must never say while the data set loads.
std::string Complaint(const std::string& printed)
{
    for (const char* bad : {"Error", "not found", "has no", "left out", "are empty", "outside the levels"})
        if (printed.find(bad) != std::string::npos)
            return bad;
    return "";
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The archive's own settings hold over the test's: from game.pack the game
// opens its splash and loading scenes first, whose loader thread must be done.
void WaitForTheTitleFromThePack(GameHarness& game, GameHarness::Source source)
{
    if (source != GameHarness::Source::Pack)
        return;
    ASSERT_TRUE(game.StepUntil([&] { return game.TopScene() && game.TopScene()->GetName() == "scene_title"; },
                               10000, 40));
}

void CollectIds(pugi::xml_node node, std::set<std::string>& out)
{
    for (pugi::xml_node child : node.children())
    {
        if (const char* id = child.attribute("id").value(); *id)
            out.insert(id);
        CollectIds(child, out);
    }
}
} // namespace

TEST(DataSet, EveryLayoutLoadsThroughTheEngineLooseAndPacked)
{
    ASSERT_TRUE(qortest::HasGeneratedData());
    std::vector<std::string> layouts;
    for (const std::string& path : XmlFiles("xml/screens"))
        if (IsLayout(path))
            layouts.push_back(path);
    ASSERT_GT(layouts.size(), 20u);
    for (GameHarness::Source source : {GameHarness::Source::Loose, GameHarness::Source::Pack})
    {
        SCOPED_TRACE(SourceName(source));
        GameHarness::Options options;
        options.source = source;
        GameHarness game(options);
        game.Start();
        ASSERT_NO_FATAL_FAILURE(WaitForTheTitleFromThePack(game, source));
        for (const std::string& layout : layouts)
        {
            SCOPED_TRACE(layout);
            QOR::CContainerObject root("root");
            const std::string printed = qortest::Printed([&] { root.LoadFromFile(layout); });
            EXPECT_EQ(Complaint(printed), "") << printed;
            EXPECT_GT(root.GetChildCount(), 0u);
        }
        game.Engine().m_ResourceManager.ReleaseUnused();
    }
}

// The names come from the sources: lookups by a literal or by a named
// constant of the same file, in the layouts that file loads (any layout when
// it names none). Names of windows the code makes itself are not looked for.
TEST(DataSet, EveryNameTheCodeLooksUpIsInTheLayoutItLoads)
{
    ASSERT_TRUE(qortest::HasGeneratedData());
    std::map<std::string, std::set<std::string>> idsOf;
    std::set<std::string> anyLayout;
    for (const std::string& path : XmlFiles("xml/screens"))
    {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((qortest::GeneratedDataRoot() + path).c_str())) << path;
        CollectIds(doc, idsOf[path]);
        anyLayout.insert(idsOf[path].begin(), idsOf[path].end());
    }

    const std::regex constant(R"re(const char\* const (k\w+) = "([^"]+)")re");
    const std::regex layoutPath(R"re("(xml/screens/[^"]+\.xml)")re");
    // The helpers that look a child up and report it missing; not std::string::find.
    const std::regex lookup(
        R"re((?:\bGetChild|(?:^|[^.\w])(?:find|Required|BindLook|FindLabel|Find<[\w:]+>))\(([^;{}]*?)\))re");
    const std::regex argument(R"re("([^"]+)"|\b(k\w+)\b)re");
    const std::regex made(R"re((?:new [\w:]+|SetName)\("([^"]+)")re");
    std::set<std::string> madeByCode;
    std::vector<std::pair<std::string, std::string>> sources;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(QOR_SOURCE_DIR) / "game"))
    {
        if (e.path().extension() != ".cpp")
            continue;
        std::string text = ReadText(e.path());
        fs::path header = e.path();
        header.replace_extension(".h");
        if (fs::exists(header))
            text += ReadText(header);
        for (std::sregex_iterator m(text.begin(), text.end(), made), end; m != end; ++m)
            madeByCode.insert((*m)[1]);
        sources.emplace_back(fs::relative(e.path(), QOR_SOURCE_DIR).generic_string(), text);
    }

    int looked = 0;
    for (const auto& [file, text] : sources)
    {
        std::map<std::string, std::string> constants;
        for (std::sregex_iterator m(text.begin(), text.end(), constant), end; m != end; ++m)
            constants[(*m)[1]] = (*m)[2];
        std::set<std::string> pool;
        for (std::sregex_iterator m(text.begin(), text.end(), layoutPath), end; m != end; ++m)
            if (idsOf.count((*m)[1]))
                pool.insert(idsOf[(*m)[1]].begin(), idsOf[(*m)[1]].end());
        if (pool.empty())
            pool = anyLayout;
        for (std::sregex_iterator call(text.begin(), text.end(), lookup), end; call != end; ++call)
        {
            const std::string args = (*call)[1];
            for (std::sregex_iterator a(args.begin(), args.end(), argument); a != end; ++a)
            {
                std::string name = (*a)[1].matched ? std::string((*a)[1]) : "";
                if (!(*a)[1].matched && constants.count((*a)[2]))
                    name = constants[(*a)[2]];
                // A prefix of names made by the code ("slot_" + i) names nothing itself.
                const std::string rest = a->suffix().str();
                const bool prefix = rest.find_first_not_of(' ') != std::string::npos &&
                                    rest[rest.find_first_not_of(' ')] == '+';
                if (name.empty() || prefix || name.rfind("xml/", 0) == 0 || madeByCode.count(name))
                    continue;
                ++looked;
                EXPECT_TRUE(pool.count(name))
                    << file << " looks up \"" << name << "\", which its layout lacks";
            }
        }
    }
    EXPECT_GT(looked, 50) << "the lookups were not found in the sources";
}

namespace
{
// Every level as dealt at load: no error line, the patch count the panel
// counts to, and each dealt patch's place where a drag can bring it, within
// the allowed miss and off the tape (on a turned level at the patch's own
// angle, which the player turns the table to).
void CheckEveryLevel(GameHarness::Source source)
{
    ASSERT_TRUE(qortest::HasGeneratedData());
    pugi::xml_document balance;
    ASSERT_TRUE(
        balance.load_file((qortest::GeneratedDataRoot() + "xml/quiltora_levels/balance.xml").c_str()));
    {
        SCOPED_TRACE(SourceName(source));
        GameHarness::Options options;
        options.source = source;
        GameHarness game(options);
        game.Start();
        ASSERT_NO_FATAL_FAILURE(WaitForTheTitleFromThePack(game, source));
        game.Engine().m_PlayerManager.CreatePlayer(L"Mabel");
        game.Engine().m_SceneManager.ShowScene("scene_quiltora_game");
        game.StepFor(100);
        quiltoras::CSceneQuiltoraGame* scene = quiltoras::g_LevelScene;
        ASSERT_NE(scene, nullptr);
        int levels = 0, miss = 0;
        game.Engine().m_Config.GetInt(levels, "levels_count");
        game.Engine().m_Config.GetInt(miss, "patch_allowable_miss");
        ASSERT_EQ(levels, 150);
        ASSERT_GT(miss, 0);

        int checked = 0;
        for (const pugi::xml_node entry : balance.document_element().children("level"))
        {
            const int n = entry.attribute("level_in_game").as_int();
            SCOPED_TRACE("level " + std::to_string(n));
            pugi::xml_document file;
            ASSERT_TRUE(file.load_file((qortest::GeneratedDataRoot() + "xml/quiltora_levels/" +
                                        entry.attribute("id").value() + "/scene.xml")
                                           .c_str()));
            int objects = 0, dealable = 0;
            for (const pugi::xml_node o : file.document_element().children("object"))
            {
                ++objects;
                dealable += o.attribute("static").as_int() == 1 ? 0 : 1;
            }

            const std::string printed = qortest::Printed(
                [&]
                {
                    scene->Init();
                    scene->DispatchEvent(QOR::Event("load_level", reinterpret_cast<intptr_t>(&n)), nullptr);
                });
            EXPECT_EQ(Complaint(printed), "") << printed;
            ASSERT_EQ(scene->GetLevelNumber(), n);
            ASSERT_EQ(int(scene->GetPatches().size()), objects);

            // At least "patch_count" to deal, or the level counts to what it has.
            const int patchCount = entry.attribute("patch_count").as_int();
            EXPECT_GE(dealable, 1);
            EXPECT_EQ(scene->GetPatchCount(), std::min(patchCount, dealable));
            EXPECT_EQ(scene->GetDownPanel()->GetTotal(), scene->GetPatchCount());
            quiltoras::CTape* tape = scene->GetTape();
            EXPECT_EQ(tape->GetUsedSlots() + int(tape->GetQueue().size()), scene->GetPatchCount());

            const QOR::Vector origin = scene->GetWorkspaceOrigin();
            const QOR::Vector size = scene->GetWorkspace()->GetSize();
            const QOR::Vector corner = origin - size / 2.0f;
            for (quiltoras::CPatch* patch : scene->GetPatches())
            {
                if (patch->GetState() != quiltoras::PATCH_IN_SLOT &&
                    patch->GetState() != quiltoras::PATCH_QUEUED)
                    continue;
                SCOPED_TRACE("patch " + std::to_string(patch->GetPatchId()));
                QOR::Vector place = patch->GetPlacePosition();
                if (scene->IsTurnedLevel())
                {
                    const float r = float(patch->GetAngle()) * 3.1415927f / 180.0f;
                    place = QOR::Vector(place.x * std::cos(r) - place.y * std::sin(r),
                                        place.y * std::cos(r) + place.x * std::sin(r), 0.0f);
                }
                const QOR::Vector at = origin + place;
                // The drag keeps the hit box inside the table on the far, top and bottom sides.
                const QOR::Vector h = patch->GetHitBox() / 2.0f;
                const float x = std::max(at.x, corner.x + h.x);
                const float y = std::clamp(at.y, corner.y + h.y, corner.y + size.y - h.y);
                EXPECT_LE(std::fabs(x - at.x), float(miss)) << "place x " << at.x;
                EXPECT_LE(std::fabs(y - at.y), float(miss)) << "place y " << at.y;
                EXPECT_FALSE(scene->GetTapeContainer()->IsContains(at)) << "the place is under the tape";
            }
            ++checked;
            game.Engine().m_ResourceManager.ReleaseUnused();
        }
        EXPECT_EQ(checked, levels);
    }
}

} // namespace

// Each source in an engine of its own, so that the two can run side by side.
TEST(DataSet, EveryLevelLoadsPlayableFromLooseFiles)
{
    CheckEveryLevel(GameHarness::Source::Loose);
}

TEST(DataSet, EveryLevelLoadsPlayableFromThePack)
{
    CheckEveryLevel(GameHarness::Source::Pack);
}
