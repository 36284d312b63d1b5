/*
 * Pins down how a hashed value guards itself: a write computes the salted or plain digest, and a
 * read checks it, with the default value passing under whatever hash it has. A failed check throws
 * at the first read and leaves the object at its default with an empty hash, so the next read
 * succeeds. The plain and the pref variants differ in that the latter have a name and a callback,
 * which runs on a write and not on a reset after a failed check.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/HashedInt.h"
#include "data/HashedString.h"
#include "data/PrefHashedInt.h"
#include "data/PrefHashedString.h"

namespace {
// Digests of the build's salt (the default PICQUIZ_HASH_SALT). If these change, every saved
// hash and snapshot of the players stops matching.
constexpr const char* Money150 = "bc808c7bc70ec2a975467fbc28ea97d4";  // "money" + salt + "150"
constexpr const char* Plain150 = "edd8ea2bc7a884813fb76305e67a75ea";  // salt + "150"
constexpr const char* MoneyMinus5 = "c6b7fe5ff4d920756757344521d88668";

// ADD_FAILURE records and returns, so a read that passes still fails the test. An exception of
// another type leaves this function and fails the test there.
void ExpectCorrupted(const std::function<void()>& read, const std::string& message) {
    try {
        read();
        ADD_FAILURE() << "read passed";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

TEST(HashedIntTest, WriteStoresTheSaltedHashAndTheNameEntersPrefHashes) {
    HashedInt plain(0, "", "0");
    plain.SetValue(150);
    EXPECT_EQ(plain.Hash(), Plain150);
    EXPECT_EQ(plain.Value(), 150);

    int calls = 0;
    // The lambda refers to the object under construction, which works because the constructor
    // doesn't call it: the count is still 1 after the first write.
    PrefHashedInt money(0, "", "0", "money", [&](PrefHashedInt& changed) {
        ++calls;
        EXPECT_EQ(&changed, &money);
    });
    money.SetValue(150);
    EXPECT_EQ(money.Hash(), Money150);
    EXPECT_EQ(calls, 1);
    money.SetValue(-5);
    EXPECT_EQ(money.Hash(), MoneyMinus5);
    EXPECT_EQ(money.Value(), -5);
    EXPECT_EQ(calls, 2);
}

TEST(HashedIntTest, DefaultValuePassesWithAnyHash) {
    for (const char* hash : {"", "garbage", Money150}) {
        PrefHashedInt value(0, hash, "0", "money", {});
        EXPECT_EQ(value.Value(), 0) << hash;
        EXPECT_EQ(value.Hash(), hash);  // a passing read leaves the hash alone
    }
    // The default test compares decimal text: "7" as default makes 7 need no hash.
    HashedInt seven(7, "", "7");
    EXPECT_EQ(seven.Value(), 7);
}

TEST(HashedIntTest, FailedCheckThrowsOnceThenReadsDefaultWithoutCallingBack) {
    int calls = 0;
    PrefHashedInt value(150, "", "0", "money", [&](PrefHashedInt&) { ++calls; });
    // IsValid neither throws nor resets, so the read below is still the first to fail.
    EXPECT_FALSE(value.IsValid());
    ExpectCorrupted([&] { value.Value(); }, "Hash value corrupted.");
    EXPECT_EQ(value.Hash(), "");
    EXPECT_EQ(value.Value(), 0);
    EXPECT_EQ(calls, 0);

    // A write always leaves a valid pair.
    value.SetValue(42);
    EXPECT_EQ(value.Value(), 42);
}

TEST(HashedIntTest, PairsDoNotMoveBetweenNamesOrFromPlainToPref) {
    PrefHashedInt lastQuestion(150, Money150, "0", "last_question", {});
    ExpectCorrupted([&] { lastQuestion.Value(); }, "Hash value corrupted.");
    // The digest without the name in it doesn't fit a named value, though number and salt agree.
    PrefHashedInt money(150, Plain150, "0", "money", {});
    EXPECT_FALSE(money.IsValid());
    // Digests are compared as text, and in lower case.
    PrefHashedInt upperCaseHash(150, "BC808C7BC70EC2A975467FBC28EA97D4", "0", "money", {});
    EXPECT_FALSE(upperCaseHash.IsValid());
    PrefHashedInt good(150, Money150, "0", "money", {});
    EXPECT_EQ(good.Value(), 150);
}

TEST(HashedIntTest, DefaultTextMustBeDecimal) {
    EXPECT_EQ(HashedInt(0, "", "-12").GetDefaultVal(), -12);
    // The whole text must be a number: "12x" is refused for its tail. 99999999999 is beyond 32
    // bits and gives the same exception type, not std::out_of_range as std::stoi would.
    for (const char* text : {"", "abc", "12x", "99999999999"}) {
        EXPECT_THROW(HashedInt(0, "", text).GetDefaultVal(), std::invalid_argument) << text;
    }
}

TEST(HashedStringTest, HashIsThePlainMd5OfTheText) {
    int calls = 0;
    PrefHashedString text("", "", "", "name", [&](PrefHashedString&) { ++calls; });
    text.SetValue("hello");
    EXPECT_EQ(text.Hash(), "5d41402abc4b2a76b9719d911017c592");
    EXPECT_EQ(text.Value(), "hello");
    EXPECT_EQ(calls, 1);
    text.SetValue("\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82");  // UTF-8 bytes as they are
    EXPECT_EQ(text.Hash(), "608333adc72f545078ede3aad71bfe74");

    HashedString plain("", "", "");
    plain.SetValue("hello");
    EXPECT_EQ(plain.Hash(), "5d41402abc4b2a76b9719d911017c592");
}

TEST(HashedStringTest, EmptyDefaultPassesAndFailedCheckNamesOldValueAndHash) {
    EXPECT_EQ(PrefHashedString("", "whatever", "", "name", {}).Value(), "");
    HashedString withDefault("abc", "", "abc");
    EXPECT_EQ(withDefault.Value(), "abc");

    PrefHashedString text("edited", "deadbeef", "", "name", {});
    // The message quotes the pair as it was before the reset clears it.
    ExpectCorrupted([&] { text.Value(); }, "Hash value corrupted : 'edited - deadbeef'.");
    EXPECT_EQ(text.Hash(), "");
    EXPECT_EQ(text.Value(), "");

    // A text with a default of its own falls back to that default, which then passes.
    HashedString other("x", "bad", "def");
    ExpectCorrupted([&] { other.Value(); }, "Hash value corrupted : 'x - bad'.");
    EXPECT_EQ(other.Hash(), "");
    EXPECT_EQ(other.Value(), "def");
}
}  // namespace
