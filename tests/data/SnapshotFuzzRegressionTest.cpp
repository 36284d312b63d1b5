// Snapshots found by fuzzing that once escaped the SnapshotFormatError contract.
#include <gtest/gtest.h>

#include "data/PrefHashedValContainer.h"
#include "data/SnapshotCheck.h"
#include "data/SnapshotFormatError.h"
#include "support/FreshState.h"

namespace {
// Numbers beyond a double are not a parse error to the JSON reader but an out_of_range of its
// own, which neither the import nor `picquiz-tool snapshot check` caught: the tool aborted.
TEST(SnapshotFuzzRegressionTest, NumbersBeyondADoubleAreRefusedAsNotASnapshot) {
    testing_support::FreshStore fresh;
    PrefHashedValContainer::GetInt("money")->SetValue(150);
    const auto money = PrefHashedValContainer::GetInt("money");
    for (const char* text : {
             "1e400",
             R"({"hashedInts":[{"prefName":"money","value":5e805,"hash":""}],"hashedStrings":[]})",
             R"({"hashedInts":[],"hashedStrings":[],"ignored":-1e400})",
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(SnapshotCheck::Check(text), SnapshotFormatError);
        EXPECT_THROW(PrefHashedValContainer::FromJsonString(text), SnapshotFormatError);
        EXPECT_EQ(PrefHashedValContainer::GetInt("money"), money);
        EXPECT_EQ(money->Value(), 150);
    }
}
}  // namespace
