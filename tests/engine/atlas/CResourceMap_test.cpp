/*
 * Checks how an edition picks a table of path replacements and how that table is applied. Load
 * reads the edition file, uses the name found there to choose a folder, and reads the table from
 * it, so the second path depends on the first result. GetRealPath then answers from the table, and
 * the cache uses the same map when it opens a resource.
 */
#include "QOR/atlas/CResourceMap.h"

#include "QOR/resource/CXMLResource.h"
#include "support/Printed.h"
#include "support/ResourceTree.h"

#include <gtest/gtest.h>

using namespace QOR;
using qortest::Printed;
using qortest::ResourceTree;

namespace
{
const char* kEdition = "<config><element id=\"edition\" type=\"string\" value=\"steam\"/></config>";
}

TEST(CResourceMap, EditionTableRemapsPaths)
{
    ResourceTree tree;
    tree.Loose("edition.xml", kEdition);
    // The folder name "steam" comes from kEdition. The rows cover a normal entry, a repeated key,
    // a missing and an empty real_path, and an element with another name.
    tree.Loose("xml/editions/steam/resources_map.xml",
               "<map>"
               "<resource path=\"images/logo.png\" real_path=\"images/logo_steam.png\"/>"
               "<resource path=\"dup.xml\" real_path=\"first.xml\"/>"
               "<resource path=\"dup.xml\" real_path=\"second.xml\"/>"
               "<resource path=\"no_real.xml\"/>"
               "<resource path=\"empty_real.xml\" real_path=\"\"/>"
               "<other path=\"x\" real_path=\"y\"/>"
               "</map>");
    tree.Loose("images/logo_steam.png", "steam logo");
    EXPECT_EQ(Printed([&] { tree.map.Load("edition.xml", "xml/editions", tree.cache); }), "");
    EXPECT_EQ(tree.map.GetEdition(), "steam");
    EXPECT_EQ(tree.map.GetRealPath("images/logo.png"), "images/logo_steam.png");
    EXPECT_EQ(tree.map.GetRealPath("dup.xml"), "second.xml");
    EXPECT_EQ(tree.map.GetRealPath("no_real.xml"), "no_real.xml");
    EXPECT_EQ(tree.map.GetRealPath("empty_real.xml"), "empty_real.xml");
    EXPECT_EQ(tree.map.GetRealPath("x"), "x");
    EXPECT_EQ(tree.map.GetRealPath("Images/logo.png"), "Images/logo.png");
    // Six rows leave two entries, images/logo.png and dup.xml, because the later duplicate
    // overwrites the earlier one and incomplete rows are dropped.
    EXPECT_EQ(tree.map.GetMap().size(), 2u);

    // The cache files the resource under its real path, so both names lead to one object. "steam
    // logo" has 10 bytes.
    IResource* logo = tree.cache.GetResource("images/logo.png");
    EXPECT_EQ(tree.cache.Find("images/logo_steam.png"), logo);
    EXPECT_EQ(logo->m_Size, 10u);
    logo->Release();
    EXPECT_EQ(tree.cache.Find("edition.xml")->GetRefCount(), 0);
    EXPECT_EQ(tree.cache.Find("xml/editions/steam/resources_map.xml")->GetRefCount(), 0);
}

TEST(CResourceMap, MissingFilesGiveTheDefaultEditionAndAnEmptyTable)
{
    ResourceTree tree;
    // The second message already names desktop_paid, so the default is chosen before the table is
    // opened.
    EXPECT_EQ(Printed([&] { tree.map.Load("edition.xml", "xml/editions", tree.cache); }),
              "Info: Error: no such file - edition.xml\n"
              "Info: Error: no such file - xml/editions/desktop_paid/resources_map.xml\n");
    EXPECT_EQ(tree.map.GetEdition(), "desktop_paid");
    EXPECT_TRUE(tree.map.GetMap().empty());
    EXPECT_EQ(tree.map.GetRealPath("a.png"), "a.png");
}

TEST(CResourceMap, EmptyEditionNameFallsBackToTheDefault)
{
    ResourceTree tree;
    tree.Loose("edition.xml", "<config><element id=\"edition\" type=\"string\" value=\"\"/></config>");
    tree.Loose("xml/editions/desktop_paid/resources_map.xml",
               "<m><resource path=\"a.png\" real_path=\"b.png\"/></m>");
    tree.map.Load("edition.xml", "xml/editions", tree.cache);
    EXPECT_EQ(tree.map.GetEdition(), "desktop_paid");
    EXPECT_EQ(tree.map.GetRealPath("a.png"), "b.png");
}
