// Loads a font description and lays out labels with it from a layout: the
// input is the description, a zero byte, then the layout. Each label is laid
// out again at every hot spot and with a maximum width.
#include "FuzzStartUp.h"
#include "QOR/gui/CBaseObject.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/text/CFontManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::DetachedEngine& detached = qortest::FuzzStartUp();
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    if (!split)
        return 0;
    pugi::xml_document description;
    if (!description.load_buffer(data, size_t(split - data)))
        description.reset();
    // Every layout's "font" names this one font; labels keep a reference to it.
    QOR::CFontManager::ParseDescription(description, detached.fonts.GetFont("fuzz"));

    pugi::xml_document layout;
    if (!layout.load_buffer(split + 1, size - size_t(split - data) - 1))
        return 0;
    QOR::CBaseObject root("root");
    root.LoadFromXml(layout.first_child(), nullptr);
    for (QOR::CBaseObject* child : root.GetChildren())
    {
        QOR::CLabelObject* label = dynamic_cast<QOR::CLabelObject*>(child);
        if (!label)
            continue;
        for (int hotSpot = QOR::HS_UL; hotSpot <= QOR::HS_CUSTOM; ++hotSpot)
            label->SetHotSpot(hotSpot);
        label->SetMaxWidth(40.0f);
        label->SetText(label->GetText() + L"\n" + label->GetText());
        (void)label->GetRunWidth(0, int(std::min<size_t>(label->GetText().size(), 64)));
    }
    root.Draw();
    return 0;
}
