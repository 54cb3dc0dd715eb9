// Runs a program as a user would, in a folder, with stdout and stderr captured together;
// optionally signals it once a text shows in its output.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

struct ProgramOutcome {
    int status = -1;     // the exit status; -1 when the program did not exit normally
    std::string output;  // stdout and stderr together
    double seconds = 0;  // from start to exit
    double afterSignal = -1; // from the signal to exit; -1 without a signal
};

// signalWhen: a text of the output after which the program gets `signal` (none: empty).
inline ProgramOutcome runProgram(const std::string& program, const std::string& folder,
                                 const std::vector<std::string>& args, const std::string& signalWhen = {},
                                 int signal = SIGTERM)
{
    using Clock = std::chrono::steady_clock;
    const std::string log = folder + "/program-output.txt";
    // the output of an earlier run in the same folder must not count as this run's
    ::unlink(log.c_str());
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    auto readLog = [&log] {
        std::ifstream in(log, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    ProgramOutcome outcome;
    int status = 0;
    Clock::time_point signalled{};
    bool sent = signalWhen.empty();
    // A program that never ends (one waiting for a signal that the text never asked for)
    // must not hang the suite.
    constexpr std::chrono::seconds kLongestRun{300};
    while (child > 0) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0)
            return outcome;
        if (Clock::now() - start > kLongestRun) {
            ::kill(child, SIGKILL);
        } else if (sent) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } else if (readLog().find(signalWhen) != std::string::npos) {
            ::kill(child, signal);
            signalled = Clock::now();
            sent = true;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    const Clock::time_point end = Clock::now();
    if (child > 0 && WIFEXITED(status))
        outcome.status = WEXITSTATUS(status);
    outcome.seconds = std::chrono::duration<double>(end - start).count();
    if (!signalWhen.empty() && signalled != Clock::time_point{})
        outcome.afterSignal = std::chrono::duration<double>(end - signalled).count();
    outcome.output = readLog();
    return outcome;
}
