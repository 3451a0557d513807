/*
 * Checks that Security_Level_Code ignores case and outer blanks, gives -1 for blank text, and
 * gives 0 for "AUTH  PRIV" with two spaces.
 */
#include <gtest/gtest.h>

#include "snmp/security_level.h"

using namespace tessitor;

TEST(SecurityLevel, Codes) {
  EXPECT_EQ(Security_Level_Code("AUTH NOPRIV"), 1);
  EXPECT_EQ(Security_Level_Code(" auth priv "), 3);
  EXPECT_EQ(Security_Level_Code(""), -1);
  EXPECT_EQ(Security_Level_Code("  "), -1);
  EXPECT_EQ(Security_Level_Code("NoAuth NoPriv"), 0);
  EXPECT_EQ(Security_Level_Code("AUTH  PRIV"), 0);
}
