/*
 * Lays the generated data set out in the harness's temporary folder, starts the game on it and
 * lets a test act on objects by name. Changes to the data go through MakeOwnFile, which swaps
 * links for real files, and belong before Start, which writes the last settings and then runs the
 * engine's start-up and load. After that, lookups walk the scene tree, ToWindow turns layout
 * points into window pixels, and clicks, drags and keys are posted to the engine harness with
 * turns stepped in between. Frame reads back what was drawn, for single pixels and for saved
 * pictures.
 */
#include "support/GameHarness.h"

#include "GameEntry.h"
#include "QOR/core/Matrix.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/player/CPlayerManager.h"
#include "QOR/scene/CBaseScene.h"
#include "QOR/sound/CSound.h"
#include "QOR/sound/CSoundManager.h"
#include "quiltoras/CQuiltorasPlayer.h"
#include "support/RenderFixtures.h"

#include "d3d9/GlReadback.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace qortest
{
std::string GeneratedDataRoot()
{
    return std::string(QOR_SUPPORT_BINARY_DIR) + "/bin/Resources/";
}

bool HasGeneratedData()
{
    return fs::exists(GeneratedDataRoot() + "xml/config.xml");
}

namespace
{
// Empty parts are dropped, so "/Tape//slot_2" gives the same two parts as "Tape/slot_2".
std::vector<std::string> Split(const std::string& path)
{
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');)
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// Takes the first live match in child order, whereas FindBelow starts from the last child.
QOR::CBaseObject* DirectChild(QOR::CBaseObject* parent, const std::string& name)
{
    for (QOR::CBaseObject* child : parent->GetChildren())
        if (child->GetName() == name && !child->IsDead())
            return child;
    return nullptr;
}

// Searches depth first from the last child: everything below a later sibling is tried before an
// earlier sibling itself. A dead object hides all that lies below it, and the parent's own name is
// not tested.
QOR::CBaseObject* FindBelow(QOR::CBaseObject* parent, const std::string& name)
{
    std::vector<QOR::CBaseObject*> children = parent->GetChildren();
    for (std::size_t i = children.size(); i-- > 0;)
    {
        if (children[i]->IsDead())
            continue;
        if (children[i]->GetName() == name)
            return children[i];
        if (QOR::CBaseObject* deeper = FindBelow(children[i], name))
            return deeper;
    }
    return nullptr;
}
} // namespace

GameHarness::GameHarness() : GameHarness(Options()) {}

GameHarness::GameHarness(const Options& options) : m_Options(options), m_Host(options.engine)
{
    if (!HasGeneratedData())
        throw std::runtime_error("GameHarness: no generated data set in " + GeneratedDataRoot());
    // Both paths end in "/", so the first parent_path only drops that slash; the packed branch
    // needs two to get from bin/Resources/ to bin.
    const fs::path resources = m_Host.ResourcesDir();
    const fs::path generated = GeneratedDataRoot();
    if (options.source == Source::Loose)
    {
        // One link per top-level entry; a folder is unfolded into links of
        // its own entries only when a test writes below it.
        for (const fs::directory_entry& e : fs::directory_iterator(generated))
            fs::create_symlink(e.path(), resources / e.path().filename());
        return;
    }
    // Packed: the archive beside the executable, and loose only what is read
    // before the archive opens (the edition and its table).
    fs::create_symlink(generated / "../game.pack", resources.parent_path().parent_path() / "game.pack");
    // The recursive copy below makes the editions folder but not its parent, so xml must exist
    // first.
    fs::create_directories(resources / "xml");
    fs::copy(generated / "edition.xml", resources / "edition.xml");
    fs::copy(generated / "xml/editions", resources / "xml/editions", fs::copy_options::recursive);
}

// For "xml/editions/a.xml" the linked xml becomes a real folder of links, then editions inside it
// does too, and last the link a.xml is replaced by a copy. Siblings stay links. The path returned
// may name no file when the data set has none there.
std::string GameHarness::MakeOwnFile(const std::string& relative)
{
    const fs::path resources = m_Host.ResourcesDir();
    const fs::path path = resources / relative;
    // Every linked folder on the way becomes a real one holding links, so
    // that nothing is written through into the build's data set.
    fs::path at = resources;
    for (const fs::path& part : fs::path(relative).parent_path())
    {
        at /= part;
        if (fs::is_symlink(at) && fs::is_directory(at))
        {
            // The target has to be read before the link is removed, as it is the only record of
            // what the new folder must list.
            const fs::path target = fs::read_symlink(at);
            fs::remove(at);
            fs::create_directory(at);
            for (const fs::directory_entry& e : fs::directory_iterator(target))
                fs::create_symlink(e.path(), at / e.path().filename());
        }
    }
    fs::create_directories(path.parent_path());
    // A file that is already the test's own takes neither branch, so repeated calls keep earlier
    // edits. With the packed source there is no link for most files, and the second branch copies
    // the generated one.
    if (fs::is_symlink(path))
    {
        const fs::path target = fs::read_symlink(path);
        fs::remove(path);
        fs::copy_file(target, path);
    }
    else if (!fs::exists(path) && fs::exists(fs::path(GeneratedDataRoot()) / relative))
        fs::copy_file(fs::path(GeneratedDataRoot()) / relative, path);
    return path.string();
}

void GameHarness::RemoveResource(const std::string& relative)
{
    // Unfolding first matters here too: removing a file through a linked folder would delete it
    // from the build's data set.
    fs::remove(MakeOwnFile(relative));
}

void GameHarness::WriteResource(const std::string& relative, const std::string& bytes)
{
    const std::string path = MakeOwnFile(relative);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void GameHarness::SetConfig(const std::string& key, const std::string& type, const std::string& value)
{
    // Noted so that Start does not replace the test's own choice with the locale from the
    // environment.
    if (key == "locale")
        m_LocaleSet = true;
    const std::string path = MakeOwnFile("xml/config.xml");
    pugi::xml_document doc;
    // A missing file leaves the document empty, and the root is then added below.
    doc.load_file(path.c_str());
    pugi::xml_node root = doc.child("config");
    if (!root)
        root = doc.append_child("config");
    // An element with this id is changed in place, so setting a key twice leaves one element with
    // the later type and value.
    pugi::xml_node element = root.find_child_by_attribute("element", "id", key.c_str());
    if (!element)
    {
        element = root.append_child("element");
        element.append_attribute("id") = key.c_str();
    }
    (element.attribute("type") ? element.attribute("type") : element.append_attribute("type")) = type.c_str();
    (element.attribute("value") ? element.attribute("value") : element.append_attribute("value")) =
        value.c_str();
    doc.save_file(path.c_str());
}

void GameHarness::SetStartScene(const std::string& scene)
{
    SetConfig("start_scene", "string", scene);
    m_StartScene = scene;
    m_StartSceneSet = true;
}

namespace
{
std::string ScreenshotLocale()
{
    const char* locale = std::getenv("QOR_SCREENSHOT_LOCALE");
    // An unset variable counts as empty, which sets no locale in Start and adds no folder to the
    // screenshot path.
    return locale ? locale : "";
}
} // namespace

void GameHarness::Start()
{
    // The settings must be on disk before the engine loads. An empty scene name is written on
    // purpose, to override the first scene named in the data.
    if (!m_StartSceneSet)
        SetStartScene("");
    if (!m_LocaleSet && !ScreenshotLocale().empty())
        SetConfig("locale", "string", ScreenshotLocale());
    QOR::CGameEngine& engine = Engine();
    game::PrepareGame(engine);
    engine.RunStartUp();
    engine.Load();
    // Has to follow Load, which applies the profile's full-screen setting and would undo an
    // earlier call.
    engine.SetFullscreen(false);
    // The scene the engine really opened: from game.pack the archive's own
    // settings hold over the test's, whose loader thread then reads the list.
    std::string started = m_StartScene;
    engine.m_Config.GetString(started, "start_scene");
    const bool loaderStarts = started == "scene_splash" || started == "scene_preloader";
    if (!loaderStarts && !engine.m_SoundManager.IsLoaded())
        engine.m_SoundManager.LoadSounds("xml/sounds.xml");
    m_Started = true;
}

void GameHarness::StepFor(DWORD ms, DWORD frameMs)
{
    // Whole turns only, so the time is rounded up: 40 ms in turns of 17 makes three turns and 51
    // ms. frameMs must be above 0 or the loop does not end.
    for (DWORD passed = 0; passed < ms; passed += frameMs)
        Step(frameMs);
}

bool GameHarness::StepUntil(const std::function<bool()>& done, DWORD maxMs, DWORD frameMs)
{
    // The condition is tested before each turn, so one that already holds costs no time. With
    // maxMs 34 and turns of 17 up to three turns run, then comes a last test. frameMs must be
    // above 0.
    for (DWORD passed = 0; passed <= maxMs; passed += frameMs)
    {
        if (done())
            return true;
        Step(frameMs);
    }
    return done();
}

QOR::CBaseScene* GameHarness::TopScene()
{
    std::vector<QOR::CBaseObject*> scenes = Engine().m_SceneManager.GetRoot()->GetChildren();
    for (std::size_t i = scenes.size(); i-- > 0;)
        if (!scenes[i]->IsDead())
            if (auto* scene = dynamic_cast<QOR::CBaseScene*>(scenes[i]))
                return scene;
    return nullptr;
}

QOR::CBaseObject* GameHarness::Find(const std::string& path)
{
    std::vector<std::string> parts = Split(path);
    if (parts.empty())
        return nullptr;
    // A scene of that name wins even when another covers it. Otherwise the search falls back to
    // the topmost scene, and first goes to 0 because the first part is then still to be found. A
    // missing part ends the walk with null.
    QOR::CBaseObject* at = DirectChild(Engine().m_SceneManager.GetRoot(), parts.front());
    std::size_t first = 1;
    if (!at)
    {
        at = TopScene();
        first = 0;
    }
    for (std::size_t i = first; at && i < parts.size(); ++i)
        at = DirectChild(at, parts[i]);
    return at;
}

QOR::CBaseObject* GameHarness::FindAnywhere(const std::string& name)
{
    return FindBelow(Engine().m_SceneManager.GetRoot(), name);
}

POINT GameHarness::ToWindow(const QOR::Vector& design)
{
    const QOR::CDisplayMetrics& m = Engine().m_DisplayMetrics;
    const QOR::Vector size = QOR::GetDesignSize();
    const QOR::Vector scaled = m.GetScaledDesignSize();
    // Layout points count from the centre of the screen, hence the added half: with a scaled size
    // of 1024 x 768 and no letterbox, (0, 0) lands on pixel (512, 384).
    const float px = design.x * scaled.x / size.x + scaled.x / 2.0f - m.GetLetterboxX();
    const float py = design.y * scaled.y / size.y + scaled.y / 2.0f - m.GetLetterboxY();
    // The cast cuts towards zero, so the half takes the number's sign to round to the nearest
    // pixel: -3.6 becomes -4.1 and then -4.
    return POINT{LONG(px + (px < 0 ? -0.5f : 0.5f)), LONG(py + (py < 0 ? -0.5f : 0.5f))};
}

POINT GameHarness::CentreOf(QOR::CBaseObject* object)
{
    if (!object)
        return POINT{-1, -1};
    QOR::Matrix matrix;
    // The middle of the box is taken in the object's own space and sent through its world
    // transform, so the transforms of its parents count as well.
    matrix.SetTransform(QOR::Transform::GetWorldTransform(object->GetTransform()));
    const QOR::Vector size = object->GetSize();
    return ToWindow(matrix.Apply(QOR::Vector(size.x / 2.0f, size.y / 2.0f)));
}

void GameHarness::ClickAt(POINT p)
{
    // Step dispatches the whole queue before its single update, so the three messages posted
    // together would reach the game as one turn. A turn after each lets it see the pointer arrive,
    // then the press, then the release.
    m_Host.MouseMove(p.x, p.y);
    Step();
    m_Host.MouseDown(p.x, p.y);
    Step();
    m_Host.MouseUp(p.x, p.y);
    Step();
}

bool GameHarness::ClickObject(const std::string& path)
{
    QOR::CBaseObject* object = Find(path);
    if (!object)
        return false;
    // The centre is worked out once, before the first turn; an object still moving may have left
    // that point by the press.
    ClickAt(CentreOf(object));
    return true;
}

void GameHarness::Drag(POINT from, POINT to, int steps)
{
    m_Host.MouseMove(from.x, from.y);
    Step();
    m_Host.MouseDown(from.x, from.y);
    Step();
    for (int i = 1; i <= steps; ++i)
    {
        // Multiplying before dividing makes the last step land exactly on the end point: 0 to 10
        // in 4 steps gives 2, 5, 7, 10. With steps 0 no move is sent before the release.
        m_Host.MouseMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        Step();
    }
    m_Host.MouseUp(to.x, to.y);
    Step();
}

void GameHarness::PressKey(UINT virtualKey)
{
    m_Host.PressKey(virtualKey);
    Step();
}

std::unique_ptr<QOR::CPlayerManager> GameHarness::SavedProfiles()
{
    auto saved = std::make_unique<QOR::CPlayerManager>();
    // The slots and the folder are set up before LoadAll. The result shows what is on disk, so
    // changes the engine has not saved yet are absent.
    saved->CreatePlayerSlots<quiltoras::CQuiltorasPlayer>(8);
    saved->SetFolderPath(Engine().m_PlayerManager.GetFolder());
    saved->LoadAll();
    return saved;
}

void GameHarness::TypeText(const std::string& text)
{
    for (char c : text)
    {
        const bool capital = c >= 'A' && c <= 'Z';
        if (capital)
            m_Host.KeyDown(VK_SHIFT);
        // Virtual key codes of letters are the capital ASCII codes, so 'q' is sent as 'Q' without
        // Shift. Digits and the space match their ASCII codes; other signs do not, as '.' is 0x2E,
        // the code of VK_DELETE.
        m_Host.PressKey(UINT(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
        if (capital)
            m_Host.KeyUp(VK_SHIFT);
        Step();
    }
}

std::vector<uint32_t> GameHarness::Frame(UINT& width, UINT& height)
{
    std::vector<uint32_t> pixels;
    width = height = 0;
    // After a failed read the pixels are empty, which is what callers should test.
    if (!d3d9::ReadBackBuffer(Engine().m_Render.m_Device, pixels, width, height))
        pixels.clear();
    return pixels;
}

int GameHarness::PlayCount(const std::string& sound)
{
    const QOR::CSound* s = Engine().m_SoundManager.GetSound(sound);
    return s ? s->GetPlayCount() : -1;
}

uint32_t GameHarness::PixelAt(POINT p)
{
    UINT width = 0, height = 0;
    std::vector<uint32_t> pixels = Frame(width, height);
    if (p.x < 0 || p.y < 0 || UINT(p.x) >= width || UINT(p.y) >= height)
        return 0;
    // Rows lie end to end from the top: in a frame 1024 wide, pixel (3, 2) is entry 2051.
    return pixels[std::size_t(p.y) * width + std::size_t(p.x)];
}

std::string GameHarness::SaveScreenshot(const std::string& name)
{
    // Draw now: the frame gate may have skipped the last turn's drawing.
    Engine().m_DrawFlag = 1.0f;
    Engine().Render();
    UINT width = 0, height = 0;
    std::vector<uint32_t> pixels = Frame(width, height);
    if (pixels.empty())
        return "";
    PngSpec spec;
    spec.width = int(width);
    spec.height = int(height);
    spec.colorType = 6;
    spec.rows.reserve(pixels.size() * 4);
    for (uint32_t argb : pixels)
    {
        // PNG colour type 6 wants the bytes in the order red, green, blue, alpha. Alpha is written
        // as full whatever the frame holds, so no part of the picture is see-through: 0x80112233
        // becomes 11 22 33 FF.
        spec.rows.push_back(uint8_t(argb >> 16));
        spec.rows.push_back(uint8_t(argb >> 8));
        spec.rows.push_back(uint8_t(argb));
        spec.rows.push_back(0xFF);
    }
    fs::path path = name;
    if (!path.is_absolute())
        path = fs::path(QOR_SUPPORT_BINARY_DIR) / "screenshots" / ScreenshotLocale() / name;
    // The ending is added, not swapped, so a name with a dot keeps it: "map.v2" becomes
    // "map.v2.png".
    if (path.extension() != ".png")
        path += ".png";
    fs::create_directories(path.parent_path());
    const std::vector<uint8_t> png = MakePng(spec);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return path.string();
}
} // namespace qortest
