// A settings file in a folder of another user that the user may not write (a system-wide install, run
// by an ordinary user): the user's own copy stands in for it beneath the private-profile functions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "IniFiles.h"
#include "OtherUser.h"
#include "PrivateProfile.h"
#include "TempDir.h"
#include "UserCopy.h"

namespace vcl::testing {
namespace {

namespace fs = std::filesystem;

// A failed check in the child process: said on stderr, and the child's status tells the parent.
#define CHILD_EXPECT(condition)                                                               \
  if (!(condition)) {                                                                         \
    std::fprintf(stderr, "%s:%d: failed in the child: %s\n", __FILE__, __LINE__, #condition); \
    return false;                                                                             \
  }

const std::string kShared = "; shipped by the administrator\r\n[Font]\r\nSize=10\r\n[Other]\r\nA=1\r\n";

// /usr/games played by kUser: app/ belongs to root and only root may write it; home/ is kUser's.
class UserCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
    fs::create_directory(App());
    fs::create_directory(Home());
    ASSERT_EQ(::chown(Home().c_str(), kUser, kUser), 0);
  }

  std::string App() const { return dir_.File("app"); }
  std::string Home() const { return dir_.File("home"); }
  std::string Shared() const { return App() + "/Zormi.ini"; }
  std::string Copy() const { return Home() + "/.config/zormi/Zormi.ini"; }

  // Runs body as kUser with HOME set to home/ and XDG_CONFIG_HOME to xdg (unset when nullptr).
  int AsUser(const char* xdg, const std::function<bool()>& body) const {
    return RunAsUser([&] {
      ::setenv("HOME", Home().c_str(), 1);
      if (xdg) {
        ::setenv("XDG_CONFIG_HOME", xdg, 1);
      } else {
        ::unsetenv("XDG_CONFIG_HOME");
      }
      return body();
    });
  }

  static std::string Read(const std::string& path, const char* key = "Size") {
    return GetPrivateProfileStringA("Font", key, "<default>", 2048, path);
  }
  static bool Write(const std::string& path) {
    return WritePrivateProfileStringA("Font", "Size", "14", path);
  }
  // Whether a write of the shared file through TIniFile fails with the error that names the copy.
  bool WriteFailsNamingTheCopy() const {
    TIniFile ini(Shared());
    try {
      ini.WriteInteger("Font", "Size", 14);
    } catch (const EIniFileException& e) {
      return e.what() == "Unable to write to " + Copy();
    }
    return false;
  }

