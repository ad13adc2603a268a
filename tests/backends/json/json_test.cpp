/*
 * Sends JSON through the Json type in both directions: text is parsed, inspected and dumped again,
 * and values built in code are dumped and parsed back. Parse gives a result that tests as false on
 * failure, so the tests check it before dereferencing it, and the reason goes into an error string
 * the caller may leave out. The remaining tests fix the edges: non-finite numbers, duplicate keys,
 * reads of the wrong kind, malformed text and the nesting limit. No state is shared between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/json.h"

namespace td {
namespace {

TEST(Json, RoundTripKeepsKindsOrderAndIntegers) {
    const std::string text =
        R"({"zeta":1,"alpha":[true,false,null,-7,2.5,"x\"y\\z\n\u00e9"],"nested":{"b":{},"a":[]},"big":1e300})";
    std::string error;
    const auto parsed = Json::Parse(text, &error);
    ASSERT_TRUE(parsed) << error;
    // Members keep document order, whole numbers have no fraction, escapes survive.
    EXPECT_EQ(parsed->Members().front().first, "zeta");
    EXPECT_EQ(
        parsed->Dump(),
        R"({"zeta":1,"alpha":[true,false,null,-7,2.5,"x\"y\\z\né"],"nested":{"b":{},"a":[]},"big":1e+300})");
    const auto again = Json::Parse(parsed->Dump(2));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *parsed);
    EXPECT_EQ(parsed->Find("alpha")->At(5).AsString(), "x\"y\\z\n\xc3\xa9");
}

TEST(Json, BuiltValuesDumpAndReparse) {
    Json doc = Json::MakeObject({{"name", "Car2"}, {"count", 3}});
    doc.Set("list", Json::MakeArray({1, "two", 3.25}));
    doc.Set("count", 4);  // replaces in place
    // A default Json is null, as the dump below shows, and the first Push turns it into an array.
    Json items;
    items.Push(Json()).Push(false);
    doc.Set("items", items);
    // Setting "count" again keeps its second place, while new keys go to the end in call order.
    EXPECT_EQ(doc.Dump(), R"({"name":"Car2","count":4,"list":[1,"two",3.25],"items":[null,false]})");
    EXPECT_TRUE(doc.Erase("name"));
    EXPECT_FALSE(doc.Erase("name"));
    EXPECT_EQ(doc.Size(), 3u);
    const auto back = Json::Parse(doc.Dump());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, doc);
}

TEST(Json, NonFiniteNumbersAreWrittenAsNull) {
    const Json doc =
        Json::MakeArray({std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()});
    EXPECT_EQ(doc.Dump(), "[null,null]");
}

TEST(Json, DuplicateKeyKeepsLastValueOnce) {
    const auto parsed = Json::Parse(R"({"a":1,"b":2,"a":3})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Size(), 2u);
    EXPECT_EQ(parsed->GetInt("a"), 3);
}

TEST(Json, TypedReadsReturnDefaultsOnMismatch) {
    const auto doc = Json::Parse(R"({"s":"text","n":-2.7,"b":true,"huge":1e30,"tiny":-1e30,"arr":[1]})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetString("n", "def"), "def");
    EXPECT_EQ(doc->GetString("missing", "def"), "def");
    EXPECT_EQ(doc->GetNumber("s", 9), 9);
    EXPECT_EQ(doc->GetBool("s", true), true);
    EXPECT_EQ(doc->GetBool("b", false), true);
    EXPECT_EQ(doc->GetInt("n"), -2);  // truncates towards zero
    // 1e30 is far beyond the 64-bit limit of about 9.2e18, so the read clamps; a plain cast of
    // such a double would be undefined behaviour.
    EXPECT_EQ(doc->GetInt("huge"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(doc->GetInt("tiny"), std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(doc->Find("n")->IsInteger());
    // Array and object accessors on other kinds are empty, never a failure.
    EXPECT_TRUE(doc->Find("s")->Items().empty());
    EXPECT_TRUE(doc->Find("arr")->At(7).IsNull());
    EXPECT_EQ(doc->Find("arr")->Find("x"), nullptr);
    // At on an object counts members in document order, so index 1 is "n".
    EXPECT_EQ(doc->At(1).AsNumber(), -2.7);
}

struct BadJson {
    const char* text;
    const char* where;  // a part the error text must contain
};

TEST(Json, BadInputGivesNothingAndAPositionedError) {
    // Columns count from 1: in "[1,]" the stray bracket is the fourth character, and in {"a" 1}
    // the 1 is the sixth. 1e999 is well-formed but too large for a double.
    const BadJson cases[] = {
        {"", "line 1"},
        {"{", "line 1"},
        {"[1,]", "column 4"},
        {"{\"a\" 1}", "column 6"},
        {"{\n  \"a\": tru }", "line 2"},
        {"1 2", "column 3"},
        {"\"open", "line 1"},
        {"{\"a\":1}}", "column 8"},
        {"\"\\x\"", "line 1"},
        {"[01]", "line 1"},
        {"\"\xff\"", "line 1"},
        {"1e999", "at byte"},
    };
    for (const BadJson& c : cases) {
        std::string error;
        EXPECT_FALSE(Json::Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
        // The prefix nlohmann/json puts on its exception texts must not reach the caller.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
    EXPECT_FALSE(Json::Parse("nul"));  // no error text asked for: still no value, no crash
}

TEST(Json, NestingLimit) {
    const std::string deepest(Json::MaxDepth, '[');
    const std::string ok = deepest + std::string(Json::MaxDepth, ']');
    EXPECT_TRUE(Json::Parse(ok));

    const std::string tooDeep = std::string(Json::MaxDepth + 1, '[') + std::string(Json::MaxDepth + 1, ']');
    std::string error;
    EXPECT_FALSE(Json::Parse(tooDeep, &error));
    EXPECT_NE(error.find("nesting"), std::string::npos) << error;
    // The offset is a literal, so a change to Json::MaxDepth has to be matched here.
    EXPECT_NE(error.find("at byte 256"), std::string::npos) << error;

    // Brackets inside strings do not count towards the depth.
    const std::string inString = "[\"" + std::string(1000, '[') + "\"]";
    EXPECT_TRUE(Json::Parse(inString));
}

}  // namespace
}  // namespace td
