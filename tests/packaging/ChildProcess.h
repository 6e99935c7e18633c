#pragma once
// A program started by a test in a folder and environment of the test's choosing, with
// its standard error kept in a file.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace QEL::test {

class ChildProcess {
public:
    // `environment`: variables to set; an empty value removes the variable.
    ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                 const std::map<std::string, std::string>& environment, const std::filesystem::path& errorFile);
    ~ChildProcess();  // ends a child still running

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit code once the child has ended by itself within the time; none otherwise.
    std::optional<int> waitForExit(double seconds);
    bool running();

private:
    pid_t pid = -1;
    std::optional<int> exitCode;
};

// Runs a command line through the shell and returns its exit status.
int runShell(const std::string& command);

}  // namespace QEL::test
