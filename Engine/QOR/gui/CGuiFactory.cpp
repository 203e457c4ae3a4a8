/*
 * Fills a map from layout type names to creator objects and looks creators up by name. The
 * constructor does the filling, so the engine's names are taken before game code can register
 * more; as a name keeps its first creator, a later RegisterType cannot replace them. The widget
 * headers are needed in full because each creator constructs its class.
 */
#include "QOR/gui/CGuiFactory.h"

#include "QOR/gui/CAnimatedObject.h"
#include "QOR/gui/CAssembledObject.h"
#include "QOR/gui/CBaseObject.h"
#include "QOR/gui/CButtonObject.h"
#include "QOR/gui/CCheckBoxObject.h"
#include "QOR/gui/CClip.h"
#include "QOR/gui/CContainerObject.h"
#include "QOR/gui/CGraphicsObject.h"
#include "QOR/gui/CInputTextObject.h"
#include "QOR/gui/CLabelObject.h"
#include "QOR/gui/CListObject.h"
#include "QOR/gui/CParticleObject.h"
#include "QOR/gui/CSliderObject.h"
#include "QOR/gui/CWindowObject.h"
#include "QOR/video/CVideoObject.h"

namespace QOR
{
// The engine's types, in this order: "animated", "assembled", "base",
// "checkbox", "button", "image", "input_text", "container", "label", "list",
// "particle", "slider", "video", "window", "clip".
CGuiFactory::CGuiFactory()
{
    RegisterType<CAnimatedObject>("animated");
    RegisterType<CAssembledObject>("assembled");
    RegisterType<CBaseObject>("base");
    RegisterType<CCheckBoxObject>("checkbox");
    RegisterType<CButtonObject>("button");
    RegisterType<CGraphicsObject>("image");
    RegisterType<CInputTextObject>("input_text");
    RegisterType<CContainerObject>("container");
    RegisterType<CLabelObject>("label");
    RegisterType<CListObject>("list");
    RegisterType<CParticleObject>("particle");
    RegisterType<CSliderObject>("slider");
    RegisterType<CVideoObject>("video");
    RegisterType<CWindowObject>("window");
    RegisterType<CClip>("clip");
}

CGuiFactory::~CGuiFactory() = default;

__abstractGuiCreator* CGuiFactory::GetCreator(const std::string& name) const
{
    // Uses find, because operator[] would insert an empty entry for an unknown name. The map keeps
    // ownership of the creator, so the caller must not delete it.
    auto it = m_Creators.find(name);
    return it == m_Creators.end() ? nullptr : it->second.get();
}
} // namespace QOR
