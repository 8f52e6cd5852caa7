// The seed file as `qev_backend --seed` loads it, seen from the SDK: the mails and the gift codes it
// holds reach a logged-in client.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sdk/mails/qev_mail_box.h"
#include "sdk/validator/validator_gift_code.h"
#include "tests/sdk/events/game_services_fixture.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the backend
// gets the same environment as the test.
extern char** environ;

namespace qev::testing {
namespace {

// Runs the qev_backend executable on a free port until destroyed.
class BackendProcess {
 public:
  explicit BackendProcess(const std::vector<std::string>& options) {
    int pipeEnds[2];
    // With O_CLOEXEC the child loses both pipe ends when the executable starts. The copy that
    // adddup2 puts on its standard output does not carry the flag and stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    // Port 0 lets the system pick a free port, so the address is only known from what the backend
    // prints.
    std::vector<std::string> words = {QEV_BACKEND_EXE, "--port", "0", "--quiet"};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must not change from here until the
    // process has been spawned.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // If the parent kept the writing end, reading would not report the end of the output when the
    // child exits, and WaitForUrl would sit out its whole time limit.
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
  }
  ~BackendProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // Waiting after the signal collects the exit status, so no zombie process is left behind.
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
  }

  // The base URL of the "listening on" line; nothing when no such line comes within the time.
  std::optional<std::string> WaitForUrl(std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string text;
    while (pid_ > 0 && output_ >= 0) {
      // The output can arrive in pieces, so nothing is judged before a line break is there. Only
      // the first line counts: if it holds no URL, the result is empty.
      if (const auto end = text.find('\n'); end != std::string::npos) {
        const auto at = text.find("http://");
        if (at == std::string::npos || at > end) return std::nullopt;
        return text.substr(at, end - at);
      }
      // The time left is worked out anew in each round, so many small reads together still keep to
      // one deadline.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd wait{output_, POLLIN, 0};
      if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char buffer[256];
      const ssize_t got = read(output_, buffer, sizeof buffer);
      if (got <= 0) return std::nullopt;
      text.append(buffer, static_cast<size_t>(got));
    }
    return std::nullopt;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
};

class SeededBackendTest : public GameServicesTest {
 protected:
  struct Redemption {
    std::optional<std::string> gift;
    std::optional<std::string> error;
  };
  // Exactly one of the two fields is expected to be filled. A run into the time limit is reported
  // with the code and leaves both empty.
  Redemption Redeem(const std::string& code) {
    Redemption outcome;
    ValidatorGiftCode::RedeemGiftCode(
        code, [&](const std::string& gift) { outcome.gift = gift; }, [&](const std::string& error) { outcome.error = error; });
    EXPECT_TRUE(StepUntil([&] { return outcome.gift || outcome.error; })) << code;
    return outcome;
  }
};

TEST_F(SeededBackendTest, TheExecutableServesTheSeedsMailsAndGiftCodes) {
  BackendProcess process({"--seed", std::string(ONELINE_SOURCE_DIR) + "/backend/seeds/game_services.json"});
  const std::optional<std::string> url = process.WaitForUrl(std::chrono::seconds(30));
  ASSERT_TRUE(url) << "qev_backend did not start";
  // The hosts must be switched before the login, so that the login and all later calls go to the
  // process and not to the in-process backend.
  PointHostsAt(*url);
  LoggedIn();

  std::optional<std::vector<MailBoxItem>> mails;
  bool called = false;
  QEVMailBox::GetMails([&](const auto& list) { mails = list, called = true; }, "en", nullptr);
  ASSERT_TRUE(StepUntil([&] { return called; }));
  ASSERT_TRUE(mails);
  ASSERT_EQ(mails->size(), 4u);
  EXPECT_EQ((*mails)[0].id, "welcome");

  EXPECT_EQ(Redeem("WELCOME2027").gift, "hint:5");
  // The same code a second time shows that the process remembers the redemption between requests.
  EXPECT_EQ(Redeem("WELCOME2027").error, "This giftcode was already used");
  EXPECT_EQ(Redeem("NOT-SEEDED").error, "This giftcode does not exist");
  // Nothing reached the in-process backend.
  EXPECT_TRUE(standIn.server().Requests().empty());
}

// A seed is taken as a whole or not at all. The mail without an id makes the first one fail, and
// its valid gift code "LATE" must then be unknown. The second seed proves that the backend still
// accepts a good one afterwards.
TEST_F(SeededBackendTest, ASeedWithBadMailsSeedsNoGiftCodes) {
  std::string error;
  EXPECT_FALSE(standIn.SeedFromJson(
      nlohmann::json::parse(R"({"mails": [{"title": "no id"}], "giftCodes": [{"code": "LATE", "gift": "g"}]})"), &error));
  ASSERT_TRUE(standIn.SeedFromJson(nlohmann::json::parse(R"({"giftCodes": [{"code": "ON-TIME", "gift": "g2"}]})"), &error))
      << error;
  LoggedIn();
  EXPECT_EQ(Redeem("LATE").error, "This giftcode does not exist");
  EXPECT_EQ(Redeem("ON-TIME").gift, "g2");
}

}  // namespace
}  // namespace qev::testing
