/*
 * Exercises the resource cache over a temporary tree of loose files: counting, typing, remapping,
 * failed loads, statistics and use from several threads. GetResource returns the cached object for
 * a path or loads it, and adds one reference either way. Release only lowers the count, so an
 * unused resource stays cached and its pointer stays valid until ReleaseUnused drops it. Failed
 * loads are cached too, as a resource with placeholder or empty content, while an unknown
 * extension gives null and caches nothing. A gated file system holds one load open to show that
 * other paths do not wait for it.
 */
#include "QOR/resource/CResourceManager.h"

#include "QOR/resource/COGGResource.h"
#include "QOR/resource/CTextureResource.h"
#include "QOR/resource/CXMLResource.h"
#include "support/Printed.h"
#include "support/ResourceTree.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

using namespace QOR;
using qortest::Printed;
using qortest::ResourceTree;

TEST(CResourceManager, ReferencesAreCountedAndOverReleaseIsReported)
{
    ResourceTree tree;
    tree.Loose("xml/a.xml", "<a/>");
    IResource* first = tree.cache.GetResource("xml/a.xml");
    IResource* second = tree.cache.GetResource("xml/a.xml");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(first->GetPath(), "xml/a.xml");
    EXPECT_EQ(Printed(
                  [&]
                  {
                      first->Release();
                      // Two requests gave two references, so these two releases are balanced and
                      // print nothing. The third one is reported and leaves the count at 0 rather
                      // than going negative.
                      first->Release();
                  }),
              "");
    EXPECT_EQ(first->GetRefCount(), 0);
    EXPECT_EQ(Printed([&] { first->Release(); }),
              "Info: xml/a.xml - something try to unsubscribe unused resource!\n");
    EXPECT_EQ(first->GetRefCount(), 0);
    EXPECT_EQ(tree.cache.GetCount(), 1u);
}

TEST(CResourceManager, ExtensionsChooseTheKindCaseSensitively)
{
    ResourceTree tree;
    struct Case
    {
        const char* path;
        ResourceType type;
    };
    // The extension is what follows the last dot, compared with its case. A bare "png" has no dot,
    // "dir.xml/file" has its last dot in the folder name, and "a." has nothing after the dot, so
    // none of them has a type.
    const Case cases[] = {{"a.png", RESOURCE_TEXTURE},
                          {"a.jpg", RESOURCE_TEXTURE},
                          {"a.bmp", RESOURCE_TEXTURE},
                          {"a.ogg", RESOURCE_OGG},
                          {"a.xml", RESOURCE_XML},
                          {"a.PNG", RESOURCE_UNREGISTERED},
                          {"a.txt", RESOURCE_UNREGISTERED},
                          {"png", RESOURCE_UNREGISTERED},
                          {"dir.xml/file", RESOURCE_UNREGISTERED},
                          {"a.", RESOURCE_UNREGISTERED}};
    for (const Case& c : cases)
        EXPECT_EQ(GetResourceType(c.path), c.type) << c.path;

    // The file exists, so the null result comes from the extension alone.
    tree.Loose("images/a.PNG", "bytes");
    IResource* resource = nullptr;
    EXPECT_EQ(Printed([&] { resource = tree.cache.GetResource("images/a.PNG"); }),
              "Info: Error: resouce type don't registered - images/a.PNG\n");
    EXPECT_EQ(resource, nullptr);
    EXPECT_EQ(tree.cache.GetCount(), 0u);
}

TEST(CResourceManager, MissingFileIsCachedOnceUntilReleased)
{
    ResourceTree tree;
    IResource* first = nullptr;
    EXPECT_EQ(Printed([&] { first = tree.cache.GetResource("images/missing.png"); }),
              "Info: Error: no such file - images/missing.png\n");
    auto* texture = dynamic_cast<CTextureResource*>(first);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->m_Width, 32);
    EXPECT_EQ(texture->m_Height, 32);
    EXPECT_EQ(texture->m_Texture.size, Vector(32.0f, 32.0f, 0.0f));
    EXPECT_EQ(texture->m_Data, nullptr);

    // Creating the file does not help while the failed resource is cached. The second request
    // returns the same object without printing or reading again.
    tree.Loose("images/missing.png", "now present");
    IResource* again = nullptr;
    EXPECT_EQ(Printed([&] { again = tree.cache.GetResource("images/missing.png"); }), "");
    EXPECT_EQ(again, first);
    first->Release();
    again->Release();

    // Both references are back, so the entry is dropped and the next request goes to the disk.
    tree.cache.ReleaseUnused();
    EXPECT_EQ(tree.cache.GetCount(), 0u);
    IResource* fresh = nullptr;
    EXPECT_EQ(Printed([&] { fresh = tree.cache.GetResource("images/missing.png"); }), "");
    ASSERT_NE(fresh, nullptr);
    // The bytes are not an image, yet nothing is printed and they stay in m_Data. The string is
    // built with the size because the data is not relied on to end in a zero.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(fresh->m_Data.get()), fresh->m_Size), "now present");
    fresh->Release();
}

