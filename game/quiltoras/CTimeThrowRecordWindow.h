#pragma once
#include "common/CGameWindow.h"

namespace QOR
{
class CLabelObject;
} // namespace QOR

namespace quiltoras
{
// Congratulates the current player on the best run of all profiles; opened
// over the complete window, which stays open under it.
class CTimeThrowRecordWindow : public game::CGameWindow
{
public:
    explicit CTimeThrowRecordWindow(const std::string& name = "timeThrowRecordWindow")
        : game::CGameWindow(name)
    {
    }

    void DispatchEvent(QOR::Event event, QOR::CBaseObject* sender) override;
    // Loads the layout and shows the record.
    virtual void Init(int record);

    QOR::CLabelObject* m_RecordValue = nullptr;

private:
    using game::CGameWindow::Init;
};
} // namespace quiltoras
