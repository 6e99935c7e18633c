/*
 * Starts a program with fork and execv and follows it by polling waitpid without blocking. The
 * destructor and waitForExit() both go through running(), which collects the exit status and keeps
 * it.
 */
#include "tests/packaging/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace QEL::test {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                           const std::map<std::string, std::string>& environment,
                           const std::filesystem::path& errorFile)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid = fork();
    if (pid != 0)
        return;
    // The child (the test has one thread, so the C library is safe to use here).
    for (const auto& [name, value] : environment)
        value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    const int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (error < 0 || dup2(error, STDERR_FILENO) < 0 || chdir(folder.c_str()) != 0)
        _exit(127);
    // No PATH search is done, and a relative program path resolves against the new folder.
    execv(argv[0], argv.data());
    _exit(127);
}

ChildProcess::~ChildProcess()
{
    if (running()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool ChildProcess::running()
{
    // The system may reuse a collected pid, so it is never waited for or killed again; a failed
    // fork's -1 also stops here.
    if (pid <= 0 || exitCode)
        return false;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid)
        return true;
    // Death by signal maps as in the shell: SIGKILL (9) gives 137.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

std::optional<int> ChildProcess::waitForExit(double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // With running() tested first, even a zero timeout checks the child once.
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return exitCode;
}

int runShell(const std::string& command)
{
    const int status = std::system(command.c_str());
    // A shell killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace QEL::test
