#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/xml_document.h"
#include "image/image_builder.h"
#include "support/temp_dir.h"

using namespace tessitor;
namespace fs = std::filesystem;

namespace {

std::size_t temporaries_in(const fs::path &dir) {
  std::size_t n = 0;
  for (const auto &e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".tmp") != std::string::npos)
      ++n;
  return n;
}

// A version of a file whose every byte tells which version it belongs to, so
// a mix of two versions or a stub is seen at once.
std::string version_of(char mark, std::size_t size) {
  std::string s(size, mark);
  s.front() = '<';
  s.back() = '>';
  return s;
}

BuiltImages images_of(std::uint8_t mark) {
  BuiltImages images;
  images.bank1.assign(2048, mark);
  images.bank2.assign(0x10000 + 4096, mark);
  return images;
}

} // namespace

TEST(AtomicSave, KeepsPermissionsAndClearsWhatAKilledSaveLeft) {
  test::TempDir dir;
  const fs::path target = dir / "ParGen.xml";
  test::write_file(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

  // A temporary file of a process that no longer runs, and one of the
  // process saving now (this one) that must not be touched.
  pid_t dead = ::fork();
  ASSERT_GE(dead, 0);
  if (dead == 0)
    ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const fs::path stale = dir / ("ParGen.xml.tmp" + std::to_string(dead) + "_12");
  const fs::path other = dir / "Other.xml.tmp1_12";
  test::write_file(stale, "half");
  test::write_file(other, "not ours");

  ASSERT_EQ(write_file_atomic(target, "new"), std::nullopt);
  EXPECT_EQ(test::read_file_bytes(target), "new");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(other));
}

// A child saves a large document and both bank files in a loop and is killed
// at random moments: each file must always be one complete version, and the
// next save must leave no temporary file behind.
TEST(AtomicSave, SavesSurviveAKillAtAnyMoment) {
  test::TempDir dir;
  const fs::path document = dir / "MQTT_Set_Topic.xml";
  const fs::path bin = dir / "bin";
  const std::size_t doc_size = 2 * 1024 * 1024;
  const std::vector<std::string> docs = {version_of('a', doc_size), version_of('b', doc_size)};
  const BuiltImages banks[] = {images_of(0xA1), images_of(0xB2)};
  ASSERT_EQ(write_file_atomic(document, docs[0]), std::nullopt);
  ASSERT_EQ(Write_Bank_Files(banks[0], bin), std::nullopt);

  auto matches_a_version = [](const fs::path &path, const std::vector<std::string> &versions) {
    const std::string bytes = test::read_file_bytes(path);
    for (const std::string &v : versions)
      if (bytes == v)
        return true;
    return false;
  };
  const std::vector<std::string> bank1s = {
      std::string(banks[0].bank1.begin(), banks[0].bank1.end()),
      std::string(banks[1].bank1.begin(), banks[1].bank1.end())};
  const std::vector<std::string> bank2s = {
      std::string(banks[0].bank2.begin(), banks[0].bank2.end()),
      std::string(banks[1].bank2.begin(), banks[1].bank2.end())};

  std::mt19937 rng(12345);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  int kills = 0, checked = 0, damaged = 0;
  while (kills < 200 && std::chrono::steady_clock::now() < deadline) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (unsigned i = 1;; ++i) {
        if (write_file_atomic(document, docs[i % 2]) ||
            Write_Bank_Files(banks[i % 2], bin).has_value())
          ::_exit(3);
      }
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(rng));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed by itself";
    ++kills;
    for (const auto &[path, ok] :
         {std::pair{document, matches_a_version(document, docs)},
          std::pair{bin / "bank1.bin", matches_a_version(bin / "bank1.bin", bank1s)},
          std::pair{bin / "bank2.bin", matches_a_version(bin / "bank2.bin", bank2s)}}) {
      ++checked;
      if (!ok) {
        ++damaged;
        ADD_FAILURE() << path << " is damaged after kill " << kills;
      }
    }
  }
  std::printf("[ figures  ] %d kills, %d files checked, %d damaged\n", kills, checked, damaged);
  EXPECT_GE(kills, 10); // a loaded machine forks slowly; every kill still counts
  EXPECT_EQ(damaged, 0);

  ASSERT_EQ(write_file_atomic(document, docs[0]), std::nullopt);
  ASSERT_EQ(Write_Bank_Files(banks[0], bin), std::nullopt);
  EXPECT_EQ(temporaries_in(dir.path()), 0u);
  EXPECT_EQ(temporaries_in(bin), 0u);
}