TEST(CResourceManager, ReleaseUnusedKeepsReferencedResources)
{
    ResourceTree tree;
    tree.Loose("a.ogg", "A");
    tree.Loose("b.ogg", "B");
    IResource* kept = tree.cache.GetResource("a.ogg");
    // Back at zero references at once, so b.ogg is the one entry that ReleaseUnused may drop.
    tree.cache.GetResource("b.ogg")->Release();
    tree.cache.ReleaseUnused();
    EXPECT_EQ(tree.cache.GetCount(), 1u);
    EXPECT_EQ(tree.cache.Find("a.ogg"), kept);
    EXPECT_EQ(tree.cache.Find("b.ogg"), nullptr);
    EXPECT_NE(dynamic_cast<COGGResource*>(kept), nullptr);
    EXPECT_EQ(kept->m_Size, 1u);
}

TEST(CResourceManager, RemapKeysByTheRealPathButTypesByTheAskedOne)
{
    ResourceTree tree;
    tree.Loose("images/real.dat", "picture bytes");
    // The .png of the asked path makes this a texture, as .dat has no type of its own. The real
    // path supplies the 13 bytes and the cache key, so a lookup by the asked path finds nothing.
    tree.map.SetRealPath("images/asked.png", "images/real.dat");
    IResource* resource = tree.cache.GetResource("images/asked.png");
    ASSERT_NE(dynamic_cast<CTextureResource*>(resource), nullptr);
    EXPECT_EQ(resource->GetPath(), "images/real.dat");
    EXPECT_EQ(resource->m_Size, 13u);
    EXPECT_EQ(tree.cache.Find("images/real.dat"), resource);
    EXPECT_EQ(tree.cache.Find("images/asked.png"), nullptr);
    resource->Release();
}

TEST(CResourceManager, XmlResourceParsesOrStaysEmpty)
{
    ResourceTree tree;
    tree.Loose("good.xml", "<root><child/></root>");
    tree.Loose("broken.xml", "<root><child/><unclosed>");
    tree.Loose("empty.xml", "");
    auto* good = dynamic_cast<CXMLResource*>(tree.cache.GetResource("good.xml"));
    ASSERT_NE(good, nullptr);
    EXPECT_STREQ(good->GetRoot().name(), "root");
    EXPECT_TRUE(good->GetRoot().child("child"));

    // A file that does not parse, an empty file and a missing one all print the same line and give
    // a resource with an empty document. In broken.xml the root and child come before the unclosed
    // tag, so the empty document shows that a partial parse is thrown away.
    for (const char* path : {"broken.xml", "empty.xml", "missing.xml"})
    {
        CXMLResource* xml = nullptr;
        EXPECT_EQ(Printed([&] { xml = dynamic_cast<CXMLResource*>(tree.cache.GetResource(path)); }),
                  std::string("Info: Error: no such file - ") + path + "\n");
        ASSERT_NE(xml, nullptr) << path;
        EXPECT_FALSE(xml->GetRoot()) << path;
        EXPECT_FALSE(xml->GetDocument().first_child()) << path;
    }
    auto* broken = dynamic_cast<CXMLResource*>(tree.cache.Find("broken.xml"));
    // The raw bytes, all 24 of them, are still held after the failed parse.
    EXPECT_EQ(broken->m_Size, 24u);
}

TEST(CResourceManager, XmlLoadSuccessThenFailureLeavesNothingOfTheFirst)
{
    ResourceTree tree;
    tree.Loose("a.xml", "<first/>");
    tree.Loose("b.xml", "<second><x>");
    // Used outside the cache, a resource needs its file system set before Load. A failed Load
    // still takes the new path but must not leave the earlier document readable.
    CXMLResource xml;
    xml.SetFileSystem(&tree.fs);
    ASSERT_TRUE(xml.Load("a.xml"));
    EXPECT_STREQ(xml.GetRoot().name(), "first");
    EXPECT_FALSE(xml.Load("b.xml"));
    EXPECT_FALSE(xml.GetRoot());
    EXPECT_EQ(xml.GetPath(), "b.xml");
}

TEST(CResourceManager, StatisticsListSmallestFirst)
{
    ResourceTree tree;
    // 11240 bytes are 10.98 kb, printed as 10 because sizes are cut to whole kilobytes. In the
    // same way mid.xml has 2055 bytes and prints 2, and small.xml has 4 bytes and prints 0.
    tree.Loose("big.ogg", std::string(10 * 1024 + 1000, 'o'));
    tree.Loose("small.xml", "<a/>");
    tree.Loose("mid.xml", "<a>" + std::string(2048, ' ') + "</a>");
    for (const char* path : {"big.ogg", "small.xml", "mid.xml"})
        tree.cache.GetResource(path);
    IResource* missing = nullptr;
    Printed([&] { missing = tree.cache.GetResource("missing.png"); }); // 32 x 32 placeholder: 4 kb
    // A second reference, so that one line shows a count other than 1.
    missing->AddReference();
    // The order follows size, not the order of the requests. The total is 0 + 2 + 4 + 10 = 16 kb,
    // and 16 / 1024 = 0.015625 mb.
    EXPECT_EQ(Printed([&] { tree.cache.PrintStatistics(); }),
              "Info: Resource: small.xml.\n"
              "Info: Size: 0kb. Refs: 1\n"
              "Info: Resource: mid.xml.\n"
              "Info: Size: 2kb. Refs: 1\n"
              "Info: Resource: missing.png.\n"
              "Info: Size: 4kb. Refs: 2\n"
              "Info: Resource: big.ogg.\n"
              "Info: Size: 10kb. Refs: 1\n"
              "Info: -------------------------------------------\n"
              "Info: Total size: 0.015625mb\n");
}

