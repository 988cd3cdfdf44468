#include <unistd.h>

#include <exception>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/info_text.hpp"
#include "app/program.hpp"
#include "console/console.hpp"
#include "console/cp437.hpp"
#include "files/platform.hpp"
#include "console/stop_request.hpp"

int main(int argc, char** argv)
{
    meridox::openClosedStandardDescriptors();
    std::vector<meridox::Text> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(meridox::nameToCp437(argv[i]));
    }
    // Answered before the console exists: no key wait, the terminal untouched.
    if (const auto info = meridox::infoSwitch(arguments); info != meridox::InfoSwitch::none) {
        return meridox::answerInfoSwitch(info, STDOUT_FILENO);
    }
    meridox::installStopHandlers();
    meridox::Console console(STDIN_FILENO, STDOUT_FILENO);
    console.enterRawMode();
    int status = 0;
    try {
        status = meridox::runProgram(console, arguments);
    } catch (const meridox::StopRequested& stop) {
        status = stop.exitStatus();
    } catch (const std::exception& error) {
        // Still hand the terminal back in its old state before reporting.
        console.flush();
        console.restoreTerminal();
        const std::string message = std::string("meridox: ") + error.what() + "\n";
        (void)!write(STDERR_FILENO, message.data(), message.size());
        return 70;
    }
    console.flush();
    console.restoreTerminal();
    return status;
}
