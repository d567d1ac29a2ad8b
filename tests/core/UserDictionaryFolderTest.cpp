// SPDX-License-Identifier: MIT
// The user's dictionary folder made from the installed data: the first start copies both
// dictionaries; the user's words are never replaced; an upgraded hanja dictionary reaches the
// user; a start stopped part-way is finished by the next; an index found stale is rebuilt in
// the user's folder and the installed data is never written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "core/app/Notices.h"
#include "core/app/UserDictionaryFolder.h"
#include "core/hanja/HanjaDictionary.h"
#include "core/hanja/HanjaResults.h"
#include "core/words/WordDictionary.h"
#include "platform/Utf8.h"
#include "tests/support/DictionaryFixture.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::ReadBytes;

const std::vector<test::HanjaRecord> kHanja = {
    {u"가", u"家", u"40", u"7", u"10", u"집@집 가"},
    {u"가", u"佳", u"9", u"6", u"8", u"아름다울@아름다울 가"},
};
const std::vector<test::WordRecord> kWords = {
    {u"가구", u"家具@집안 살림"},
    {u"학교", u"學校@배우는 곳"},
};
const char* const kFiles[] = {"HanjaDic.dat",  "HanjaDic.mem",    "HanjaDic1.idx", "HanjaDic2.idx",
                              "HanjaDic3.idx", "HanjaLevels.dat", "WordDic.dat",   "WordDic.idx",
                              "WordDic.mem",   "Readme.txt"};

std::map<std::string, Bytes> Files(const std::string& dir) {
    std::map<std::string, Bytes> files;
    for (const char* name : kFiles) {
        if (std::filesystem::exists(dir + "/" + name)) files[name] = ReadBytes(dir + "/" + name);
    }
    return files;
}

class UserDictionaryFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::WriteHanjaDictionary(shipped_.path(), kHanja));
        ASSERT_NO_FATAL_FAILURE(test::WriteWordDictionary(shipped_.path(), kWords));
        test::WriteReadme(shipped_.path(), u"읽어보기");
        test::WriteBytes(shipped_.path() + "/HanjaLevels.dat", {1, 2, 3, 4});  // any bytes
    }
    UserDictionaryFolder Folder() const { return UserDictionaryFolder(shipped_.path(), user()); }
    std::string user() const { return home_.path() + "/data/soldaon/dict"; }
    std::u16string userDir() const { return Utf8ToUtf16(user()); }

    test::TempDir shipped_;
    test::TempDir home_;
    std::vector<FoundHanja> records_;
};

TEST_F(UserDictionaryFolderTest, FirstStartCopiesBothDictionaries) {
    EXPECT_EQ(Folder().Prepare(), UserDictionaryFolder::Result::kReady);
    EXPECT_EQ(Files(user()), Files(shipped_.path()));
    EXPECT_EQ(Files(user()).size(), std::size(kFiles));
    EXPECT_EQ(FindHanjaIn(userDir(), kByReading, u"가", u"", records_).matches, 2);
}

TEST_F(UserDictionaryFolderTest, NoInstalledDataMakesNothing) {
    test::TempDir empty;
    EXPECT_EQ(UserDictionaryFolder(empty.path(), user()).Prepare(),
              UserDictionaryFolder::Result::kNoShippedData);
    EXPECT_FALSE(std::filesystem::exists(user()));
}

// An upgrade brings a new hanja dictionary and a new shipped word dictionary: the hanja reach
// the user, the user's words stay as they are.
TEST_F(UserDictionaryFolderTest, TheUsersWordsSurviveAnUpgrade) {
    ASSERT_EQ(Folder().Prepare(), UserDictionaryFolder::Result::kReady);
    {
        WordDictionary words(WordDictionaryPaths::In(userDir()));
        ASSERT_EQ(words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith),
                  WordStatus::kOk);
        ASSERT_EQ(words.AddEntry(u"가인", u"佳人", u"아름다운 사람"), WordStatus::kOk);
    }
    const Bytes usersWords = ReadBytes(user() + "/WordDic.dat");
    ASSERT_NE(usersWords, ReadBytes(shipped_.path() + "/WordDic.dat"));

    std::vector<test::HanjaRecord> upgraded = kHanja;
    upgraded.push_back({u"가", u"可", u"30", u"2", u"5", u"옳을@옳을 가"});
    ASSERT_NO_FATAL_FAILURE(test::WriteHanjaDictionary(shipped_.path(), upgraded));
    ASSERT_NO_FATAL_FAILURE(test::WriteWordDictionary(shipped_.path(), {kWords[0]}));

    EXPECT_EQ(Folder().Prepare(), UserDictionaryFolder::Result::kReady);
    EXPECT_EQ(ReadBytes(user() + "/WordDic.dat"), usersWords);
    EXPECT_EQ(ReadBytes(user() + "/HanjaDic.dat"), ReadBytes(shipped_.path() + "/HanjaDic.dat"));
    EXPECT_EQ(FindHanjaIn(userDir(), kByReading, u"가", u"", records_).matches, 3);
}

// A first start stopped after some files: the next one finishes it.
TEST_F(UserDictionaryFolderTest, AStartStoppedPartWayIsFinished) {
    std::filesystem::create_directories(user());
    std::filesystem::copy_file(shipped_.path() + "/WordDic.idx", user() + "/WordDic.idx");
    std::filesystem::copy_file(shipped_.path() + "/HanjaDic1.idx", user() + "/HanjaDic1.idx");
    test::WriteBytes(user() + "/HanjaDic.mem", {1, 2, 3});  // cut short
    EXPECT_EQ(Folder().Prepare(), UserDictionaryFolder::Result::kReady);
    EXPECT_EQ(Files(user()), Files(shipped_.path()));
}

// The index of the user's copy is stale: the search rebuilds it there, and the installed
// files stay as they were; the next start keeps the rebuilt index.
TEST_F(UserDictionaryFolderTest, AStaleIndexIsRebuiltInTheUsersFolder) {
    const std::map<std::string, Bytes> installed = Files(shipped_.path());
    ASSERT_EQ(Folder().Prepare(), UserDictionaryFolder::Result::kReady);
    test::WriteBytes(user() + "/HanjaDic1.idx", {});
    EXPECT_EQ(FindHanjaIn(userDir(), kByReading, u"가", u"", records_).matches, 2);
    EXPECT_EQ(ReadBytes(user() + "/HanjaDic1.idx"), installed.at("HanjaDic1.idx"));
    EXPECT_EQ(Folder().Prepare(), UserDictionaryFolder::Result::kReady);
    EXPECT_EQ(Files(shipped_.path()), installed);
}

TEST_F(UserDictionaryFolderTest, AFolderThatCannotBeMadeFails) {
    test::WriteBytes(home_.path() + "/data", {});  // a file where a folder must go
    EXPECT_EQ(Folder().Prepare(), UserDictionaryFolder::Result::kFailed);
}

}  // namespace
}  // namespace soldaon
