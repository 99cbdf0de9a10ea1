/*
 * Checks how free-form lists of numbers are read from text into variables bound beforehand. Each
 * read goes on over line ends until its items are filled or a slash ends it, and the next read
 * starts on a fresh line. The tables therefore check the values, the error text and the line where
 * reading would go on. Title lines are skipped by a separate call that has to come before the
 * read, since a read takes a title for a bad number.
 */
#include "poolinit/listreader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using poolinit::ListItem;
using poolinit::ListReader;

namespace {

// No case text contains this number, so an element that still holds it was left alone by the read.
constexpr double kUntouched = -99.0;

// Reads count reals (all starting at kUntouched) from text with one read.
std::vector<double> ReadReals(const std::string& text, int count, std::string* error = nullptr,
                              int* nextLine = nullptr)
{
    // The items refer to the elements of this vector, so it gets its full size first; growing it
    // later would leave them dangling.
    std::vector<double> values(count, kUntouched);
    std::vector<ListItem> items;
    for (double& v : values)
        items.push_back(ListItem::Real(v));
    ListReader reader(text, "POOLINIT.DAT");
    std::string message;
    const bool ok = reader.Read(items, message);
    // An empty string stands for success, so a case that expects a message also fails when the
    // read succeeds.
    if (error)
        *error = ok ? "" : message;
    if (nextLine)
        *nextLine = reader.NextLine();
    return values;
}

}  // namespace

TEST(ListReader, SeparatorsNullsRepeatsAndSlash)
{
    struct Case {
        const char* text;
        std::vector<double> expected;
        int nextLine;  // where the following read starts
    };
    // Null values depend on which separators merge. In "1,\n,3" the first comma ends the 1 and the
    // second, with nothing before it, makes a null, so 3 lands in the third element. In "1\n,2,3"
    // the line end and the comma count as one separator and no value is skipped.
    const Case cases[] = {
        {"1 2 3", {1, 2, 3}, 2},
        {"1,2,3", {1, 2, 3}, 2},
        {"  1 ,  2\t, 3  ", {1, 2, 3}, 2},
        {"1\n\n2\n3 4 5\n9", {1, 2, 3}, 5},           // spread over lines, rest of line ignored
        {"1.0,,3.0", {1, kUntouched, 3}, 2},           // null value
        {"1.0, ,3.0", {1, kUntouched, 3}, 2},
        {",2,3", {kUntouched, 2, 3}, 2},               // leading comma: first value null
        {"1,\n2 3", {1, 2, 3}, 3},                      // comma at a line end is one separator
        {"1\n,2,3", {1, 2, 3}, 3},                      // blanks then a comma: one separator
        {"1,\n,3", {1, kUntouched, 3}, 3},
        {"3*7.5", {7.5, 7.5, 7.5}, 2},                  // repeat count
        {"2*,4", {kUntouched, kUntouched, 4}, 2},       // repeated nulls
        {"1 5*2", {1, 2, 2}, 2},                        // repeat longer than the read
        {"1.0 /\n5 6", {1, kUntouched, kUntouched}, 2}, // slash ends the read
        {"1.0,/", {1, kUntouched, kUntouched}, 2},
        {"/", {kUntouched, kUntouched, kUntouched}, 2},
        {"1e-5 2.5D+2 .5", {1e-5, 250, 0.5}, 2},
        {"-1.5E3 +2 1.0-2", {-1500, 2, 0.01}, 2},     // exponent without a letter
        {"5. 0004 1e05", {5, 4, 1e5}, 2},
        {"1 2 3\r\n", {1, 2, 3}, 2},                    // CR LF line end
    };
    for (const Case& c : cases) {
        std::string error;
        int next = 0;
        EXPECT_EQ(ReadReals(c.text, 3, &error, &next), c.expected) << c.text;
        EXPECT_EQ(error, "") << c.text;
        EXPECT_EQ(next, c.nextLine) << c.text;
    }
}

TEST(ListReader, BadValuesAndEndOfFileNameTheLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 2\nabc", "POOLINIT.DAT:2: \"abc\" is not a number"},
        {"1 2\n= TITLE", "POOLINIT.DAT:2: \"=\" is not a number"},
        {"1 2..5 3", "POOLINIT.DAT:1: \"2..5\" is not a number"},
        {"1 2e 3", "POOLINIT.DAT:1: \"2e\" is not a number"},
        {"1 nan 3", "POOLINIT.DAT:1: \"nan\" is not a number"},
        {"1 1e999 3", "POOLINIT.DAT:1: \"1e999\" is not a number"},
        {"0*1 2 3", "POOLINIT.DAT:1: \"0*1\" has no valid repeat count"},
        {"1 2", "POOLINIT.DAT:1: the file ends before all values were read"},
        {"1 2\n\n", "POOLINIT.DAT:2: the file ends before all values were read"},
        {"", "POOLINIT.DAT:1: the file ends before all values were read"},
    };
    for (const Case& c : cases) {
        std::string error;
        ReadReals(c.text, 3, &error);
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ListReader, IntegersMustBeWholeNumbers)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, and a
    // wider constant would not be accepted in the braces. A decimal point or exponent is refused
    // even where the value is whole.
    const Case cases[] = {{"42", true, 42},          {"-7", true, -7},       {"+3", true, 3},
                          {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
                          {"2147483648", false, 0},  {"2.0", false, 0},      {"2e1", false, 0},
                          {"x", false, 0}};
    for (const Case& c : cases) {
        int value = 0;
        ListReader reader(c.text, "f");
        std::string error;
        EXPECT_EQ(reader.Read({ListItem::Integer(value)}, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(ListReader, EchoSkipsTitlesUpToTheFirstOtherLine)
{
    ListReader reader("= A\n=B\n\n1 2\n= C\n3\n", "f");
    double a = 0, b = 0, c = 0;
    std::string error;
    reader.echo();
    EXPECT_EQ(reader.NextLine(), 3);  // a blank line is not a title
    ASSERT_TRUE(reader.Read({ListItem::Real(a), ListItem::Real(b)}, error)) << error;
    reader.echo();
    ASSERT_TRUE(reader.Read({ListItem::Real(c)}, error)) << error;
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    reader.echo();
    EXPECT_TRUE(reader.AtEnd());
}
