/*
 * Tests the parsing of counts directly, then runs the built program as a child process and judges
 * it by its exit status, its output and the report it leaves. Refused arguments must give status 2
 * and a single line, while a run that finishes or is stopped by a signal must give 0. Temporary
 * paths carry the test's process id, so test processes running side by side do not share them.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/WholeNumber.h"

namespace fs = std::filesystem;

namespace {

// The program's exit status with `args`; what it printed on either stream in `printed`.
int RunProgram(const std::string& args, std::string& printed) {
  // Joining standard error to standard output lets the one pipe carry both, so the line counts
  // below cover errors too.
  const std::string command = std::string(BULWARK_BINARY) + " " + args + " 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return -1;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, p)) printed += buffer;
  return WEXITSTATUS(::pclose(p));
}

// Each limit is tried at its last value and one above: 10 and 11, then the largest signed and
// unsigned 64-bit numbers, where one more than 18446744073709551615 no longer fits the type.
// Signs, spaces, exponents, hex and an empty text are refused, not read in part.
TEST(CommandLine, CountsAreDigitsWithinTheirRangeAndErrorsStayShort) {
  struct Case {
    const char* text;
    uint64_t max;
    bool ok;
    uint64_t value;
  } cases[] = {
      {"0", 10, true, 0},
      {"10", 10, true, 10},
      {"11", 10, false, 0},
      {"9223372036854775807", INT64_MAX, true, INT64_MAX},
      {"9223372036854775808", INT64_MAX, false, 0},
      {"18446744073709551615", UINT64_MAX, true, UINT64_MAX},
      {"18446744073709551616", UINT64_MAX, false, 0},
      {"-1", UINT64_MAX, false, 0},
      {"+1", UINT64_MAX, false, 0},
      {"1e3", UINT64_MAX, false, 0},
      {" 1", UINT64_MAX, false, 0},
      {"", UINT64_MAX, false, 0},
      {"0x10", UINT64_MAX, false, 0},
  };
  for (const Case& c : cases) {
    // No accepted case yields 7, so finding it again shows that a refusal wrote nothing.
    uint64_t value = 7;
    std::string error;
    EXPECT_EQ(ParseWholeNumber(c.text, c.max, value, error), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 7u) << c.text << ": a refusal leaves the value";
    EXPECT_EQ(error.empty(), c.ok) << c.text;
  }
  std::string error;
  uint64_t value = 0;
  // A text of 300 digits is quoted by its first 20 and three dots, which keeps the message under
  // 100 characters.
  EXPECT_FALSE(ParseWholeNumber(std::string(300, '9'), INT64_MAX, value, error));
  EXPECT_LT(error.size(), 100u) << error;
  EXPECT_NE(error.find("'" + std::string(20, '9') + "...'"), std::string::npos) << error;
  EXPECT_FALSE(ParseWholeNumber(std::string(24, 'x'), INT64_MAX, value, error));
  EXPECT_NE(error.find("'" + std::string(24, 'x') + "'"), std::string::npos)
      << "a short text is quoted whole: " << error;
}

TEST(CommandLine, TheProgramRefusesBadCountsInOneLine) {
  for (const char* args :
       {"--seed -1", "--seed 18446744073709551616", "--frames 9223372036854775808", "--frames 1e3"}) {
    std::string printed;
    EXPECT_EQ(RunProgram(std::string("--headless ") + args, printed), 2) << args;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    // For '--seed -1' the text sought is '--seed: expected', cut at the first space; it must start
    // after exactly nine characters of prefix.
    EXPECT_EQ(printed.find(std::string(args).substr(0, std::string(args).find(' ')) + ": expected"), 9u) << printed;
  }
}

// Values the program cannot use are refused in one line that says what would do, before
// anything is opened; a --data-dir that is a file is one of them.
TEST(CommandLine, TheProgramRefusesValuesItCannotUseInOneLine) {
  // A plain file serves two cases: given as the folder itself, and as the parent of a folder to
  // create, which must fail.
  const fs::path file = fs::temp_directory_path() / ("bulwark-not-a-dir-" + std::to_string(::getpid()));
  std::ofstream(file) << "x";
  const struct {
    std::string args;
    const char* says;
  } cases[] = {
      {"--headless --frames 2 --data-dir " + file.string(), "is not a directory"},
      {"--headless --frames 2 --data-dir " + (file / "below").string(), "cannot create"},
      {"--window 0x0", "at least 64x64"},
      {"--window 540x", "expected WxH"},
      {"--replay none.txt --speed 0", "more than 0 and at most 1000"},
      {"--replay none.txt --speed inf", "more than 0 and at most 1000"},
      {"--headless --services-url https://127.0.0.1:99999", "from 1 to 65535"},
      {"--headless --services-url https://127.0.0.1:", "from 1 to 65535"},
      {"--headless --ad-latency nan", "seconds from 0 to 3600, not 'nan'"},
      {"--headless --ad-fill-rate -0.5", "a share from 0 to 1"},
      {"--headless --ad-interstitial-cap inf", "seconds from 0 to 86400"},
      {"--screenshot x.png --at-frame 0", "from 1 to 1000000000"},
  };
  for (const auto& c : cases) {
    std::string printed;
    EXPECT_EQ(RunProgram(c.args, printed), 2) << c.args << ": " << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << c.args << ": " << printed;
    EXPECT_NE(printed.find(c.says), std::string::npos) << c.args << ": " << printed;
  }
  fs::remove(file);
}

// The program ends with the main menu up: its teardown hides the promotion video through the
// services controller, which must still be there (a sanitizer build fails on a freed one).
TEST(CommandLine, AHeadlessRunEndingOnTheMainMenuExitsCleanly) {
  const fs::path dir = fs::temp_directory_path() / ("bulwark-menu-exit-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string command =
      std::string(BULWARK_BINARY) + " --headless --frames 150 --data-dir " + dir.string() + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  fs::remove_all(dir);
}

// The real program, headless: a signal ends the run after its frame, the report is written, exit 0.
TEST(CommandLine, SigtermAndSigintWriteTheReportOfAHeadlessRun) {
  for (int sig : {SIGTERM, SIGINT}) {
    const fs::path dir = fs::temp_directory_path() / ("bulwark-signal-" + std::to_string(::getpid()));
    // Both signals use the same name, and a settings file left there would end the wait for
    // start-up before the new child had booted.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string report = (dir / "report.json").string();
    const std::string data = dir.string();
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child becomes the program with its output in the pipe. If execl fails, _exit ends it
    // with 127 without running the test's own exit handlers, and the check for 0 fails. The frame
    // count is set so high that the signal, not the count, ends the run.
    if (child == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::execl(BULWARK_BINARY, "bulwark", "--headless", "--autoplay", "--frames", "100000000", "--data-dir",
              data.c_str(), "--report", report.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    // Wait until it has booted and runs frames: the settings file appears at start-up.
    for (int i = 0; i < 500 && !fs::exists(dir / "settings.sqlite3"); ++i) ::usleep(10'000);
    ::usleep(300'000);
    ::kill(child, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::string printed;
    char buffer[256];
    // Reading ends when no write end is open, which is why the parent closed its own copy after
    // the fork.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    // False if the signal itself killed the program, as it does when it is not handled.
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << sig;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(printed.find("stopped by a signal"), std::string::npos) << printed;
    std::ifstream in(report);
    // With exceptions off, a missing or broken report gives a discarded value for the assertion to
    // catch.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << "no report after signal " << sig;
    // Some frames ran, yet fewer than asked for: the run was cut short.
    EXPECT_GT(json["frames"].get<int64_t>(), 0);
    EXPECT_LT(json["frames"].get<int64_t>(), 100000000);
    fs::remove_all(dir);
  }
}

}  // namespace
