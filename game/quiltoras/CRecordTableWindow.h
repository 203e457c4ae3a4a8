#pragma once
#include "common/CGameWindow.h"

#include <utility>
#include <vector>

namespace QOR
{
class CLabelObject;
} // namespace QOR

namespace quiltoras
{
// The best time-throw runs of all profiles, one row per ranked profile (name
// and record); "no_record_label" shows while nobody has a record.
class CRecordTableWindow : public game::CGameWindow
{
public:
    explicit CRecordTableWindow(const std::string& name = "recordTableWindow") : game::CGameWindow(name) {}
    ~CRecordTableWindow() override;

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    // Loads the layout; with a created profile, binds a row per slot.
    void Init() override;
    void OnShow() override;

    // Name and score labels of row j (either may be null when the layout lacks it).
    std::vector<std::pair<QOR::CLabelObject*, QOR::CLabelObject*>> m_Rows;
};
} // namespace quiltoras
