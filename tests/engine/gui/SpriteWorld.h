#pragma once
// A stand-in host, a renderer, a resource cache over a temporary folder and an
// atlas manager handed to the screen tree in place of the engine's services.
#include "QOR/atlas/CAtlasManager.h"
#include "QOR/gui/EngineAccess.h"
#include "QOR/resource/CTextureResource.h"
#include "support/DetachedEngine.h"
#include "support/RenderHarness.h"
#include "support/ResourceTree.h"

#include <string>

namespace qortest
{
struct SpriteWorld
{
    DetachedEngine detached;
    RenderHarness harness;
    ResourceTree tree;
    QOR::CAtlasManager atlases;

    // gl: a real device in an offscreen window; else the recording one.
    explicit SpriteWorld(bool gl = false, float width = 1024.0f, float height = 768.0f)
        : harness(gl, width, height)
    {
        tree.cache.SetTextureManager(&harness.textures);
        QOR::CTextureResource::SetPlaceholderSource(&harness.textures);
        QOR::GuiServices services;
        services.render = &harness.render;
        services.resources = &tree.cache;
        services.resourceMap = &tree.map;
        services.atlases = &atlases;
        services.textures = &harness.textures;
        services.locale = "de";
        QOR::SetGuiServices(services);
    }
    ~SpriteWorld()
    {
        QOR::SetGuiServices(QOR::GuiServices());
        // Resources showing the placeholder must still know it when they go.
        tree.cache.ReleaseUnused();
        QOR::CTextureResource::SetPlaceholderSource(nullptr);
    }
    void Png(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) const
    {
        std::vector<uint8_t> bytes = MakeSolidPng(w, h, r, g, b, a);
        tree.Loose(path, std::string(bytes.begin(), bytes.end()));
    }
    // One atlas "ui" of 256 x 128 whose image "ui_0.png" holds region "knob" at (64, 32), 32 x 16.
    void Atlas()
    {
        Png("atlases/ui_0.png", 256, 128, 0, 0, 255);
        tree.Loose(
            "atlases/ui.xml",
            "<atlas width=\"256\" height=\"128\"><image id=\"knob\" atlas=\"ui_0.png\" u1=\"0.25\" "
            "v1=\"0.25\" u2=\"0.375\" v2=\"0.375\" width=\"32\" height=\"16\" ox=\"2\" oy=\"3\"/></atlas>");
        atlases.LoadFolder("atlases", tree.fs, tree.cache);
    }
    int Refs(const std::string& key)
    {
        return tree.cache.Find(key) ? tree.cache.Find(key)->GetRefCount() : -1;
    }
};
} // namespace qortest
