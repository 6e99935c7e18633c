/*
 * Lays out error reports and delivers them through the shared console. display prints the report,
 * opens the window and waits, or falls back to standard error; FatalError does all this from its
 * constructor and then ends the process.
 */
#include "core/Exception.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/Console.h"

namespace QEL {

Exception::Exception(std::string module, std::string error, std::string description)
    : Exception("EXCEPTION", std::move(module), std::move(error), std::move(description))
{}

Exception::Exception(std::string kind, std::string module, std::string error, std::string description)
    : module(std::move(module)), kind(std::move(kind)), error(std::move(error)), description(std::move(description))
{}

// Empty fields get no line, so a default-constructed exception yields just the stars and its kind.
std::vector<std::string> Exception::reportLines() const
{
    std::vector<std::string> lines{std::string(43, '*'), kind};
    if (!module.empty())
        lines.push_back("  Module:       " + module);
    if (!error.empty())
        lines.push_back("  Error:       " + error);
    if (!description.empty())
        lines.push_back("  description: " + description);
    return lines;
}

void Exception::writeReport() const
{
    for (const std::string& line : reportLines())
        Console::instance().print(line);
}

void Exception::display() const
{
    // Printing comes before show, so the window opens with the report already in it.
    writeReport();
    Console& console = Console::instance();
    console.show();
    if (!console.isShown()) {
        // Nobody could press "Ok" on a console that is not there.
        for (const std::string& line : reportLines())
            std::fprintf(stderr, " - %s\n", line.c_str());
        std::fflush(stderr);
        return;
    }
    console.runUntilClosed();
}

FatalError::FatalError(std::string module, std::string error, std::string description)
    : Exception("FATAL ERROR", std::move(module), std::move(error), std::move(description))
{
    display();
    // exit destroys static objects, the console among them, but does not unwind the stack, so the
    // callers' local objects are never destroyed.
    std::exit(0);
}

}  // namespace QEL
