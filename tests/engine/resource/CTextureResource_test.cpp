/*
 * Checks how an image file becomes a device texture, and who may release it. The fixture joins a
 * resource cache to the texture manager of a render harness and publishes that manager as the
 * source of the placeholder. A good image is uploaded and its file bytes are dropped, an unusable
 * one keeps its bytes and has no texture, and a missing one borrows the shared placeholder. The
 * cache must never release that borrowed texture, even once its source has been withdrawn.
 */
#include "QOR/resource/CTextureResource.h"

#include "QOR/resource/CResourceManager.h"
#include "support/Printed.h"
#include "support/RenderHarness.h"
#include "support/ResourceTree.h"

#include "d3d9/d3d9.h"

#include <gtest/gtest.h>

using namespace QOR;
using qortest::Printed;

namespace
{
std::string Bytes(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The order of the members matters: the tree and its cache are destroyed before the harness, so
// the texture manager outlives the resources that use it. The destructor body withdraws the
// placeholder source before either goes.
struct Textured
{
    qortest::RenderHarness harness{false};
    qortest::ResourceTree tree;

    Textured()
    {
        // The placeholder is made before the manager is published, so there is a texture to borrow
        // from the first request on.
        harness.textures.CreatePlaceholderTexture();
        tree.cache.SetTextureManager(&harness.textures);
        CTextureResource::SetPlaceholderSource(&harness.textures);
    }
    ~Textured() { CTextureResource::SetPlaceholderSource(nullptr); }

    CTextureResource* Get(const std::string& path)
    {
        return dynamic_cast<CTextureResource*>(tree.cache.GetResource(path));
    }
};
} // namespace

TEST(CTextureResource, ImageBecomesATextureAndDropsItsBytes)
{
    Textured t;
    ASSERT_TRUE(t.harness.Ready());
    // Width and height differ so that swapping them would show.
    t.tree.Loose("images/a.png", Bytes(qortest::MakeSolidPng(4, 2, 255, 0, 0, 128)));
    CTextureResource* texture = nullptr;
    EXPECT_EQ(Printed([&] { texture = t.Get("images/a.png"); }), "");
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->m_Texture.texture, nullptr);
    EXPECT_FALSE(texture->IsPlaceholderRecord());
    EXPECT_EQ(texture->m_Width, 4);
    EXPECT_EQ(texture->m_Height, 2);
    EXPECT_EQ(texture->m_Data, nullptr);
    texture->Release();
    t.tree.cache.ReleaseUnused();
}

TEST(CTextureResource, UnusablePngKeepsNoTextureAndIsReportedForWhatIsWrong)
{
    qortest::PngSpec rgb;
    // In PNG, colour type 2 is RGB without an alpha channel.
    rgb.colorType = 2;
    rgb.rows = {0, 1, 2, 3};
    std::vector<uint8_t> cut = qortest::MakeSolidPng(4, 4, 1, 2, 3, 4);
    // Half the file keeps the start of the PNG but loses its end, so decoding fails.
    cut.resize(cut.size() / 2);
    struct Case
    {
        const char* path;
        std::vector<uint8_t> bytes;
        const char* printed;
    };
    const Case cases[] = {
        {"images/rgb.png", qortest::MakePng(rgb),
         "Info: Error: image has no alpha channel - images/rgb.png\n"},
        {"images/cut.png", cut, "Info: Error: image cannot be decoded - images/cut.png\n"},
    };
    for (const Case& c : cases)
    {
        Textured t;
        t.tree.Loose(c.path, Bytes(c.bytes));
        CTextureResource* texture = nullptr;
        EXPECT_EQ(Printed([&] { texture = t.Get(c.path); }), c.printed);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->m_Texture.texture, nullptr);
        // The bytes are dropped only after a successful upload. Unlike a missing file, an unusable
        // one does not get the placeholder texture.
        EXPECT_NE(texture->m_Data, nullptr);
    }
}

TEST(CTextureResource, MissingImageShowsThePlaceholderWhichIsNeverReleased)
{
    Textured t;
    IDirect3DTexture9* placeholder = t.harness.textures.GetPlaceholder().texture;
    ASSERT_NE(placeholder, nullptr);
    CTextureResource* texture = nullptr;
    Printed([&] { texture = t.Get("images/missing.png"); });
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->m_Texture.texture, placeholder);
    EXPECT_TRUE(texture->IsPlaceholderRecord());
    EXPECT_EQ(texture->m_Width, 32);
    texture->Release();
    t.tree.cache.ReleaseUnused();

    CTextureResource* shared = CTextureResource::GetPlaceholder();
    EXPECT_EQ(shared, CTextureResource::GetPlaceholder());
    EXPECT_EQ(shared->m_Texture.texture, placeholder);
    EXPECT_EQ(shared->m_Width, 32);
    EXPECT_EQ(shared->m_Height, 32);
    EXPECT_EQ(shared->m_Data, nullptr);
    // Still alive: the release pass did not release the shared placeholder.
    placeholder->AddRef();
    // Release returns the count that remains, so the pair reads it without changing it. A result
    // of 1 means that the borrowing resources neither kept a reference nor gave one away.
    EXPECT_EQ(placeholder->Release(), 1u);
}

TEST(CTextureResource, PlaceholderIsNotReleasedWhenItsSourceIsGoneFirst)
{
    Textured t;
    IDirect3DTexture9* placeholder = t.harness.textures.GetPlaceholder().texture;
    ASSERT_NE(placeholder, nullptr);
    CTextureResource* texture = nullptr;
    Printed([&] { texture = t.Get("images/missing.png"); });
    texture->Release();
    // The engine unpublishes the placeholder before its cache is destroyed.
    CTextureResource::SetPlaceholderSource(nullptr);
    // The resource is dropped when there is no published placeholder left to compare its texture
    // with. It must still know that the texture is borrowed, or the count below would no longer be
    // 1.
    t.tree.cache.ReleaseUnused();
    placeholder->AddRef();
    EXPECT_EQ(placeholder->Release(), 1u);
}
