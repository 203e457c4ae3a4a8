#pragma once
#include "QOR/core/Log.h"
#include "QOR/core/StringUtils.h"
#include "QOR/gui/CBaseObject.h"
#include "QOR/gui/CLabelObject.h"

#include <string>

namespace quiltoras
{
// A label's text as its layout gave it, with the first "%s" replaced.
inline void FillLabelTemplate(QOR::CLabelObject* label, const std::wstring& value)
{
    if (label)
        label->SetText(QOR::ReplaceInWString(label->GetInitialText(), L"%s", value, false));
}

// A direct child label of a window's layout; a missing one is reported once,
// here, and stays null.
inline QOR::CLabelObject* FindLabel(QOR::CBaseObject* parent, const char* name, const char* layout)
{
    auto* label = parent ? dynamic_cast<QOR::CLabelObject*>(parent->GetChild(name)) : nullptr;
    if (!label)
        QOR::LogInfo("%s: %s not found", layout, name);
    return label;
}
} // namespace quiltoras