  TempDir dir_;
};

TEST_F(UserCopy, FirstWriteStartsFromTheSharedFileAndLaterReadsUseTheCopy) {
  WriteBytes(Shared(), kShared);
  EXPECT_EQ(AsUser(nullptr,
                   [&] {
                     CHILD_EXPECT(Read(Shared()) == "10");
                     CHILD_EXPECT(Write(Shared()));
                     CHILD_EXPECT(Read(Shared()) == "14");
                     CHILD_EXPECT(WritePrivateProfileStringA("Font", "Name", "Arial", Shared()));
                     return Read(Shared(), "Name") == "Arial";
                   }),
            0);
  EXPECT_EQ(ReadBytes(Shared()), kShared);
  EXPECT_EQ(ReadBytes(Copy()),
            "; shipped by the administrator\r\n[Font]\r\nSize=14\r\nName=Arial\r\n[Other]\r\nA=1\r\n");
  struct stat folder {
  }, file{};
  ASSERT_EQ(::stat(fs::path(Copy()).parent_path().c_str(), &folder), 0);
  ASSERT_EQ(::stat(Copy().c_str(), &file), 0);
  EXPECT_EQ(folder.st_mode & 07777, 0700u);
  EXPECT_EQ(file.st_mode & 07777, 0600u);
  EXPECT_EQ(file.st_uid, kUser);
  EXPECT_EQ(std::distance(fs::directory_iterator(App()), fs::directory_iterator()), 1);
}

TEST_F(UserCopy, WithoutASharedFileTheCopyIsANewFile) {
  EXPECT_EQ(AsUser(nullptr,
                   [&] {
                     CHILD_EXPECT(Read(Shared()) == "<default>");
                     return Write(Shared());
                   }),
            0);
  EXPECT_EQ(ReadBytes(Copy()), "[Font]\r\nSize=14\r\n");
  EXPECT_TRUE(fs::is_empty(App()));
}

TEST_F(UserCopy, LivesInAnAbsoluteXdgConfigHomeElseInDotConfig) {
  struct TXdgCase {
    const char* xdg;     // nullptr: unset
    const char* copyAt;  // below home/
  };
  // clang-format off
  const TXdgCase cases[] = {
      {nullptr,     ".config/zormi/Zormi.ini"},
      {"",          ".config/zormi/Zormi.ini"},
      {"rel/cfg",   ".config/zormi/Zormi.ini"},
      {"<home>/xdg", "xdg/zormi/Zormi.ini"},
  };
  // clang-format on
  for (const TXdgCase& c : cases) {
    const std::string xdg = c.xdg && std::string(c.xdg) == "<home>/xdg" ? Home() + "/xdg"
                            : c.xdg                                     ? c.xdg
                                                                        : "";
    EXPECT_EQ(AsUser(c.xdg ? xdg.c_str() : nullptr, [&] { return Write(Shared()); }), 0) << xdg;
    EXPECT_EQ(ReadBytes(Home() + "/" + c.copyAt), "[Font]\r\nSize=14\r\n") << xdg;
    fs::remove_all(Home() + "/.config");
    fs::remove_all(Home() + "/xdg");
  }
  EXPECT_TRUE(fs::is_empty(App()));
}

// Each gives the defaults (or the shared file) at start and a failed write at close, and nothing is
// written anywhere but in the user's own folder.
TEST_F(UserCopy, BadPlacesForTheCopyFailTheWrite) {
  WriteBytes(Shared(), kShared);
  WriteBytes(Home() + "/elsewhere.ini", "[Font]\r\nSize=3\r\n");
  ASSERT_EQ(::chown((Home() + "/elsewhere.ini").c_str(), kUser, kUser), 0);
  struct TBadCase {
    const char* name;
    std::function<void()> arrange;  // run as root before the user starts
    const char* xdg;
    const char* read;  // what the user reads at start
  };
  const std::string foreign = dir_.File("foreign"), open = dir_.File("open");
  const std::string othersCopy = dir_.File("others-copy.ini");
  const TBadCase cases[] = {
      {"XdgIsAFile", [&] { WriteBytes(Home() + "/file", "x"); }, "file", "10"},
      {"XdgNotWritable", [&] { fs::create_directory(foreign); }, "foreign", "10"},
      // Another user's folder that anyone may write: the user may make a folder in it, but must not.
      {"XdgOfAnotherUserOpenToAll",
       [&] {
         fs::create_directory(open);
         ::chown(open.c_str(), kOtherUser, kOtherUser);
         ::chmod(open.c_str(), 0777);
       },
       "open", "10"},
      // A second name of another user's copy, which is open to all: neither its look nor its mode is taken.
      {"CopyIsAHardLinkToAnotherUsersCopy",
       [&] {
         WriteBytes(othersCopy, "[Font]\r\nSize=5\r\n");
         ::chown(othersCopy.c_str(), kOtherUser, kOtherUser);
         ::chmod(othersCopy.c_str(), 0666);
         fs::create_directories(fs::path(Copy()).parent_path());
         fs::create_hard_link(othersCopy, Copy());
       },
       nullptr, "<default>"},
      {"CopyIsADirectory", [&] { fs::create_directories(Copy()); }, nullptr, "<default>"},
      {"CopyIsALinkElsewhere",
       [&] {
         fs::create_directories(fs::path(Copy()).parent_path());
         fs::create_symlink(Home() + "/elsewhere.ini", Copy());
       },
       nullptr, "<default>"},
      {"FolderOfAnotherUser",
       [&] {
         fs::create_directories(fs::path(Copy()).parent_path());
         ::chmod(fs::path(Copy()).parent_path().c_str(), 0777);
         WriteBytes(Copy(), "[Font]\r\nSize=5\r\n");
       },
       nullptr, "<default>"},
  };
  for (const TBadCase& c : cases) {
    fs::remove_all(Home() + "/.config");
    c.arrange();
    ::chown(Home().c_str(), kUser, kUser);
    if (fs::exists(Home() + "/.config")) ::chown((Home() + "/.config").c_str(), kUser, kUser);
    const std::string xdg = !c.xdg                            ? ""
                            : std::string(c.xdg) == "foreign" ? foreign
                            : std::string(c.xdg) == "open"    ? open
                                                              : Home() + "/" + c.xdg;
    EXPECT_EQ(AsUser(c.xdg ? xdg.c_str() : nullptr,
                     [&] {
                       CHILD_EXPECT(Read(Shared()) == c.read);
                       return !Write(Shared());
                     }),
              0)
        << c.name;
    EXPECT_EQ(ReadBytes(Shared()), kShared) << c.name;
    EXPECT_EQ(ReadBytes(Home() + "/elsewhere.ini"), "[Font]\r\nSize=3\r\n") << c.name;
    EXPECT_TRUE(!fs::exists(foreign) || fs::is_empty(foreign)) << c.name;
    EXPECT_TRUE(!fs::exists(open) || fs::is_empty(open)) << c.name;
    if (fs::exists(othersCopy)) {
      EXPECT_EQ(ReadBytes(othersCopy), "[Font]\r\nSize=5\r\n") << c.name;
      struct stat st {};
      ASSERT_EQ(::stat(othersCopy.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0666u) << c.name;
      EXPECT_EQ(st.st_uid, kOtherUser) << c.name;
    }
  }
}

TEST_F(UserCopy, TheCopyIsAlwaysWritten0600) {
  fs::create_directories(fs::path(Copy()).parent_path());
  WriteBytes(Copy(), "[Font]\r\nSize=9\r\n");
  ASSERT_EQ(::chmod(Copy().c_str(), 0644), 0);
  for (const std::string& p : {Home() + "/.config", Home() + "/.config/zormi", Copy()})
    ASSERT_EQ(::chown(p.c_str(), kUser, kUser), 0);
  EXPECT_EQ(AsUser(nullptr,
                   [&] {
                     CHILD_EXPECT(Read(Shared()) == "9");
                     return Write(Shared());
                   }),
            0);
  EXPECT_EQ(ReadBytes(Copy()), "[Font]\r\nSize=14\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(Copy().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// The program in a folder that another user, or everyone, may write (a sticky world-writable folder):
// whatever was planted there under the settings file's name is neither followed, nor read, nor written,
// unless it is root's own file; the user's look goes to the user's own copy.
TEST_F(UserCopy, NothingPlantedInAFolderOthersMayWriteIsUsed) {
  const std::string bashrc = Home() + "/.bashrc", kBashrc = "alias ls='ls -F'\n";
  const std::string pub = dir_.File("pub"), planted = pub + "/Zormi.ini";
  struct TPlantedCase {
    const char* name;
    uid_t folderOwner;
    std::function<void()> plant;  // as root, in pub/
    const char* read;             // what the user reads before the first write
    std::string copy;             // the copy after the writes
  };
  const std::string kFresh = "[Font]\r\nSize=14\r\nName=a;touch ~/PWNED #\r\n";
  const TPlantedCase cases[] = {
      {"LinkToThePlayersFile", kOtherUser,
       [&] {
         fs::create_symlink(bashrc, planted);
         ::lchown(planted.c_str(), kOtherUser, kOtherUser);
       },
       "<default>", kFresh},
      {"LinkInRootsOpenFolder", 0,
       [&] {
         fs::create_symlink(bashrc, planted);
         ::lchown(planted.c_str(), kOtherUser, kOtherUser);
       },
       "<default>", kFresh},
      {"AnotherUsersFile", kOtherUser,
       [&] {
         WriteBytes(planted, "[Font]\r\nSize=5\r\nName=a;touch ~/PWNED #\r\n");
         ::chown(planted.c_str(), kOtherUser, kOtherUser);
       },
       "<default>", kFresh},
      {"SecondNameOfThePlayersFile", 0, [&] { fs::create_hard_link(bashrc, planted); }, "<default>", kFresh},
      {"RootsFile", kOtherUser, [&] { WriteBytes(planted, kShared); }, "10",
       "; shipped by the administrator\r\n[Font]\r\nSize=14\r\nName=a;touch ~/PWNED #\r\n[Other]\r\nA=1\r\n"},
  };
  for (const TPlantedCase& c : cases) {
    fs::remove_all(pub);
    fs::remove_all(Home() + "/.config");
    WriteBytes(bashrc, kBashrc);
    ASSERT_EQ(::chown(bashrc.c_str(), kUser, kUser), 0);
    fs::create_directory(pub);
    ASSERT_EQ(::chown(pub.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(pub.c_str(), 01777), 0);
    c.plant();
    const std::string before = ReadBytes(planted);
    EXPECT_EQ(AsUser(nullptr,
                     [&] {
                       CHILD_EXPECT(Read(planted) == c.read);
                       CHILD_EXPECT(Write(planted));
                       CHILD_EXPECT(WritePrivateProfileStringA("Font", "Name", "a;touch ~/PWNED #", planted));
                       return Read(planted) == "14";
                     }),
              0)
        << c.name;
    EXPECT_EQ(ReadBytes(bashrc), kBashrc) << c.name;
    EXPECT_EQ(ReadBytes(planted), before) << c.name;
    EXPECT_EQ(std::distance(fs::directory_iterator(pub), fs::directory_iterator()), 1) << c.name;
    EXPECT_EQ(ReadBytes(Copy()), c.copy) << c.name;
  }
}

// A folder of the player's own is the game's only when no one else may write it and every folder above
// it is root's or the player's and closed to others (or sticky). Anywhere else the look goes to the copy,
// and what another user planted there (an executable made set-user-ID, a link to the player's .bashrc)
// is neither rewritten, nor followed, nor given the player's name.
TEST_F(UserCopy, AFolderOthersMayWriteOrChangeGetsTheCopyAndNothingPlantedIsUsed) {
  const std::string bashrc = Home() + "/.bashrc", kBashrc = "alias ls='ls -F'\n";
  const std::string up = dir_.File("up"), game = up + "/game", planted = game + "/Zormi.ini";
  const std::string kProgram = std::string(
                                   "\x7f"
                                   "ELF\2\1\1",
                                   7) +
                               std::string(100, '\0');
  struct TFolderCase {
    const char* name;
    uid_t upOwner;
    mode_t upMode, gameMode;
    bool copy;  // the look goes to the copy
  };
  // clang-format off
  const TFolderCase cases[] = {
      {"OpenToAllSticky",         0,          0755,  01777, true},
      {"OpenToAll",               0,          0755,  0777,  true},
      {"OpenToItsGroup",          0,          0755,  0775,  true},
      {"OpenToOthers",            0,          0755,  0757,  true},
      {"BelowAnotherUsersFolder", kOtherUser, 0755,  0755,  true},
      {"BelowAnOpenFolder",       0,          0777,  0755,  true},
      {"BelowAStickyOpenFolder",  0,          01777, 0755,  false},
      {"Closed",                  0,          0755,  0755,  false},
  };
  // clang-format on
  enum TPlant { kNothing, kSetUidProgram, kLinkToBashrc };
  for (const TFolderCase& c : cases) {
    const std::vector<TPlant> plants =
        c.copy ? std::vector{kSetUidProgram, kLinkToBashrc} : std::vector{kNothing};
    for (TPlant plant : plants) {
      const std::string what = std::string(c.name) + " " + std::to_string(plant);
      fs::remove_all(up);
      fs::remove_all(Home() + "/.config");
      WriteBytes(bashrc, kBashrc);
      ASSERT_EQ(::chown(bashrc.c_str(), kUser, kUser), 0);
      fs::create_directories(game);
      ASSERT_EQ(::chown(up.c_str(), c.upOwner, c.upOwner), 0);
      ASSERT_EQ(::chmod(up.c_str(), c.upMode), 0);
      ASSERT_EQ(::chown(game.c_str(), kUser, kUser), 0);
      ASSERT_EQ(::chmod(game.c_str(), c.gameMode), 0);
      if (plant == kSetUidProgram) {
        WriteBytes(planted, kProgram);
        ASSERT_EQ(::chown(planted.c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(::chmod(planted.c_str(), 04777), 0);
      } else if (plant == kLinkToBashrc) {
        fs::create_symlink(bashrc, planted);
        ASSERT_EQ(::lchown(planted.c_str(), kOtherUser, kOtherUser), 0);
      }
      EXPECT_EQ(AsUser(nullptr,
                       [&] {
                         CHILD_EXPECT(Read(planted) == "<default>");
                         CHILD_EXPECT(Write(planted));
                         return Read(planted) == "14";
                       }),
                0)
          << what;
      EXPECT_EQ(ReadBytes(bashrc), kBashrc) << what;
      EXPECT_EQ(std::distance(fs::directory_iterator(game), fs::directory_iterator()), 1) << what;
      struct stat st {};
      ASSERT_EQ(::lstat(planted.c_str(), &st), 0) << what;
      if (c.copy) {
        EXPECT_EQ(ReadBytes(Copy()), "[Font]\r\nSize=14\r\n") << what;
        EXPECT_EQ(st.st_uid, kOtherUser) << what;
        if (plant == kSetUidProgram) {
          EXPECT_EQ(ReadBytes(planted), kProgram) << what;
          EXPECT_EQ(st.st_mode & 07777, 04777u) << what;
        } else {
          EXPECT_TRUE(S_ISLNK(st.st_mode)) << what;
        }
      } else {
        EXPECT_FALSE(fs::exists(Copy())) << what;
        EXPECT_EQ(ReadBytes(planted), "[Font]\r\nSize=14\r\n") << what;
        EXPECT_EQ(st.st_uid, kUser) << what;
        EXPECT_EQ(st.st_mode & 07111, 0u) << what;
      }
    }
  }
}

// A folder open to its group is the game's only when the group is the user's alone (the user's own
// group, as a umask of 002 leaves folders on systems that give each user one) and no access list lets
// anyone else in; root is the user here, whose group root has no other member.
TEST_F(UserCopy, AFolderOpenToAGroupIsTheGamesOnlyWhenTheGroupIsTheUsersAlone) {
  const std::string game = dir_.File("game"), path = game + "/Zormi.ini", rootHome = dir_.File("root-home");
  const std::string rootCopy = rootHome + "/.config/zormi/Zormi.ini";
  fs::create_directory(rootHome);
  // An access list (system.posix_acl_access, version 2) that lets kOtherUser write as well.
  const auto letInAnotherUser = [&] {
    struct [[gnu::packed]] TEntry {
      std::uint16_t tag, perm;
      std::uint32_t id;
    };
    struct [[gnu::packed]] {
      std::uint32_t version = 2;
      TEntry entries[5] = {
          {0x01, 7, ~0u}, {0x02, 7, kOtherUser}, {0x04, 5, ~0u}, {0x10, 7, ~0u}, {0x20, 5, ~0u}};
    } list;
    return ::setxattr(game.c_str(), "system.posix_acl_access", &list, sizeof list, 0) == 0;
  };
  struct TGroupCase {
    const char* name;
    gid_t group;
    mode_t mode;
    bool accessList, copy;
  };
  // clang-format off
  const TGroupCase cases[] = {
      {"OpenToTheUsersOwnGroup",        0,     0775, false, false},
      {"OpenToAGroupOfNoAccount",       kUser, 0775, false, true},
      {"ClosedWithAnAccessList",        0,     0755, true,  true},
      {"OwnGroupAndAnAccessList",       0,     0775, true,  true},
  };
  // clang-format on
  for (const TGroupCase& c : cases) {
    fs::remove_all(game);
    fs::remove_all(rootHome + "/.config");
    fs::create_directory(game);
    ASSERT_EQ(::chown(game.c_str(), 0, c.group), 0);
    ASSERT_EQ(::chmod(game.c_str(), c.mode), 0);
    if (c.accessList && !letInAnotherUser()) {
      std::printf("%s: no access lists on this file system (%s)\n", c.name, std::strerror(errno));
      continue;
    }
    EXPECT_EQ(RunAsUser(
                  [&] {
                    ::setenv("HOME", rootHome.c_str(), 1);
                    ::unsetenv("XDG_CONFIG_HOME");
                    return Write(path) && Read(path) == "14";
                  },
                  0),
              0)
        << c.name;
    EXPECT_EQ(fs::exists(path), !c.copy) << c.name;
    EXPECT_EQ(fs::exists(rootCopy), c.copy) << c.name;
  }
}

// An attack on a folder reached by path at every step: the owner of the sticky folder above the
// player's renames the player's folder while the game runs and puts a link to the player's documents in
// its place, again and again, and leaves it there before the last save. No save lands in the documents.
TEST_F(UserCopy, TheOwnerOfTheFolderAboveSwappingItForALinkNeverRedirectsTheSave) {
  const std::string up = dir_.File("up"), game = up + "/game", away = up + "/away",
                    path = game + "/Zormi.ini";
  const std::string docs = Home() + "/docs";
  fs::create_directories(game);
  fs::create_directory(docs);
  ASSERT_EQ(::chown(up.c_str(), kOtherUser, kOtherUser), 0);
  ASSERT_EQ(::chmod(up.c_str(), 01777), 0);
  ASSERT_EQ(::chown(game.c_str(), kUser, kUser), 0);
  ASSERT_EQ(::chown(docs.c_str(), kUser, kUser), 0);
  int toPlayer[2], fromPlayer[2], stopAttacker[2], fromAttacker[2];
  for (int* p : {toPlayer, fromPlayer, stopAttacker, fromAttacker}) ASSERT_EQ(::pipe(p), 0);
  // Whatever stops the test, the children go too: each sees its pipe's end and stops.
  struct TChildren {
    std::vector<int> fds;
    std::vector<pid_t> pids;
    ~TChildren() {
      for (int fd : fds) ::close(fd);
      for (pid_t pid : pids) ::waitpid(pid, nullptr, 0);
    }
    int Wait(pid_t pid) {
      std::erase(pids, pid);
      return WaitForUser(pid);
    }
  } children{{toPlayer[1], fromPlayer[0], stopAttacker[1], fromAttacker[0]}, {}};
  const auto say = [](int fd) { return ::write(fd, "x", 1) == 1; };
  const auto hear = [](int fd) {
    char byte = 0;
    return ::read(fd, &byte, 1) == 1;
  };
  const auto closeAll = [](std::initializer_list<int> fds) {
    for (int fd : fds) ::close(fd);
  };
  const pid_t player = StartAsUser([&] {
    closeAll(
        {toPlayer[1], fromPlayer[0], stopAttacker[0], stopAttacker[1], fromAttacker[0], fromAttacker[1]});
    ::setenv("HOME", Home().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    CHILD_EXPECT(Read(path) == "<default>");
    CHILD_EXPECT(say(fromPlayer[1]) && hear(toPlayer[0]));
    int failed = 0;
    for (int n = 0; n < 50; ++n)
      failed += !WritePrivateProfileStringA("Font", "Size", std::to_string(n), path);
    CHILD_EXPECT(say(fromPlayer[1]) && hear(toPlayer[0]));
    CHILD_EXPECT(WritePrivateProfileStringA("Font", "Size", "99", path));
    return failed == 0;
  });
  children.pids.push_back(player);
  closeAll({toPlayer[0], fromPlayer[1]});
  ASSERT_TRUE(hear(fromPlayer[0]));
  const pid_t attacker = StartAsUser(
      [&] {
        closeAll({toPlayer[1], fromPlayer[0], stopAttacker[1], fromAttacker[0]});
        ::fcntl(stopAttacker[0], F_SETFL, O_NONBLOCK);
        for (int round = 0;; ++round) {
          if (::rename(game.c_str(), away.c_str()) != 0 || ::symlink(docs.c_str(), game.c_str()) != 0)
            return false;
          if (round == 0 && !say(fromAttacker[1])) return false;
          // Told to stop, or the test has ended: the link stays in place.
          char byte = 0;
          if (::read(stopAttacker[0], &byte, 1) >= 0) return true;
          if (::unlink(game.c_str()) != 0 || ::rename(away.c_str(), game.c_str()) != 0) return false;
        }
      },
      kOtherUser);
  children.pids.push_back(attacker);
  closeAll({stopAttacker[0], fromAttacker[1]});
  ASSERT_TRUE(hear(fromAttacker[0]));
  ASSERT_TRUE(say(toPlayer[1]));
  ASSERT_TRUE(hear(fromPlayer[0]));
  ASSERT_TRUE(say(stopAttacker[1]));
  EXPECT_EQ(children.Wait(attacker), 0);
  ASSERT_TRUE(fs::is_symlink(game));
  ASSERT_TRUE(say(toPlayer[1]));
  EXPECT_EQ(children.Wait(player), 0);
  EXPECT_TRUE(fs::is_empty(docs));
  EXPECT_TRUE(fs::is_empty(away));
  EXPECT_EQ(ReadBytes(Copy()), "[Font]\r\nSize=99\r\n");
}

// Root started with a user's HOME (sudo -E, su): the user decides what every folder and link below that
// home is, so root writes nothing there; the save fails with the error box and nothing changes, whether
// the user's link leads to root's folders or not. Root's program folder reached through a user's link is
// not root's to write either: root's look goes to root's own copy.
TEST_F(UserCopy, RootWritesNothingWhereAFolderOrLinkOnTheWayIsAnotherUsers) {
  const std::string etc = dir_.File("etc"), defaults = etc + "/xdg/zormi";
  fs::create_directories(defaults);
  WriteBytes(defaults + "/Zormi.ini", kShared);
  ASSERT_EQ(::chown(App().c_str(), kUser, kUser), 0);  // root's look goes to root's copy
  const std::string config = Home() + "/.config", copyFolder = config + "/zormi";
  struct TRootCase {
    const char* name;
    std::function<void()> arrange;
  };
  const TRootCase cases[] = {
      {"LinkToAFolderOfRoots", [&] { fs::create_directory_symlink(etc, copyFolder); }},
      {"LinkToTheAdministratorsDefaults", [&] { fs::create_directory_symlink(defaults, copyFolder); }},
      {"TheUsersOwnFolder",
       [&] {
         fs::create_directory(copyFolder);
         ::chown(copyFolder.c_str(), kUser, kUser);
       }},
  };
  for (const TRootCase& c : cases) {
    fs::remove_all(config);
    fs::create_directory(config);
    ASSERT_EQ(::chown(config.c_str(), kUser, kUser), 0);
    c.arrange();
    ::lchown(copyFolder.c_str(), kUser, kUser);
    const auto entries = [&] {
      std::set<std::string> names;
      for (const auto& e : fs::directory_iterator(copyFolder)) names.insert(e.path().filename().string());
      return names;
    };
    const std::set<std::string> before = entries();
    EXPECT_EQ(RunAsUser(
                  [&] {
                    ::setenv("HOME", Home().c_str(), 1);
                    ::unsetenv("XDG_CONFIG_HOME");
                    return WriteFailsNamingTheCopy();
                  },
                  0),
              0)
        << c.name;
    EXPECT_EQ(std::distance(fs::directory_iterator(etc), fs::directory_iterator()), 1) << c.name;
    EXPECT_EQ(ReadBytes(defaults + "/Zormi.ini"), kShared) << c.name;
    EXPECT_EQ(entries(), before) << c.name;
  }

  const std::string via = dir_.File("via"), rootHome = dir_.File("root-home");
  fs::create_directory_symlink(etc, via);
  ASSERT_EQ(::lchown(via.c_str(), kUser, kUser), 0);
  fs::create_directory(rootHome);
  EXPECT_EQ(RunAsUser(
                [&] {
                  ::setenv("HOME", rootHome.c_str(), 1);
                  ::unsetenv("XDG_CONFIG_HOME");
                  return Write(via + "/Zormi.ini");
                },
                0),
            0);
  EXPECT_EQ(std::distance(fs::directory_iterator(etc), fs::directory_iterator()), 1);
  EXPECT_EQ(ReadBytes(rootHome + "/.config/zormi/Zormi.ini"), "[Font]\r\nSize=14\r\n");
}

// Links of the user's own in folders of the user's own (a dotfile manager's) are followed: for the
// program's folder, for the settings file in it, and for the copy's folder.
TEST_F(UserCopy, TheUsersOwnLinksInTheUsersOwnFoldersAreFollowed) {
  const std::string dots = Home() + "/dotfiles", games = Home() + "/games", real = Home() + "/real-games";
  for (const std::string& d : {dots, dots + "/zormi", real, Home() + "/.config"}) {
    fs::create_directories(d);
    ASSERT_EQ(::chown(d.c_str(), kUser, kUser), 0);
  }
  fs::create_directory_symlink(real, games);
  fs::create_symlink(dots + "/Zormi.ini", real + "/Zormi.ini");
  fs::create_directory_symlink(dots + "/zormi", Home() + "/.config/zormi");
  for (const std::string& l : {games, real + "/Zormi.ini", Home() + "/.config/zormi"})
    ASSERT_EQ(::lchown(l.c_str(), kUser, kUser), 0);
  EXPECT_EQ(AsUser(nullptr,
                   [&] {
                     CHILD_EXPECT(Write(games + "/Zormi.ini"));
                     CHILD_EXPECT(Read(games + "/Zormi.ini") == "14");
                     CHILD_EXPECT(Write(Shared()));
                     return Read(Shared()) == "14";
                   }),
            0);
  EXPECT_EQ(ReadBytes(dots + "/Zormi.ini"), "[Font]\r\nSize=14\r\n");
  EXPECT_TRUE(fs::is_symlink(real + "/Zormi.ini"));
  EXPECT_EQ(ReadBytes(dots + "/zormi/Zormi.ini"), "[Font]\r\nSize=14\r\n");
}

TEST_F(UserCopy, FullDiskRaisesTheErrorNamingTheCopy) {
  WriteBytes(Shared(), kShared + std::string(8000, ';') + "\r\n");
  EXPECT_EQ(AsUser(nullptr,
                   [&] {
                     std::signal(SIGXFSZ, SIG_IGN);
                     const rlimit small{4096, 4096};
                     CHILD_EXPECT(::setrlimit(RLIMIT_FSIZE, &small) == 0);
                     return WriteFailsNamingTheCopy();
                   }),
            0);
  EXPECT_FALSE(fs::exists(Copy()));
}

TEST_F(UserCopy, NoCopyForRootOrForTheUsersOwnReadOnlyFolder) {
  WriteBytes(Shared(), kShared);
  ASSERT_EQ(::chown(App().c_str(), kUser, kUser), 0);
  ASSERT_EQ(::chmod(App().c_str(), 0555), 0);
  EXPECT_EQ(AsUser(nullptr, [&] { return !WritePrivateProfileStringA("Font", "Size", "15", Shared()); }), 0);
  EXPECT_EQ(ReadBytes(Shared()), kShared);
  EXPECT_FALSE(fs::exists(Home() + "/.config"));
  ASSERT_EQ(::chown(App().c_str(), 0, 0), 0);
  EXPECT_TRUE(Write(Shared()));  // root, in a folder only root may write
  EXPECT_EQ(Read(Shared()), "14");
}

// Every key of a run goes to one place: the place is not looked for again when the user's
// configuration folder changes meanwhile.
TEST_F(UserCopy, DecidedOnceForTheRun) {
  EXPECT_EQ(AsUser(nullptr,
                   [&] {
                     CHILD_EXPECT(Read(Shared()) == "<default>");
                     ::setenv("XDG_CONFIG_HOME", (Home() + "/xdg").c_str(), 1);
                     return Write(Shared());
                   }),
            0);
  EXPECT_EQ(ReadBytes(Copy()), "[Font]\r\nSize=14\r\n");
  EXPECT_FALSE(fs::exists(Home() + "/xdg"));
}

// A system install: the program's folder is the one the install puts it into. Every user, root too,
// has a copy, and the administrator's defaults come from the configuration folders, never from
// beside the program.
class SystemInstall : public UserCopy {
 protected:
  void SetUp() override {
    UserCopy::SetUp();
    WriteBytes(Shared(), kShared);  // left by an older version: no longer read
    for (const char* site : {"site-a", "site-b"}) fs::create_directories(dir_.File(site) + "/zormi");
  }
  std::string Site(const char* site) const { return dir_.File(site) + "/zormi/Zormi.ini"; }
  // FindUserCopy(path) as a user with XDG_CONFIG_DIRS set to dirs (nullptr: unset), in a child.
  TUserCopy Find(const std::string& path, const char* dirs, bool root = false) const {
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    const auto body = [&] {
      if (dirs) {
        ::setenv("XDG_CONFIG_DIRS", dirs, 1);
      } else {
        ::unsetenv("XDG_CONFIG_DIRS");
      }
      ::setenv("HOME", Home().c_str(), 1);
      ::unsetenv("XDG_CONFIG_HOME");
      const TUserCopy copy = FindUserCopy(path, App());
      const std::string said = std::string(copy.Due ? "1" : "0") + "\n" + copy.Path + "\n" + copy.Seed;
      return ::write(pipe[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
    };
    const int status = RunAsUser(body, root ? 0 : kUser);
    ::close(pipe[1]);
    std::string said(4096, '\0');
    const ssize_t n = ::read(pipe[0], said.data(), said.size());
    ::close(pipe[0]);
    EXPECT_EQ(status, 0);
    said.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    TUserCopy copy;
    const auto first = said.find('\n'), second = said.find('\n', first + 1);
    if (first == std::string::npos || second == std::string::npos) return copy;
    copy.Due = said.substr(0, first) == "1";
    copy.Path = said.substr(first + 1, second - first - 1);
    copy.Seed = said.substr(second + 1);
    return copy;
  }
};

TEST_F(SystemInstall, EveryUserRootTooHasACopy) {
  for (bool root : {false, true}) {
    const TUserCopy copy = Find(Shared(), nullptr, root);
    EXPECT_TRUE(copy.Due) << root;
    EXPECT_EQ(copy.Path, Copy()) << root;
  }
  // The folder by another name is the same folder.
  fs::create_directory_symlink(App(), dir_.File("link"));
  EXPECT_TRUE(Find(dir_.File("link/Zormi.ini"), nullptr, true).Due);
  // Beside the program run from anywhere else, the usual rules: root writes the file itself.
  fs::create_directory(dir_.File("tree"));
  const TUserCopy portable = Find(dir_.File("tree/Zormi.ini"), nullptr, true);
  EXPECT_FALSE(portable.Due);
  EXPECT_EQ(portable.Seed, dir_.File("tree/Zormi.ini"));
}

TEST_F(SystemInstall, TheAdministratorsDefaultsAreTheFirstConfigurationFolderThatHasThem) {
  WriteBytes(Site("site-b"), "[Form]\r\nBkColor=255\r\n");
  const std::string a = dir_.File("site-a"), b = dir_.File("site-b");
  const std::string etc = fs::exists("/etc/xdg/zormi/Zormi.ini") ? "/etc/xdg/zormi/Zormi.ini" : "";
  struct TCase {
    std::string dirs;
    bool unset;
    std::string seed;
  };
  const TCase cases[] = {
      {"", true, etc},                       // unset: /etc/xdg
      {"", false, etc},                      // empty: the same
      {"site-b:rel", false, etc},            // relative folders are none
      {a + ":" + b, false, Site("site-b")},  // site-a has none
      {a + ":" + b + "/", false, b + "//zormi/Zormi.ini"},
      {a, false, ""},  // no folder has them: the defaults
  };
  for (const TCase& c : cases) {
    const TUserCopy copy = Find(Shared(), c.unset ? nullptr : c.dirs.c_str());
    EXPECT_TRUE(copy.Due) << c.dirs;
    EXPECT_EQ(copy.Seed, c.seed) << c.dirs;
  }
  WriteBytes(Site("site-a"), "[Form]\r\nBkColor=0\r\n");
  EXPECT_EQ(Find(Shared(), (a + ":" + b).c_str()).Seed, Site("site-a"));
}

}  // namespace
}  // namespace vcl::testing
