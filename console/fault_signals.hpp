#pragma once

namespace meridox {

// A fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS) ends the
// program at once, as its default action does, but gives the terminal its
// own settings back and removes a data file still under its temporary name
// first: no cleanup can wait for a program that has gone
// wrong. A fault signal ignored at the start stays ignored.
void installFaultHandlers();

}  // namespace meridox
