#include "support/tmux_session.hpp"

#include "support/program_runner.hpp"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace meridox::testing {

namespace {

std::string quote(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string capture(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("popen failed");
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), n);
    }
    pclose(pipe);
    return output;
}

}  // namespace

bool TmuxSession::available()
{
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

TmuxSession::TmuxSession(const std::string& shellCommand, const std::string& workingDirectory)
    : socket_("meridox-test-" + std::to_string(getpid()))
{
    tmux("new-session -d -x 80 -y 25 -c " + quote(workingDirectory) + " " + quote(shellCommand));
}

TmuxSession::~TmuxSession()
{
    tmux("kill-server");
}

std::string TmuxSession::tmux(const std::string& arguments) const
{
    return capture("LC_ALL=C.UTF-8 tmux -u -f /dev/null -L " + socket_ + " " + arguments +
                   " 2>/dev/null");
}

void TmuxSession::sendKeys(const std::string& keys)
{
    tmux("send-keys " + keys);
}

void TmuxSession::type(const std::string& text)
{
    tmux("send-keys -l " + quote(text));
}

std::string TmuxSession::screen() const
{
    return tmux("capture-pane -p");
}

bool TmuxSession::waitFor(const std::string& text) const
{
    return waitUntil([&] { return screen().find(text) != std::string::npos; });
}

std::string TmuxSession::paneTty() const
{
    std::string tty = tmux("display-message -p '#{pane_tty}'");
    while (!tty.empty() && (tty.back() == '\n' || tty.back() == '\r')) {
        tty.pop_back();
    }
    return tty;
}

}  // namespace meridox::testing
