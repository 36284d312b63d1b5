/*
 * Feeds JSON snapshot texts to SnapshotCheck and expects either one result per entry, ints before
 * strings in the order they stand, or a SnapshotFormatError.
 */
#include <gtest/gtest.h>

#include "data/SnapshotCheck.h"
#include "data/SnapshotFormatError.h"

namespace {
TEST(SnapshotCheckTest, TellsForEachValueWhetherTheGameWouldAcceptIt) {
    // The \n in the raw literal reaches the parser as a JSON escape, so the last name holds a real
    // newline.
    const auto results = SnapshotCheck::Check(
        R"({"hashedInts":[)"
        R"({"prefName":"money","value":150,"hash":"bc808c7bc70ec2a975467fbc28ea97d4"},)"
        R"({"prefName":"last_question","value":150,"hash":"bc808c7bc70ec2a975467fbc28ea97d4"},)"
        R"({"prefName":"hints_RandomLetter","value":0,"hash":"made up"}],)"
        R"("hashedStrings":[{"prefName":"nick","value":"hello","hash":"5d41402abc4b2a76b9719d911017c592"},)"
        R"({"prefName":"bad\nname","value":"x","hash":""}]})");
    ASSERT_EQ(results.size(), 5u);
    EXPECT_TRUE(results[0].hashHolds);
    EXPECT_FALSE(results[1].hashHolds);  // money's pair under another name
    EXPECT_TRUE(results[2].hashHolds);   // the default needs no hash
    EXPECT_TRUE(results[3].hashHolds);
    EXPECT_FALSE(results[4].hashHolds);
    // Fields are split by tabs and entries by line ends, so the name with a newline has to come
    // out quoted and escaped to stay on one line.
    EXPECT_EQ(SnapshotCheck::Format(results),
              "int\tmoney\t150\tok\n"
              "int\tlast_question\t150\tFAILED\n"
              "int\thints_RandomLetter\t0\tok\n"
              "string\tnick\t\"hello\"\tok\n"
              "string\t\"bad\\nname\"\t\"x\"\tFAILED\n");
}

TEST(SnapshotCheckTest, RefusesTextsThatAreNotSnapshots) {
    // No JSON at all, an object without either list, and an entry that lacks its value and hash.
    for (const char* text : {"", "{}", R"({"hashedInts":[{"prefName":"a"}],"hashedStrings":[]})"}) {
        EXPECT_THROW(SnapshotCheck::Check(text), SnapshotFormatError) << text;
    }
}
}  // namespace
