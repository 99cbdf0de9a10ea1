/*
 * Feeds a ParamSetWriter in memory and compares the two texts it builds side by side, XML and
 * properties. Values go in one at a time under a key; neighbours with the same key share an
 * element, and a different key closes it and opens the next. Finish closes the last element and
 * the root.
 */
#include "export/paramsetwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using nivor::ParamSetWriter;

TEST(ParamSetWriter, GroupsValuesOfTheSameKeyAndOpensAnElementPerChange)
{
    ParamSetWriter w;
    w.Int("jgs", 366);
    w.Int("jgs", 366);
    w.Float("plden", 7.5f);
    w.Int("plform", 1);
    w.Float("plden", 0.0f);
    w.IntPair("iwtype", 1, 2);
    w.Float("atmp", 101.32f);
    // Small values switch to exponent form, here 1.000E-07, within the same element as 101.32.
    w.Float("atmp", 1e-7f);
    w.Finish();
    EXPECT_EQ(w.Xml(), "\t<qor:data href=\"jgs\">\n\t   366\n\t   366\n"
                       "\t</qor:data>\n\t<qor:data href=\"plden\">\n\t   7.5  \n"
                       "\t</qor:data>\n\t<qor:data href=\"plform\">\n\t   1\n"
                       "\t</qor:data>\n\t<qor:data href=\"plden\">\n\t   0.0  \n"
                       "\t</qor:data>\n\t<qor:data href=\"iwtype\">\n\t   1\t   2\n"
                       "\t</qor:data>\n\t<qor:data href=\"atmp\">\n\t   101.32  \n\t   1.000E-07  \n"
                       "  </qor:data>\n</qor:paramset>\n");
    EXPECT_EQ(w.Properties(), "\njgs = 366 366\nplden = 7.5  \nplform = 1\nplden = 0.0  \niwtype = 1 2"
                              "\natmp = 101.32  1.000E-07  ");
    EXPECT_FALSE(w.Failed());
}

TEST(ParamSetWriter, NeverWritesANonFiniteValue)
{
    ParamSetWriter w;
    w.Float("ftr", 1.0f);
    w.Float("fracom", std::numeric_limits<float>::quiet_NaN());
    w.Float("rpool", std::numeric_limits<float>::infinity());
    EXPECT_TRUE(w.Failed());
    // The first bad value is the one reported: the infinite rpool that follows does not replace
    // it.
    EXPECT_EQ(w.Error(), "the value of \"fracom\" is not a number");
    EXPECT_EQ(w.Xml().find("nan"), std::string::npos);
    EXPECT_EQ(w.Properties().find("inf"), std::string::npos);
}

TEST(ParamSetWriter, DescriptionsCannotBreakTheDocumentOrAddKeys)
{
    ParamSetWriter w;
    w.Header("a&b", "x < y & \"z\"", "one\r\ntwo = 3\nfour", "2026-01-02 03:04:05", "2021 1 1 0 0 0 2021 12 31 0 0 0 day 1\n");
    EXPECT_NE(w.Xml().find("<qor:paramset id=\"a&amp;b\" "), std::string::npos);
    EXPECT_NE(w.Xml().find("<qor:short>x &lt; y &amp; &quot;z&quot;</qor:short>"), std::string::npos);
    // Each line break character becomes a blank, two for "\r\n", so "two = 3" stays inside the
    // comment and does not become a key. The XML escapes do not apply here.
    EXPECT_EQ(w.Properties(), "# a&b\n# x < y & \"z\"\n# one  two = 3 four\n# 2026-01-02 03:04:05\n");
}
