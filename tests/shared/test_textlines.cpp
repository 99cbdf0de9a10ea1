// The views of a text table read as the copying splitters read it, whole
// or walked forward.

#include "shared/fileio.h"
#include "shared/textlines.h"
#include "shared/words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

TEST(TextLines, LinesAndFieldsAreTheSplittersViews)
{
    for (const std::string text : {"", "\n", "\r\n", "a", "a\r", "a\nb", "a\r\nb\r\n", "a\r\r\n\n b\t c \r\n",
                                   "  1  2.5\t-3 \n\n4", "x\r\r\r"}) {
        SCOPED_TRACE(text);
        const nivor::TextLines lines(text);
        const std::vector<std::string> copied = nivor::SplitLines(text);
        ASSERT_EQ(lines.size(), copied.size());
        for (std::size_t i = 0; i < copied.size(); ++i) {
            EXPECT_EQ(lines[i], copied[i]);
            const std::vector<std::string> words = SplitWords(lines[i]);
            const std::vector<std::string_view> fields = nivor::FieldViews(lines[i]);
            ASSERT_EQ(fields.size(), words.size());
            std::string_view first[2];
            EXPECT_EQ(nivor::SplitFields(lines[i], first, 2), std::min<std::size_t>(2, words.size()));
            for (std::size_t k = 0; k < words.size(); ++k) {
                EXPECT_EQ(fields[k], words[k]);
                EXPECT_EQ(nivor::FieldAt(lines[i], k), words[k]);
                if (k < 2) {
                    EXPECT_EQ(first[k], words[k]);
                }
            }
            EXPECT_EQ(nivor::FieldAt(lines[i], words.size()), "");
        }
        // Walked forward, line by line or straight to the last, the same lines.
        nivor::LineCursor cursor(text), jump(text);
        for (std::size_t i = 0; i < copied.size(); ++i) {
            ASSERT_TRUE(cursor.Has(i));
            EXPECT_EQ(cursor.Line(i), copied[i]);
        }
        EXPECT_FALSE(cursor.Has(copied.size()));
        EXPECT_EQ(cursor.CountAtEnd(), copied.size());
        if (!copied.empty()) {
            EXPECT_EQ(jump.Line(copied.size() - 1), copied.back());
        }
    }
    // Moved or copied, the lines still view the same bytes.
    nivor::TextLines a(std::string("short\nline"));
    const nivor::TextLines b = a;
    const nivor::TextLines c = std::move(a);
    EXPECT_EQ(b[1], "line");
    EXPECT_EQ(c[0], "short");
}
