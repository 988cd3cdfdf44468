#include "cli/invocation.hpp"

#include <getopt.h>

#include <algorithm>
#include <string_view>

#include "cli/option_table.hpp"
#include "files/log_guard.hpp"
#include "process/error_line.hpp"
#include "text/cp437.hpp"

namespace meridox {

namespace {

constexpr std::string_view pointToHelp = " (Hilfe: meridox --help)";

// The argument is shown as every name is: control bytes as their glyphs, so
// that none reaches the terminal as a command.
Invocation refused(const std::string& argument, std::string_view reason)
{
    Invocation invocation;
    invocation.mode = StartMode::usageError;
    invocation.usageMessage = errorLine(cp437ToUtf8(nameToCp437(argument)),
                                        std::string(reason) + std::string(pointToHelp));
    return invocation;
}

bool isHelpSwitch(const std::string& argument)
{
    return std::find(helpSwitches.begin(), helpSwitches.end(), argument) != helpSwitches.end();
}

}  // namespace

Invocation parseCommandLine(const std::vector<std::string>& arguments)
{
    Invocation invocation;
    if (arguments.size() == 1 && isHelpSwitch(arguments.front())) {
        invocation.mode = StartMode::helpOnly;
        return invocation;
    }

    // getopt_long wants writable C strings and keeps its place in globals.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    std::string programName = "meridox";
    argv.push_back(programName.data());
    for (auto& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argv.size()) - 1;
    optind = 0;  // a fresh start, also for a second call in the same process
    opterr = 0;

    const std::string letters = shortOptions();
    const std::vector<option> table = longOptions();
    bool help = false;
    bool version = false;
    for (;;) {
        const int before = std::max(optind, 1);  // 0 only asks for a fresh start
        const int code = getopt_long(argc, argv.data(), letters.c_str(), table.data(), nullptr);
        if (code == -1) {
            break;
        }
        // The argument that holds the option: still the current one in the
        // middle of a cluster such as -qx.
        const auto current = [&] {
            const int index = optind > before ? optind - 1 : optind;
            return std::string(argv[static_cast<std::size_t>(index)]);
        };
        switch (code) {
            case 1: invocation.names.emplace_back(optarg); break;
            case groupOption: {
                const std::string value = optarg;
                if (value == "auto") {
                    invocation.options.scoringGroup.reset();
                    invocation.options.groupFromLog = true;
                    break;
                }
                const auto group =
                    value.size() == 1 ? ScoringGroup::ofLetter(value.front()) : std::nullopt;
                if (!group) {
                    return refused(optarg, "keine Wertungsgruppe A bis N");
                }
                invocation.options.scoringGroup = group;
                invocation.options.groupFromLog = false;
                break;
            }
            case forceOption: invocation.options.force = true; break;
            case quietOption: invocation.options.quiet = true; break;
            case reportOption: invocation.options.report = true; break;
            case mapOption: invocation.options.map = true; break;
            case helpOption: help = true; break;
            case versionOption: version = true; break;
            case ':': return refused(current(), "Wertungsgruppe fehlt");
            default: {
                const std::string argument = current();
                if (optopt != 0 && argument.rfind("--", 0) == 0) {
                    return refused(argument, "Option ohne Wert");
                }
                return refused(argument, "unbekannte Option");
            }
        }
    }
    for (int i = optind; i < argc; ++i) {
        invocation.names.emplace_back(argv[static_cast<std::size_t>(i)]);
    }

    if (help) {
        invocation.mode = StartMode::help;
    } else if (version) {
        invocation.mode = StartMode::version;
    } else if (invocation.names.empty()) {
        invocation.mode = StartMode::dialogue;
    } else if (std::all_of(invocation.names.begin(), invocation.names.end(), isSourceLogName)) {
        invocation.mode = StartMode::batch;
    } else {
        invocation.mode = StartMode::twoNames;
        const StartOptions& options = invocation.options;
        if (invocation.names.front() == "-" && !options.scoringGroup && !options.groupFromLog) {
            return refused("-", "Standardeingabe als Quelle nur mit -g");
        }
        // The map goes beside a data file, which a stream is not.
        if (options.map && writesToStandardOutput(invocation)) {
            return refused("-", "--map braucht eine Zorvikdatei als Ziel");
        }
    }
    return invocation;
}

bool writesToStandardOutput(const Invocation& invocation) noexcept
{
    return invocation.mode == StartMode::twoNames && invocation.names.size() == 2 &&
           invocation.names[1] == "-";
}

}  // namespace meridox
