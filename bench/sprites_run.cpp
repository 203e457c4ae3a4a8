// Whole-program sprite benchmark: N alpha-blended 32 x 32 quads of one texture
// at seeded random places over a shown 1024 x 768 window, each moved a pixel
// every frame, after 10 unmeasured warm-up frames; the same work as the peer
// benchmarks of other 2D libraries. One row samples nearest, the last one
// bilinear as the engine does.
// Usage: sprites_run [quads] [frames] [nearest|bilinear|both]
#include "support/RenderHarness.h"

#include "d3d9/GlReadback.h"
#include "win32/Windows.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

namespace
{
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSide = 32;
constexpr int kWarmUp = 10;

struct Row
{
    double framesPerSecond;
    double cpuMs;
    double drawCalls;
    double submitMs; // our own code: SetQuad, state calls, AddMesh, the batch flushes without GL's draw
    double glDrawMs; // inside GL's draw calls: the driver's vertex work
};

Row Measure(qortest::RenderHarness& h, QOR::Texture& texture, int quads, int frames, bool nearest)
{
    // Top-left corners in window pixels, as the peers place theirs.
    std::mt19937 random(1);
    std::vector<QOR::Vector> corners(quads);
    for (QOR::Vector& c : corners)
        c = QOR::Vector(float(random() % (kWidth - kSide)), float(random() % (kHeight - kSide)));
    IDirect3DDevice9* device = h.render.m_Device;
    QOR::CMesh mesh;
    mesh.Create(4, 6);
    QOR::Transform transform;
    double submitSeconds = 0.0;
    auto frame = [&]
    {
        h.render.BeginFrame();
        auto submitStart = std::chrono::steady_clock::now();
        for (QOR::Vector& c : corners)
        {
            c.x = float(int(c.x + 1) % (kWidth - kSide));
            transform.position = QOR::Vector(c.x - kWidth / 2, c.y - kHeight / 2);
            mesh.SetQuad(QOR::UVRect(), transform, QOR::Vector(kSide, kSide), 0xFFFFFFFF, QOR::Vector(0, 0));
            h.render.SetBlendMode(QOR::BLEND_NORMAL);
            h.render.SetWrap(false);
            h.render.AddMesh(&texture, mesh);
        }
        h.render.Flush(true);
        submitSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - submitStart).count();
        // The engine's sprite states are in force from the first flush on.
        DWORD filter = nearest ? D3DTEXF_POINT : D3DTEXF_LINEAR;
        device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, nearest ? D3DTEXF_POINT : D3DTEXF_ANISOTROPIC);
        h.render.ForgetCurrentTexture();
        h.render.Flush(false);
        h.render.EndFrame();
    };
    for (int f = 0; f < kWarmUp; ++f)
        frame();
    submitSeconds = 0.0;
    double drawBefore = d3d9::DrawCallSeconds(device);
    long callsBefore = h.render.m_TotalDrawCalls;
    std::clock_t cpuStart = std::clock();
    auto wallStart = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f)
        frame();
    std::vector<uint32_t> pixels;
    UINT w = 0, hgt = 0;
    d3d9::ReadBackBuffer(device, pixels, w, hgt); // waits for the rasterizer
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    double glDraw = d3d9::DrawCallSeconds(device) - drawBefore;
    Row row;
    row.framesPerSecond = frames / wall;
    row.cpuMs = cpu * 1000.0 / frames;
    row.drawCalls = double(h.render.m_TotalDrawCalls - callsBefore) / frames;
    row.glDrawMs = glDraw * 1000.0 / frames;
    row.submitMs = (submitSeconds - glDraw) * 1000.0 / frames;
    return row;
}
} // namespace

int main(int argc, char** argv)
{
    int quads = argc > 1 ? std::atoi(argv[1]) : 5000;
    int frames = argc > 2 ? std::atoi(argv[2]) : 120;
    const char* rows = argc > 3 ? argv[3] : "both";
    qortest::RenderHarness h(true, float(kWidth), float(kHeight));
    if (!h.Ready())
    {
        std::printf("sprites_run: no OpenGL device, nothing measured\n");
        return 0;
    }
    // A hidden window may never be composed; the peers draw into shown ones.
    ShowWindow(h.window->hwnd, SW_SHOW);
    std::vector<uint8_t> file = qortest::MakeSolidPng(kSide, kSide, 200, 120, 40, 160);
    QOR::Texture texture;
    h.textures.CreateTextureFromMemory("sprite.png", file.data(), file.size(), texture);

    // CPU time is the whole process's, the GL rasterizer's threads included.
    if (std::strcmp(rows, "bilinear") != 0)
    {
        Row r = Measure(h, texture, quads, frames, true);
        std::printf(
            "sprites_run nearest: %d quads x %d frames: %.1f frames/s, %.3f ms CPU per frame, %.1f draw "
            "calls per frame, %.3f ms submit per frame, %.3f ms in GL draw calls per frame, %.1f ns "
            "submit per quad\n",
            quads, frames, r.framesPerSecond, r.cpuMs, r.drawCalls, r.submitMs, r.glDrawMs,
            r.submitMs * 1e6 / quads);
    }
    if (std::strcmp(rows, "nearest") != 0)
    {
        // The line run_sprites.sh reads: bilinear, as the engine samples.
        Row r = Measure(h, texture, quads, frames, false);
        std::printf(
            "sprites_run: %d quads x %d frames: %.1f frames/s, %.3f ms CPU per frame, %.1f draw calls per "
            "frame, %.3f ms submit per frame, %.3f ms in GL draw calls per frame, %.1f ns submit per "
            "quad, bilinear\n",
            quads, frames, r.framesPerSecond, r.cpuMs, r.drawCalls, r.submitMs, r.glDrawMs,
            r.submitMs * 1e6 / quads);
    }
    std::fflush(stdout);
    h.textures.ReleaseTexture(texture);
    return 0;
}
