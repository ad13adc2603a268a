/*
 * Checks that a preference keeps both its type and its exact content, in memory and after the
 * SQLite file is reopened. Values go in through the typed setters and come out through the typed
 * getters, where a read of another type gives the caller's default and logs one error for the key
 * until a write replaces the value. The table test also looks at the store directly, below the
 * facade, to see which type was really kept. The remaining tests cover overwriting, extreme
 * numbers, unusual bytes in keys and texts, and deletion.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/prefs/prefs_fixture.h"

namespace td::test {
namespace {

// The defaults differ from zero and from the empty string, so a stored 0, 0.0f or "" can be told
// from a read that fell back. One case in the table stores -1 itself, where only HasKey and the
// stored type show that a value is there.
constexpr int kIntDefault = -1;
constexpr float kFloatDefault = -1.5f;
const std::string kTextDefault = "none";

// A variant holds one alternative at a time, so exactly one of these setters runs for an int, a
// float or a string. A type added to StoredValue would need its own line here, or nothing would be
// written for it.
void Write(std::string_view key, const StoredValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) PlayerPrefs::SetInt(key, *number);
    if (const auto* real = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *real);
    if (const auto* text = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *text);
}

// What each typed read gives for a key, with the defaults above.
struct Reads {
    int asInt;
    float asFloat;
    std::string asText;
    bool present;
};

// For a written key two of the three typed reads do not match its type, so a call also triggers
// the error report that the table test counts.
Reads ReadAll(std::string_view key) {
    return {PlayerPrefs::GetInt(key, kIntDefault), PlayerPrefs::GetFloat(key, kFloatDefault),
            PlayerPrefs::GetString(key, kTextDefault), PlayerPrefs::HasKey(key)};
}

struct TypeCase {
    std::string key;
    std::optional<StoredValue> written;  // nothing: the key is never written
    Reads expected;
};

TEST_P(PrefsOnEachStore, EachReadGivesTheValueOnlyForItsOwnTypeElseTheDefault) {
    const std::vector<TypeCase> cases = {
        {"int", std::int32_t{7}, {7, kFloatDefault, kTextDefault, true}},
        {"zero int", std::int32_t{0}, {0, kFloatDefault, kTextDefault, true}},
        {"int equal to the default",
         std::int32_t{kIntDefault},
         {kIntDefault, kFloatDefault, kTextDefault, true}},
        {"float", 7.25f, {kIntDefault, 7.25f, kTextDefault, true}},
        {"whole float", 3.0f, {kIntDefault, 3.0f, kTextDefault, true}},
        {"zero float", 0.0f, {kIntDefault, 0.0f, kTextDefault, true}},
        {"numeric text", std::string("7"), {kIntDefault, kFloatDefault, "7", true}},
        {"float text", std::string("3.0"), {kIntDefault, kFloatDefault, "3.0", true}},
        {"empty text", std::string(), {kIntDefault, kFloatDefault, "", true}},
        {"never written", std::nullopt, {kIntDefault, kFloatDefault, kTextDefault, false}},
    };
    for (const TypeCase& c : cases) {
        if (c.written) Write(c.key, *c.written);
    }
    // The first pass reads what was just written; the Reopen at its end makes the second pass read
    // from disk on the SQLite store. The capture is made inside the loop, so each pass counts from
    // zero.
    for (int pass = 0; pass < 2; ++pass) {
        LogCapture log;
        for (const TypeCase& c : cases) {
            SCOPED_TRACE(c.key + (pass == 0 ? "" : ", after reopening"));
            const Reads got = ReadAll(c.key);
            EXPECT_EQ(got.asInt, c.expected.asInt);
            // Comparing bits is stricter than ==, which takes 0.0f and -0.0f as equal.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got.asFloat),
                      std::bit_cast<std::uint32_t>(c.expected.asFloat));
            EXPECT_EQ(got.asText, c.expected.asText);
            EXPECT_EQ(got.present, c.expected.present);
            StoredValue stored;
            // This goes past the typed getters to the store itself. It is an assertion because the
            // check below uses the value that Get fills in.
            ASSERT_EQ(PlayerPrefs::Store().Get(c.key, stored), c.written.has_value());
            if (c.written) {
                // The index is the alternative held by the variant, so a 3.0f kept as the integer
                // 3 would fail here.
                EXPECT_EQ(stored.index(), c.written->index());
            }
        }
        // Each written key was read as two other types: it is reported once, as an error naming
        // the key, however often it is read; a key never written is not reported.
        for (const TypeCase& c : pass == 0 ? cases : std::vector<TypeCase>{}) {
            // Only the first pass checks this, as the second loops over an empty list. The quote
            // before the key matters: without it, the text for "int" would also match the error
            // for "zero int".
            EXPECT_EQ(log.Count(LogLevel::Error, "\"" + c.key + "\" holds"), c.written ? 1 : 0) << c.key;
            if (c.written) ReadAll(c.key);
            EXPECT_EQ(log.Count(LogLevel::Error, "\"" + c.key + "\" holds"), c.written ? 1 : 0)
                << c.key << ", read again";
        }
        EXPECT_EQ(log.Count(LogLevel::Info), 0);
        Reopen();
    }
}

TEST_P(PrefsOnEachStore, AWronglyTypedValueIsReportedOnceUntilAWriteReplacesIt) {
    PlayerPrefs::SetString("currentCash", "lots");
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("currentCash", 0), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("currentCash", 0), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"currentCash\" holds a string where an int is read"), 1);
    // A write ends the silence for this key: the string read twice gave one error, and the float
    // written below gives a second, so the total becomes 2.
    PlayerPrefs::SetInt("currentCash", 300);
    EXPECT_EQ(PlayerPrefs::GetInt("currentCash", 0), 300);
    // A later wrong value is news again.
    PlayerPrefs::SetFloat("currentCash", 2.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("currentCash", 0), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"currentCash\" holds"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"currentCash\" holds a float where an int is read"), 1);
}

TEST_P(PrefsOnEachStore, OverwritingWithAnotherTypeReplacesTheType) {
    PlayerPrefs::SetInt("currentCash", 500);
    PlayerPrefs::SetFloat("currentCash", 2.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("currentCash", kIntDefault), kIntDefault);
    EXPECT_EQ(PlayerPrefs::GetFloat("currentCash", kFloatDefault), 2.5f);

    PlayerPrefs::SetString("currentCash", "rich");
    EXPECT_EQ(PlayerPrefs::GetFloat("currentCash", kFloatDefault), kFloatDefault);
    EXPECT_EQ(PlayerPrefs::GetString("currentCash", kTextDefault), "rich");

    // The key has now been a float, a string and an int. Reading after Reopen shows that only the
    // last type is left on disk, with no older value behind it.
    PlayerPrefs::SetInt("currentCash", 9);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("currentCash", kTextDefault), kTextDefault);
    EXPECT_EQ(PlayerPrefs::GetInt("currentCash", kIntDefault), 9);
}

TEST_P(PrefsOnEachStore, FloatsAndIntsComeBackBitForBit) {
    // These are values that a detour through text or integers could change: 0.1f and a third have
    // no exact binary form, -0.0f equals 0.0f under ==, and 16777217 is 2^24 + 1, which a float
    // rounds to 16777216.
    const std::vector<float> floats = {
        3.0f,
        0.1f,
        -0.0f,
        1.0f / 3.0f,
        16777217.0f,
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
    };
    const std::vector<std::int32_t> ints = {std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max(), -1, 1 << 24};
    for (size_t i = 0; i < floats.size(); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < ints.size(); ++i) PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    // NaN is kept out of the list because its bits are not compared, only that it is still a NaN.
    // The default of -1.5 is not one, so a lost value would be noticed.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Reopen();
    for (size_t i = 0; i < floats.size(); ++i) {
        SCOPED_TRACE(floats[i]);
        const float got = PlayerPrefs::GetFloat("f" + std::to_string(i), kFloatDefault);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(floats[i]));
    }
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i)), ints[i]);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", kFloatDefault)));
}

TEST_P(PrefsOnEachStore, KeysAndTextsAreKeptByteForByte) {
    const std::string unicodeKey = "Fahrzeug\xC3\xBC_\xE8\xBB\x8A_\xF0\x9F\x9A\x97";  // ü, 車, a car emoji
    // Pasted into an SQL statement, this key would close the string and start a second command. It
    // has to work as an ordinary key, and the others must still be there afterwards.
    const std::string sqlLikeKey = "x'); DELETE FROM prefs; --";
    // The length is given because the constructor from a plain C string would stop at the zero
    // byte and keep only "a".
    const std::string withNul("a\0b", 3);
    const std::string large(1 << 20, 'z');
    const std::string notUtf8 = "\xFF\xFE bytes";

    PlayerPrefs::SetString("", "empty key");
    PlayerPrefs::SetString(unicodeKey, "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8F\x81");
    PlayerPrefs::SetInt(sqlLikeKey, 4);
    PlayerPrefs::SetString("nul", withNul);
    PlayerPrefs::SetString("large", large);
    PlayerPrefs::SetString("not utf-8", notUtf8);
    PlayerPrefs::SetInt("3Color2", 1);
    Reopen();

    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    EXPECT_EQ(PlayerPrefs::GetString(unicodeKey), "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8F\x81");
    EXPECT_EQ(PlayerPrefs::GetInt(sqlLikeKey), 4);
    EXPECT_EQ(PlayerPrefs::GetString("nul"), withNul);
    EXPECT_EQ(PlayerPrefs::GetString("large"), large);
    EXPECT_EQ(PlayerPrefs::GetString("not utf-8"), notUtf8);
    EXPECT_EQ(PlayerPrefs::GetInt("3Color2"), 1);
    // Keys match exactly: no case folding, no prefix or trimming.
    EXPECT_FALSE(PlayerPrefs::HasKey("3color2"));
    EXPECT_FALSE(PlayerPrefs::HasKey("3Color20"));
    EXPECT_FALSE(PlayerPrefs::HasKey("3Color2 "));
    // This view is four bytes long, "nul" and a zero byte. A lookup that stopped at the zero would
    // wrongly find the key "nul".
    EXPECT_FALSE(PlayerPrefs::HasKey(std::string_view("nul\0", 4)));
}

TEST_P(PrefsOnEachStore, DeleteKeyAndDeleteAllLeaveDefaults) {
    PlayerPrefs::SetInt("main_levelno", 12);
    PlayerPrefs::SetFloat("ProgressImage", 40.f);
    PlayerPrefs::SetString("date_last_vip_reward", "12/23/2026 03:15:00");

    PlayerPrefs::DeleteKey("main_levelno");
    // Deleting a key that does not exist is allowed and leaves the others alone.
    PlayerPrefs::DeleteKey("never written");
    EXPECT_FALSE(PlayerPrefs::HasKey("main_levelno"));
    EXPECT_EQ(PlayerPrefs::GetInt("main_levelno"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("ProgressImage", 15.f), 40.f);

    PlayerPrefs::DeleteAll();
    // Reopening shows that the deletion reached the disk and not only the values in memory.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetFloat("ProgressImage", 15.f), 15.f);
    EXPECT_EQ(PlayerPrefs::GetString("date_last_vip_reward"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("date_last_vip_reward"));

    PlayerPrefs::SetInt("main_levelno", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("main_levelno"), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsOnEachStore, ::testing::Values(StoreKind::Memory, StoreKind::Sqlite),
                         StoreKindName);

}  // namespace
}  // namespace td::test
