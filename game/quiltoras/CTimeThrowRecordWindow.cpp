/*
 * Shows the record passed to Init and hides on a click on "ok_button".
 */
#include "quiltoras/CTimeThrowRecordWindow.h"

#include "quiltoras/LabelTemplate.h"

namespace quiltoras
{
namespace
{
const char* const kLayout = "xml/screens/quiltora/window_time_throw_record.xml";
} // namespace

void CTimeThrowRecordWindow::Init(int record)
{
    // The layout is loaded first because the label is looked up in it; without the label no text
    // is set.
    LoadLayout(kLayout);
    m_RecordValue = FindLabel(this, "record_value", kLayout);
    if (m_RecordValue)
        m_RecordValue->SetText(QOR::IntToWString(record));
}

void CTimeThrowRecordWindow::DispatchEvent(QOR::Event event, QOR::CBaseObject* sender)
{
    if (event.type == QOR::EVENT_CLICK && sender && sender->GetName() == "ok_button")
        Hide();
}
} // namespace quiltoras
