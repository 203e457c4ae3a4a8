/*
 * Checks the numeric identities of the script-bound classes against fixed values. Each row pairs
 * the text from TypeID<T>::Name() with the id expected for it; the loop computes the id from the
 * text, compares the two and collects the ids in a set to find clashes. The closing checks pin two
 * of the texts and the direct call to Id().
 */
#include "QOR/script/ScriptTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
struct Identity
{
    const char* text;
    uint32_t id;
};

template <class T> Identity Of(uint32_t id)
{
    return {SLB::TypeID<T>::Name(), id};
}
} // namespace

// The values were computed apart from this code, from the rule and the texts.
TEST(ScriptTypes, EveryBoundClassHasItsIdentityAndNoTwoShareOne)
{
    using namespace QOR;
    // The ids are literals, so a change to the rule or to the spelling of a class's text fails its
    // row.
    const Identity identities[] = {
        Of<CActionQueue>(1208510865),
        Of<Closure<void()>>(181329875),
        Of<CActionHelper>(2056774864),
        Of<CBaseAction>(1921912525),
        Of<CCallbackLUAAction>(1920510853),
        Of<CHideAction>(21276660),
        Of<CShowAction>(1359191537),
        Of<CSleepAction>(331881925),
        Of<CMoveByAction>(1443478240),
        Of<CMoveToAction>(1883556452),
        Of<CMoveToBezierAction>(156391271),
        Of<CScaleByAction>(1733008837),
        Of<CScaleToAction>(1936666517),
        Of<CPlayVideoAction>(2015508599),
        Of<CBaseObject>(1037267860),
        Of<CAnimatedObject>(1671332544),
        Of<CParticleObject>(1401155223),
        Of<CGraphicsObject>(2041979172),
        Of<CClip>(2011921080),
        Of<LUA_BASE::CGUILuaHelper>(7271985),
        Of<CBaseScene>(866957699),
        Of<CTimeManager>(291118224),
        Of<CSoundManager>(2104817360),
        Of<CRandom>(244241069),
        Of<Vector>(1549085696),
        Of<FloatColor>(674737187),
        Of<Color>(792691307),
        Of<Event>(1458069439),
    };
    std::set<uint32_t> seen;
    for (const Identity& identity : identities)
    {
        EXPECT_EQ(SLB::ComputeTypeId(identity.text), identity.id) << identity.text;
        // insert reports false for an id already in the set, so a clash is shown at the later of
        // the two rows.
        EXPECT_TRUE(seen.insert(identity.id).second) << identity.text;
    }
    EXPECT_STREQ(SLB::TypeID<Vector>::Name(), "SLB::TypeID<class QOR::Vector>::Name");
    EXPECT_STREQ(SLB::TypeID<Closure<void()>>::Name(),
                 "SLB::TypeID<struct Closure<void __cdecl(void)> >::Name");
    EXPECT_EQ(SLB::TypeID<Vector>::Id(), 1549085696u);
}
