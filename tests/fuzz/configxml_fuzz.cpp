// Feeds the configuration, atlas and edition-remap readers one arbitrary XML
// document, parsed as the resource cache parses it.
#include "FuzzStartUp.h"
#include "QOR/atlas/CAtlasManager.h"
#include "QOR/atlas/CResourceMap.h"
#include "QOR/config/CConfig.h"

#include <cmath>
#include <cstdint>
#include <pugixml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::FuzzStartUp();
    pugi::xml_document document;
    // Input that fails to parse leaves an empty document, so the readers still run, with a null
    // root node.
    if (!document.load_buffer(data, size))
        document.reset();
    pugi::xml_node root = document.document_element();

    QOR::CConfig config;
    config.Parse(root);
    int i = 0;
    float f = 0.0f;
    bool b = false;
    std::string s;
    // One key is asked for as four types, so the same stored text meets each conversion.
    config.GetInt(i, "a");
    config.GetFloat(f, "a");
    config.GetBool(b, "a");
    config.GetString(s, "a");

    QOR::CAtlasManager atlases;
    atlases.ParseAtlas(root, "atlases", "atlases/fuzz.xml", "fuzz");
    for (const auto& [id, region] : atlases.GetRegions())
        (void)id, (void)region;

    QOR::CResourceMap map;
    map.ParseMap(root);
    // Each entry must have a non-empty target, and looking up its path must give that same target;
    // otherwise the trap ends the process and the fuzzer reports the input.
    for (const auto& [path, real] : map.GetMap())
        if (real.empty() || map.GetRealPath(path) != real)
            __builtin_trap();
    return 0;
}
