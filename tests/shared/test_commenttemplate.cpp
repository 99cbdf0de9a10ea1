/*
 * Walks a template in which lines starting with = form comment blocks and other lines are sample
 * data. Copying or skipping moves past a block, and tonextcomment passes the data up to the next.
 */
#include "shared/commenttemplate.h"

#include <gtest/gtest.h>

TEST(CommentTemplate, CopiesBlocksAndSkipsSampleData)
{
    CommentTemplate t({"= one", "=  a", "1 2 3", "4 5", "= two", "= three", "x", "=four"});
    std::string out;
    ASSERT_TRUE(t.CopyComment(out));
    EXPECT_EQ(out, "= one\n=  a\n");
    ASSERT_TRUE(t.tonextcomment());
    // Adjacent comment lines are one block, so this passes both two and three.
    ASSERT_TRUE(t.SkipComment());
    ASSERT_TRUE(t.tonextcomment());
    out.clear();
    ASSERT_TRUE(t.CopyComment(out)); // a last block without data after it is complete
    EXPECT_EQ(out, "=four\n");
    EXPECT_FALSE(t.tonextcomment());
    EXPECT_FALSE(t.CopyComment(out));
}

TEST(CommentTemplate, DataBeforeTheFirstBlockCopiesNothing)
{
    CommentTemplate t({"data", "= block"});
    std::string out;
    EXPECT_TRUE(t.CopyComment(out));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(CommentTemplate::IsComment(" = not"));
}
