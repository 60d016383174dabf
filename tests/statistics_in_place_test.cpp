// Where a new file could not keep what the statistics file is, it is written in
// place under the lock: a second hard link stays a link of the same file, another
// user's file keeps its owner; elsewhere the new file keeps the old one's ACL.
#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>

#include "tests/statistics_fixture.h"

TEST_F(StatisticsTest, FileWithASecondLinkIsWrittenInPlace) {
  WriteFile(path, Records(kRecords));
  const std::string second = folder + "/second-name.dat";
  ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  StartEngine(5);
  SaveStatistics();
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(ReadFile(second).substr(0, 25), Record(10, 3));
  EXPECT_TRUE(Notes().empty());
}

// Another user who may write the superuser's file (mode 0666) saves it in place: the
// file stays root's, where a new file would have been the saver's.
TEST_F(StatisticsTest, AnotherUsersFileKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to save as another user";
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  WriteFile(path, Records(kRecords));
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  StartEngine(5);
  const ChildSave child = SaveInChild(DropPrivileges);
  EXPECT_EQ(child.exitCode, 1);
  EXPECT_EQ(child.notes, "");
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, 0u);
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  EXPECT_EQ(ReadFile(path).substr(0, 25), Record(10, 3));
}

// A replaced file keeps its access control list and its extended attributes, where
// the file system holds them.
TEST_F(StatisticsTest, ReplacedFileKeepsItsAccessControlListAndAttributes) {
  WriteFile(path, Records(kRecords));
  acl_t acl = acl_from_text("u::rw-,u:nobody:rw-,g::r--,m::rw-,o::---");
  ASSERT_NE(acl, nullptr);
  const bool aclSet = acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl) == 0;
  acl_free(acl);
  const bool attrSet = ::setxattr(path.c_str(), "user.vellmoras-test", "kept", 4, 0) == 0;
  if (!aclSet && !attrSet) GTEST_SKIP() << "this file system holds neither ACLs nor attributes";
  StartEngine(5);
  SaveStatistics();
  EXPECT_EQ(ReadFile(path).substr(0, 25), Record(10, 3));
  if (aclSet) {
    acl_t kept = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    ASSERT_NE(kept, nullptr);
    char* text = acl_to_any_text(kept, nullptr, ',', 0);
    EXPECT_NE(std::string(text).find("user:nobody:rw-"), std::string::npos) << text;
    acl_free(text);
    acl_free(kept);
  }
  if (attrSet) {
    char value[16] = {};
    EXPECT_EQ(::getxattr(path.c_str(), "user.vellmoras-test", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
  }
}
