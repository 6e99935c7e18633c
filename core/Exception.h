#pragma once

#include <string>
#include <vector>

namespace QEL {

// The one error channel of the engine and the game: thrown by value, caught only at
// the entry point, which shows its report in the console window.
class Exception {
public:
    std::string module;  // subsystem label and class, e.g. "QEL CORE (InputFile)"
    std::string kind = "EXCEPTION";
    std::string error;        // short statement
    std::string description;  // longer text, often naming a file or an entity

    Exception() = default;
    Exception(std::string module, std::string error, std::string description);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    virtual ~Exception() = default;

    // The report as the console prints it, one entry per line.
    std::vector<std::string> reportLines() const;

    // Appends the report to the process-wide console.
    void writeReport() const;

    // Reports, shows the console and waits for its "Ok". Without a console window
    // (headless tools, tests) the report also goes to standard error and this returns.
    void display() const;

protected:
    Exception(std::string kind, std::string module, std::string error, std::string description);
};

// For failures after which nothing can be torn down in order: constructing one shows
// the report, waits for "Ok" and ends the process with exit code 0. Never returns.
class FatalError : public Exception {
public:
    FatalError(std::string module, std::string error, std::string description);
};

}  // namespace QEL
