/*
 * Tests where the program keeps its working folders and settings. decide_data_place is a pure
 * function of DataPlaceFacts and is checked against a table of cases. data_place_for gathers those
 * facts from a real program folder and the environment. A Workspace built from its result creates
 * the folders, saves the settings and lists the language folders in search order. ScopedEnv lets a
 * test set XDG_DATA_HOME without leaking it into later tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/settings.h"
#include "support/case_names.h"
#include "support/temp_dir.h"
#include "workspace/data_place.h"

using namespace tessitor;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
  // The old value is copied into old_ before setenv or unsetenv, because the pointer from getenv
  // may not stay valid once the environment changes. A null value unsets the variable for the
  // scope.
  ScopedEnv(const char *name, const char *value) : name_(name) {
    if (const char *old = std::getenv(name))
      old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // Copying is deleted so two destructors cannot each restore the same variable.
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
  // Only the pointer is kept, so the name it points to must outlive the object; the string
  // literals used here do.
  const char *name_;
  std::optional<std::string> old_;
};

} // namespace

namespace {

// One row of the decision table: the facts fed in, where an empty string stands for unset, and the
// layout and data folder expected back.
struct DecisionCase {
  const char *name;
  bool writable;
  const char *shipped, *xdg, *home;
  DataLayout layout;
  const char *dir;
};
// Reading the rows: a read-only program folder sends data under XDG, or under home/.local/share
// when XDG is unset or relative. A shipped folder marks an installed copy, so per_user wins even
// when the program folder is writable. With no home, the program folder is used even though it is
// read-only.
const DecisionCase decision_cases[] = {
    {"writable build folder", true, "", "/x", "/home/u", DataLayout::next_to_program, "/opt/t/bin"},
    {"read-only, XDG set", false, "/opt/t/share/tessitor", "/x", "/home/u", DataLayout::per_user,
     "/x/tessitor"},
    {"read-only, XDG unset", false, "", "", "/home/u", DataLayout::per_user,
     "/home/u/.local/share/tessitor"},
    {"relative XDG is ignored", false, "", "data", "/home/u", DataLayout::per_user,
     "/home/u/.local/share/tessitor"},
    // root may write into /usr/bin, but an installed copy must not fill it.
    {"installed and writable", true, "/usr/share/tessitor", "", "/root", DataLayout::per_user,
     "/root/.local/share/tessitor"},
    {"no home at all", false, "", "", "", DataLayout::next_to_program, "/opt/t/bin"},
};
using DataPlaceDecision = testing::TestWithParam<DecisionCase>;

} // namespace

TEST_P(DataPlaceDecision, Decision) {
  const DecisionCase &c = GetParam();
  DataPlaceFacts f;
  f.exe_dir = "/opt/t/bin";
  f.exe_dir_writable = c.writable;
  f.shipped_dir = c.shipped;
  f.xdg_data_home = c.xdg;
  f.home = c.home;
  const DataPlace p = decide_data_place(f);
  EXPECT_EQ(p.layout, c.layout) << c.name;
  EXPECT_EQ(p.data_dir, fs::path(c.dir)) << c.name;
  EXPECT_EQ(p.exe_dir, fs::path("/opt/t/bin")) << c.name;
  // The shipped folder is passed through unchanged, whichever layout is chosen.
  EXPECT_EQ(p.shipped_dir, fs::path(c.shipped)) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Cases, DataPlaceDecision, testing::ValuesIn(decision_cases),
                         test::named_by(&DecisionCase::name));

// An installed tree (bin/ beside share/tessitor/): the working folders and the
// settings go to the per-user folder, created with the folders above it, and
// the shipped LANGUAGE folder is searched after the user's.
TEST(DataPlace, InstalledTreeUsesThePerUserFolder) {
  test::TempDir dir;
  fs::create_directories(dir / "usr/bin");
  fs::create_directories(dir / "usr/share/tessitor/LANGUAGE");
  // Pointing XDG_DATA_HOME inside the temp folder keeps per-user data out of the real home.
  ScopedEnv xdg("XDG_DATA_HOME", (dir / "home/.local/share").c_str());

  // The shipped folder is expected as share/tessitor beside the bin folder.
  const DataPlace place = data_place_for(dir / "usr/bin");
  EXPECT_EQ(place.layout, DataLayout::per_user);
  EXPECT_EQ(place.data_dir, dir / "home/.local/share/tessitor");
  EXPECT_EQ(place.shipped_dir, dir / "usr/share/tessitor");

  Workspace ws(place);
  create_workspace_folders(ws);
  for (const char *name : {"MASTER", "PROJECTS", "LANGUAGE"})
    EXPECT_TRUE(fs::is_directory(dir / "home/.local/share/tessitor" / name)) << name;
  EXPECT_EQ(ws.Projects_Dir, dir / "home/.local/share/tessitor/PROJECTS");
  ASSERT_EQ(Save_Setting(ws), std::nullopt);
  EXPECT_TRUE(fs::exists(dir / "home/.local/share/tessitor/Tessitor.xml"));
  // The user's LANGUAGE folder comes first, so its files are found before the shipped ones.
  EXPECT_EQ(ws.language_dirs(), (std::vector<fs::path>{dir / "home/.local/share/tessitor/LANGUAGE",
                                                       dir / "usr/share/tessitor/LANGUAGE"}));
  // In this layout nothing may be written beside the program.
  EXPECT_FALSE(fs::exists(dir / "usr/bin/MASTER"));
  EXPECT_FALSE(fs::exists(dir / "usr/bin/Tessitor.xml"));
}

TEST(DataPlace, WritableFolderKeepsEverythingNextToTheProgram) {
  test::TempDir dir;
  const DataPlace place = data_place_for(dir.path());
  EXPECT_EQ(place.layout, DataLayout::next_to_program);
  EXPECT_EQ(place.data_dir, dir.path());
  Workspace ws(place);
  EXPECT_EQ(ws.settings_file(), dir / "Tessitor.xml");
  EXPECT_EQ(ws.language_dirs(), (std::vector<fs::path>{dir / "LANGUAGE"}));
}

TEST(DataPlace, ReadOnlyFolderIsNotWritable) {
  if (geteuid() == 0)
    GTEST_SKIP() << "permissions do not stop root; the install test covers this as another user";
  test::TempDir dir;
  fs::create_directory(dir / "bin");
  fs::permissions(dir / "bin", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(is_writable_folder(dir / "bin"));
  EXPECT_TRUE(is_writable_folder(dir.path()));
  // Owner rights are restored so the temp folder can be removed afterwards.
  fs::permissions(dir / "bin", fs::perms::owner_all);
}