TEST(CResourceManager, TwoThreadsShareOneResourcePerPath)
{
    ResourceTree tree;
    const int paths = 40;
    for (int i = 0; i < paths; ++i)
        tree.Loose("f" + std::to_string(i) + ".xml", "<r i=\"" + std::to_string(i) + "\"/>");
    // One row per thread, so the workers write without a lock. The rows are compared only after
    // the join.
    IResource* seen[2][paths] = {};
    auto worker = [&](int side)
    {
        for (int round = 0; round < 25; ++round)
            for (int i = 0; i < paths; ++i)
            {
                IResource* resource = tree.cache.GetResource("f" + std::to_string(i) + ".xml");
                seen[side][i] = resource;
                // The pointer kept in seen stays usable after this, as nothing calls ReleaseUnused
                // during the test.
                resource->Release();
            }
    };
    std::thread other(worker, 1);
    worker(0);
    other.join();
    for (int i = 0; i < paths; ++i)
    {
        // Equal pointers mean that neither thread made a second object for a path. A count of 0
        // after 25 rounds on each side means that no reference was lost or added by the race.
        EXPECT_EQ(seen[0][i], seen[1][i]);
        EXPECT_EQ(seen[0][i]->GetRefCount(), 0);
    }
    EXPECT_EQ(tree.cache.GetCount(), (size_t)paths);
}

namespace
{
// Holds the read of one path until released, to stand for a slow load.
class GatedFileSystem : public CFileSystem
{
public:
    FileData ReadFile(const std::string& path, const std::string& mode) override
    {
        // Read without the lock, so gated must be set before any thread uses the file system.
        if (path == gated)
        {
            std::unique_lock<std::mutex> lock(mutex);
            started = true;
            changed.notify_all();
            // Waiting gives up the mutex, which lets WaitStarted and Open take it. The gate stays
            // open once opened, so later reads of this path pass straight through.
            changed.wait(lock, [this] { return open; });
        }
        return CFileSystem::ReadFile(path, mode);
    }
    // Returns once the gated read has begun, even if it began before this call, because the flag
    // is tested and not just the signal.
    void WaitStarted()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return started; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        // Both waits share one condition variable, so every waiter is woken and checks its own
        // flag.
        changed.notify_all();
    }

    std::string gated;
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool open = false;
};
} // namespace

TEST(CResourceManager, SlowLoadHoldsUpOnlyItsOwnPath)
{
    ResourceTree tree;
    GatedFileSystem gate;
    gate.SetRootFolder(tree.fs.GetRootFolder());
    gate.gated = "atlases/slow.xml";
    tree.cache.SetFileSystem(&gate);
    tree.Loose("atlases/slow.xml", "<slow/>");
    tree.Loose("fast.xml", "<fast/>");

    IResource* loaderResult = nullptr;
    std::thread loader([&] { loaderResult = tree.cache.GetResource("atlases/slow.xml"); });
    // From here the slow load is known to be in progress, which the rest of the test depends on.
    gate.WaitStarted();
    auto fast = std::async(std::launch::async, [&] { return tree.cache.GetResource("fast.xml"); });
    // The time limit turns a blocked cache into a failed check instead of a hang. It is not an
    // assertion, because returning here would destroy the loader thread before its join and end
    // the program.
    bool fastDone = fast.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    EXPECT_TRUE(fastDone) << "an unrelated request waited for the slow load";
    auto second = std::async(std::launch::async, [&] { return tree.cache.GetResource("atlases/slow.xml"); });
    // Skipped if the fast request is stuck, as this call could then block too and the gate would
    // never open.
    if (fastDone)
        tree.cache.ReleaseUnused(); // the loading resource is kept
    gate.Open();
    loader.join();
    auto* slow = dynamic_cast<CXMLResource*>(second.get());
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(slow, loaderResult);
    EXPECT_STREQ(slow->GetRoot().name(), "slow");
    // One reference for the loader and one for the second request, whether that one arrived before
    // or after the gate opened.
    EXPECT_EQ(slow->GetRefCount(), 2);
    EXPECT_STREQ(dynamic_cast<CXMLResource*>(fast.get())->GetRoot().name(), "fast");
}
