/*
 * Checks how CConfig turns the elements of an XML file into typed values. Store::Load writes the
 * file, clears the cache and loads the config through it; the getters then copy a value into the
 * caller's variable, or leave that variable alone when the id is not held under that type. Most
 * tests therefore start from a sentinel value that shows whether a getter wrote anything. A load
 * replaces the former contents, even when the file cannot be used.
 */
#include "QOR/config/CConfig.h"

#include "support/Printed.h"
#include "support/ResourceTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace QOR;
using qortest::Printed;
using qortest::ResourceTree;

namespace
{
std::string Element(const std::string& id, const std::string& type, const std::string& value)
{
    return "<element id=\"" + id + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
}

// Member order matters: config takes the address of the cache inside tree, so tree must be built
// first and destroyed last.
struct Store
{
    ResourceTree tree;
    CConfig config{&tree.cache};

    bool Load(const std::string& body)
    {
        tree.Loose("xml/config.xml", "<config>" + body + "</config>");
        // Drops the unreferenced copy left by an earlier load. Without this a second Load could
        // get the cached text instead of the file just written.
        tree.cache.ReleaseUnused();
        return config.Load("xml/config.xml");
    }
};
} // namespace

TEST(CConfig, TypesAndConversions)
{
    Store store;
    ASSERT_TRUE(store.Load(Element("i", "int", "42") + Element("neg", "int", "-7x") +
                           Element("f", "float", "0.1") + Element("s", "string", " spaced text ") +
                           Element("t", "bool", "true") +
                           "<element id=\"bare_int\" type=\"int\"/><element id=\"bare_s\" type=\"string\"/>" +
                           "<other id=\"o\" type=\"int\" value=\"1\"/>"));
    // bare starts at 5 and ends at 0, so an element without a value is stored as zero, while other
    // keeps 9 because its tag is not "element".
    int i = 0, neg = 0, bare = 5, other = 9;
    float f = 0.0f;
    std::string s, bareString = "default";
    bool t = false;
    store.config.GetInt(i, "i");
    store.config.GetInt(neg, "neg");
    store.config.GetInt(bare, "bare_int");
    store.config.GetInt(other, "o");
    store.config.GetFloat(f, "f");
    store.config.GetString(s, "s");
    store.config.GetString(bareString, "bare_s");
    store.config.GetBool(t, "t");
    EXPECT_EQ(i, 42);
    // Reading stops at the first character that is not part of the number, so "-7x" gives -7.
    EXPECT_EQ(neg, -7);
    EXPECT_EQ(bare, 0);
    EXPECT_EQ(other, 9);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(s, " spaced text ");
    EXPECT_EQ(bareString, "");
    EXPECT_TRUE(t);
}

TEST(CConfig, OnlyExactTrueIsTrue)
{
    const std::pair<const char*, bool> cases[] = {{"true", true}, {"TRUE", false}, {"True", false},
                                                  {"1", false},   {"yes", false},  {"true ", false},
                                                  {"", false}};
    for (const auto& [text, expected] : cases)
    {
        Store store;
        store.Load(Element("b", "bool", text));
        // Starting from the opposite value means the check passes only if GetBool really writes,
        // which matters for the false cases.
        bool value = !expected;
        store.config.GetBool(value, "b");
        EXPECT_EQ(value, expected) << '"' << text << '"';
    }
}

TEST(CConfig, TypesAreIsolatedAndSpelledExactly)
{
    Store store;
    // The id "k" is held twice, once as a float and once as a string, without a clash. "Int" with
    // a capital matches no known type, so "cap" is not found as an int.
    store.Load(Element("k", "float", "2.5") + Element("k", "string", "text") + Element("cap", "Int", "3") +
               Element("dup", "int", "1") + Element("dup", "int", "2"));
    int asInt = -1;
    store.config.GetInt(asInt, "k");
    EXPECT_EQ(asInt, -1);
    float asFloat = 0.0f;
    store.config.GetFloat(asFloat, "k");
    EXPECT_EQ(asFloat, 2.5f);
    std::string asString;
    store.config.GetString(asString, "k");
    EXPECT_EQ(asString, "text");
    bool asBool = true;
    store.config.GetBool(asBool, "k");
    EXPECT_TRUE(asBool);
    int cap = -1;
    store.config.GetInt(cap, "cap");
    EXPECT_EQ(cap, -1);
    int dup = 0;
    store.config.GetInt(dup, "dup");
    // For a repeated id of the same type the later element wins.
    EXPECT_EQ(dup, 2);
}

TEST(CConfig, ReloadReplacesEverything)
{
    Store store;
    store.Load(Element("gone", "int", "1") + Element("stays", "int", "2"));
    store.Load(Element("stays", "int", "3"));
    int gone = -1, stays = -1;
    store.config.GetInt(gone, "gone");
    store.config.GetInt(stays, "stays");
    EXPECT_EQ(gone, -1);
    EXPECT_EQ(stays, 3);
    EXPECT_EQ(store.config.GetPath(), "xml/config.xml");
}

TEST(CConfig, MissingOrBrokenFileEmptiesTheStoreAndStillSucceeds)
{
    struct Case
    {
        const char* file; // nullptr: no file at all
        const char* printed;
    };
    // An unclosed root, an empty file and a lone comment print the same line as an absent file.
    const Case cases[] = {{nullptr, "Info: Error: no such file - xml/config.xml\n"},
                          {"<config><element id=\"a\" type=\"int\" value=\"1\"/>",
                           "Info: Error: no such file - xml/config.xml\n"},
                          {"", "Info: Error: no such file - xml/config.xml\n"},
                          {"<!-- only a comment -->", "Info: Error: no such file - xml/config.xml\n"}};
    for (const Case& c : cases)
    {
        Store store;
        // A good load comes first, so that a value of 5 exists and the failing load has something
        // to clear.
        store.Load(Element("a", "int", "5"));
        std::remove(store.tree.folder.PathOf("Resources/xml/config.xml").c_str());
        if (c.file)
            store.tree.Loose("xml/config.xml", c.file);
        // The cached good copy has to go, or the next load would not touch the disk.
        store.tree.cache.ReleaseUnused();
        bool result = false;
        EXPECT_EQ(Printed([&] { result = store.config.Load("xml/config.xml"); }), c.printed);
        EXPECT_TRUE(result);
        int a = -1;
        store.config.GetInt(a, "a");
        EXPECT_EQ(a, -1);
        // The failed resource stays in the cache as an entry, but the config holds no reference to
        // it.
        EXPECT_EQ(store.tree.cache.Find("xml/config.xml")->GetRefCount(), 0);
    }
}

TEST(CConfig, LoadGivesItsReferenceBack)
{
    Store store;
    store.Load(Element("a", "int", "5"));
    IResource* resource = store.tree.cache.Find("xml/config.xml");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetRefCount(), 0);
    // A config built without a cache reports success too, yet it ends up holding no values.
    CConfig unbound;
    EXPECT_TRUE(unbound.Load("xml/config.xml"));
    int a = -1;
    unbound.GetInt(a, "a");
    EXPECT_EQ(a, -1);
}

TEST(CConfig, FloatsPastTheSingleRangeBecomeInfinite)
{
    Store store;
    // The largest float is about 3.4e38, so both numbers fit a double but turn into infinity, with
    // their sign kept, once narrowed.
    store.Load(Element("big", "float", "1e39") + Element("small", "float", "-1e300"));
    float big = 0.0f, small = 0.0f;
    store.config.GetFloat(big, "big");
    store.config.GetFloat(small, "small");
    EXPECT_EQ(big, INFINITY);
    EXPECT_EQ(small, -INFINITY);
}
