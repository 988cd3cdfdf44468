// Every ending of a run as the real program shows it: its exit status, the
// last line on the screen (the closing line or not), whether the target is
// there afterwards, and its lines on standard error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <set>
#include <string>
#include <vector>

#include "endings/run_ending.hpp"
#include "support/program_runner.hpp"
#include "support/session_texts.hpp"

namespace meridox {
namespace {

using testing::fileExists;
using testing::headerLine;
using testing::RunOptions;
using testing::runProgram;
using testing::sampleLog;
using testing::TempDirectory;
using testing::writeFile;

const std::string contact =
    "07.09.1996   14:03   QQ1ABC         59001     59003     JO40XP      325\r\n";
const std::string ediHeader =
    "[REG1TEST;1]\r\nTDate=19960907;19960908\r\nPCall=QQ0QQQ/P\r\nPWWLo=JN58TD\r\n"
    "PBand=144 MHz\r\n";
const std::string ediContact = "960907;1403;QQ1ABC;1;59;001;59;003;;JO40XP;303;;;;\r\n";
const std::string adifContact =
    "<CALL:6>QQ1ABC <QSO_DATE:8>19960907 <TIME_ON:4>1403 <RST_SENT:2>59 <STX:3>001 "
    "<RST_RCVD:2>59 <SRX:3>003 <GRIDSQUARE:6>JO40XP <BAND:2>2m <STATION_CALLSIGN:8>QQ0QQQ/P "
    "<MY_GRIDSQUARE:6>JN58TD ";
const std::string theEnd = "Ende des Programms";

std::string repeated(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

// What the program meets besides its files.
enum class Setup {
    none,
    fileSizeLimit,    // 512 bytes, as ulimit -f 1 in sh: the ninth record fails
    noFileSize,       // not a byte: the header fails
    fullScreen,       // standard output is /dev/full
    keyboardAndAlarm  // standard input never ends; SIGALRM after a second
};

void prepare(Setup setup)
{
    switch (setup) {
        case Setup::none: break;
        case Setup::fileSizeLimit:
        case Setup::noFileSize: {
            const rlim_t size = setup == Setup::fileSizeLimit ? 512 : 0;
            const rlimit limit{size, size};
            setrlimit(RLIMIT_FSIZE, &limit);
            break;
        }
        case Setup::fullScreen: {
            const int full = ::open("/dev/full", O_WRONLY);
            (void)::dup2(full, STDOUT_FILENO);
            break;
        }
        case Setup::keyboardAndAlarm: {
            // The program holds the writing end itself: its keyboard stays open.
            int keyboard[2];
            if (::pipe(keyboard) == 0) {
                (void)::dup2(keyboard[0], STDIN_FILENO);
            }
            ::alarm(1);
            break;
        }
    }
}

struct Row {
    RunEnd end;
    std::vector<std::string> arguments;
    // Files before the run; a name ending in / is a directory.
    std::vector<std::pair<std::string, std::string>> files;
    int exitStatus;
    // The screen's last line; nullptr: any but the closing line.
    const char* lastLine;
    const char* target;  // nullptr: no target to look at
    bool targetThere;
    std::string errorOutput;
    Setup setup = Setup::none;
};

std::string lastLineOf(std::string output)
{
    if (!output.empty() && output.back() == '\n') {
        output.pop_back();
    }
    const std::size_t start = output.rfind('\n');
    return start == std::string::npos ? output : output.substr(start + 1);
}

TEST(EndingBehaviour, EachEndingItsStatusItsCloseItsTargetAndItsLine)
{
    const std::string ninthQuoted = headerLine + repeated(contact, 8) + "\"" + contact;
    const Row rows[] = {
        {RunEnd::normal,
         {"-g", "C", "07099601.log", "a.dat"},
         {{"07099601.log", sampleLog}},
         0,
         "Ende des Programms",
         "a.dat",
         true,
         ""},
        // What was read before an ending of the source is kept, the header alone too.
        {RunEnd::itemLimit,
         {"-q", "-g", "C", "a.log", "a.dat"},
         {{"a.log", headerLine + repeated("x\r\n", 200001)}},
         4,
         "0 Datensätze geschrieben, 1 Fehlermeldung",
         "a.dat",
         true,
         "meridox: a.log: mehr als 200000 Einträge, Rest nicht gelesen\n"},
        {RunEnd::textAfterEndMark,
         {"-g", "C", "a.log", "a.dat"},
         {{"a.log", headerLine + "\x1ahidden"}},
         4,
         "Ende des Programms",
         "a.dat",
         true,
         "meridox: a.log: Text nach dem Dateiende-Zeichen (Strg+Z) nicht gelesen\n"},
        // A target that never got its header holds nothing of the run.
        {RunEnd::textAfterEndMark,
         {"-g", "C", "a.log", "a.dat"},
         {{"a.log", "no header\r\n\x1ahidden"}},
         4,
         "Ende des Programms",
         "a.dat",
         false,
         "meridox: a.log: Text nach dem Dateiende-Zeichen (Strg+Z) nicht gelesen\n"
         "meridox: a.log: keine Kopfzeile gefunden\n"},
        {RunEnd::unclosedQuote,
         {"-q", "-g", "C", "a.log", "a.dat"},
         {{"a.log", headerLine + "\"abc"}},
         4,
         "0 Datensätze geschrieben, 1 Fehlermeldung",
         "a.dat",
         true,
         "meridox: a.log: \" ohne schließendes, Rest der Datei als ein Eintrag gelesen\n"},
        {RunEnd::readError,
         {"-q", "-g", "C", "/proc/self/mem", "a.dat"},
         {},
         4,
         "0 Datensätze geschrieben, 2 Fehlermeldungen",
         "a.dat",
         false,
         "meridox: /proc/self/mem: Ein-/Ausgabefehler, Rest nicht gelesen\n"
         "meridox: /proc/self/mem: keine Kopfzeile gefunden\n"},
        {RunEnd::recordsMissing,
         {"-g", "C", "day.edi", "a.dat"},
         {{"day.edi", ediHeader + "[QSORecords;3]\r\n" + ediContact + ediContact}},
         4,
         "Ende des Programms",
         "a.dat",
         true,
         "meridox: day.edi: 3 QSO-Zeilen angegeben, 2 gefunden\n"},
        {RunEnd::sourceCutShort,
         {"-g", "C", "a.adi", "a.dat"},
         {{"a.adi", "<EOH>\n" + adifContact + "<EOR>\n" + adifContact}},
         4,
         "Ende des Programms",
         "a.dat",
         true,
         "meridox: a.adi: endet mitten in einem Datensatz, scheint abgeschnitten\n"},
        {RunEnd::noHeader,
         {"-g", "C", "a.log", "a.dat"},
         {{"a.log", "no header here\r\n"}},
         5,
         "Ende des Programms",
         "a.dat",
         false,
         "meridox: a.log: keine Kopfzeile gefunden\n"},
        {RunEnd::utf16,
         {"-g", "C", "a.log", "a.dat"},
         {{"a.log", std::string("\xff\xfeR\0u\0f\0", 8)}},
         5,
         "Ende des Programms",
         "a.dat",
         false,
         "meridox: a.log: UTF-16-Text, nichts konvertiert\n"},
        // Forms that are known and not read: named, nothing written.
        {RunEnd::unreadForm,
         {"-g", "C", "a.log", "a.dat"},
         {{"a.log", "START-OF-LOG: 3.0\r\nCALLSIGN: QQ1AA\r\n"}},
         5,
         "Ende des Programms",
         "a.dat",
         false,
         "meridox: a.log: ein Cabrillo-Log, nichts konvertiert (als ADIF exportieren)\n"},
        {RunEnd::unreadForm,
         {"-g", "C", "a.adx", "a.dat"},
         {{"a.adx", "\xef\xbb\xbf<?xml version=\"1.0\"?>\n<ADX>\n<HEADER></HEADER>\n"}},
         5,
         "Ende des Programms",
         "a.dat",
         false,
         "meridox: a.adx: ADX (ADIF als XML), nichts konvertiert (als ADIF exportieren)\n"},
        {RunEnd::severalGroups,
         {"-g", "auto", "a.adi", "a.dat"},
         {{"a.adi", adifContact + "<EOR>\n" + adifContact + "<FREQ:7>432.100 <EOR>\n"}},
         1,
         "Ende des Programms",
         "a.dat",
         false,
         "meridox: a.adi: mehrere Wertungsgruppen (C: 1, E: 1), nichts konvertiert\n"},
        {RunEnd::usageRefused,
         {"-x"},
         {},
         64,
         "",
         nullptr,
         false,
         "meridox: -x: unbekannte Option (Hilfe: meridox --help)\n"},
        {RunEnd::namesRefused,
         {"-g", "C", "notes"},
         {},
         1,
         "Ende des Programms",
         nullptr,
         false,
         "meridox: notes: Ziel fehlt\n"},
        // Going on would only run empty passes: no closing line.
        {RunEnd::fileRefused,
         {"-g", "C", "missing.log", "a.dat"},
         {},
         1,
         "Dateie(n) missing.log nicht gefunden und/oder a.dat nicht generierbar!",
         "a.dat",
         false,
         "meridox: missing.log: nicht gefunden\n"},
        // In a batch a refused file ends its log only.
        {RunEnd::fileRefused,
         {"09099601.log"},
         {},
         1,
         "Ende des Programms",
         "ZV960909.DAT",
         false,
         "meridox: 09099601.log: nicht gefunden\n"},
        {RunEnd::logOutsideRule,
         {"gpl.log"},
         {{"gpl.log", sampleLog}},
         1,
         "Ende des Programms",
         nullptr,
         false,
         "meridox: gpl.log: Name nicht nach der Regel ddmmyyww.log\n"},
        {RunEnd::groupWithoutLetter,
         {"07099621.log"},
         {{"07099621.log", sampleLog}},
         1,
         "Ende des Programms",
         "ZV960907.DAT",
         false,
         "meridox: 07099621.log: Wertungsgruppe 21 ohne Zorvik-Buchstaben (-g gibt ihn an)\n"},
        {RunEnd::groupWithoutLetter,
         {"hf.edi"},
         {{"hf.edi", "[REG1TEST;1]\r\nTDate=19960907\r\nPBand=28 MHz\r\n[QSORecords;0]\r\n"}},
         1,
         "Ende des Programms",
         "ZV960907.DAT",
         false,
         "meridox: hf.edi: PBand 28 MHz ohne Zorvik-Buchstaben (-g gibt ihn an)\n"},
        {RunEnd::logUnreadable,
         {"a?.edi"},
         {},
         1,
         "Ende des Programms",
         nullptr,
         false,
         "meridox: a?.edi: Name nicht verwendbar\n"},
        {RunEnd::notInNamedForm,
         {"notes.edi"},
         {{"notes.edi", "nothing\r\n"}},
         1,
         "Ende des Programms",
         nullptr,
         false,
         "meridox: notes.edi: kein EDI-Log ([REG1TEST; fehlt)\n"},
        {RunEnd::withoutNamingDate,
         {"nodate.edi"},
         {{"nodate.edi", "[REG1TEST;1]\r\nTDate=960907\r\nPBand=144 MHz\r\n[QSORecords;0]\r\n"}},
         1,
         "Ende des Programms",
         nullptr,
         false,
         "meridox: nodate.edi: kein gültiges TDate, Name der Zorvikdatei unbekannt\n"},
        {RunEnd::dataFileExists,
         {"07099601.log"},
         {{"07099601.log", sampleLog}, {"ZV960907.DAT", "old data\r\n"}},
         1,
         "Ende des Programms",
         "ZV960907.DAT",
         true,
         "meridox: 07099601.log: ZV960907.DAT gibt es schon, nicht konvertiert (-f ersetzt es)\n"},
        {RunEnd::dataFileIsDirectory,
         {"-f", "07099601.log"},
         {{"07099601.log", sampleLog}, {"ZV960907.DAT/", ""}},
         1,
         "Ende des Programms",
         nullptr,
         false,
         "meridox: 07099601.log: ZV960907.DAT ist ein Verzeichnis, nicht konvertiert\n"},
        {RunEnd::dataFileWritten,
         {"-f", "07099601.log", "07099602.log"},
         {{"07099601.log", sampleLog}, {"07099602.log", sampleLog}},
         1,
         "Ende des Programms",
         "ZV960907.DAT",
         true,
         "meridox: 07099602.log: ZV960907.DAT in diesem Lauf schon geschrieben, nicht "
         "konvertiert\n"},
        // The ninth record fails after its item's unclosed quote: the run
        // is broken off, which its status says, and its target not made.
        {RunEnd::writeFailure,
         {"-q", "-g", "C", "a.log", "a.dat"},
         {{"a.log", ninthQuoted}},
         2,
         "8 Datensätze geschrieben, 2 Fehlermeldungen",
         "a.dat",
         false,
         "meridox: a.log: \" ohne schließendes, Rest der Datei als ein Eintrag gelesen\n"
         "meridox: a.dat: nicht angelegt (Datei zu groß)\n",
         Setup::fileSizeLimit},
        {RunEnd::writeFailure,
         {"-q", "-g", "C", "07099601.log", "a.dat"},
         {{"07099601.log", sampleLog}},
         2,
         "0 Datensätze geschrieben, 1 Fehlermeldung",
         "a.dat",
         false,
         "meridox: a.dat: nicht angelegt (Datei zu groß)\n",
         Setup::noFileSize},
        {RunEnd::keyboardClosed,
         {},
         {},
         3,
         "Bitte <CR> Taste drücken, <ESC> = Programmende!",
         nullptr,
         false,
         "meridox: Standardeingabe: zu Ende, Programm abgebrochen\n"},
        {RunEnd::screenGone,
         {"-g", "C", "07099601.log", "a.dat"},
         {{"07099601.log", sampleLog}},
         6,
         "",
         "a.dat",
         true,
         "meridox: Standardausgabe: nicht vollständig geschrieben (kein Platz mehr auf dem "
         "Datenträger)\n",
         Setup::fullScreen},
        {RunEnd::stoppedBySignal,
         {},
         {},
         128 + SIGALRM,
         nullptr,
         nullptr,
         false,
         "",
         Setup::keyboardAndAlarm},
        // Stopped while it waits for the source: its target is not made.
        {RunEnd::stoppedBySignal,
         {"-g", "C", "/dev/stdin", "a.dat"},
         {},
         128 + SIGALRM,
         nullptr,
         "a.dat",
         false,
         "meridox: a.dat: nicht angelegt (Programm abgebrochen)\n",
         Setup::keyboardAndAlarm},
    };
    // Memory that runs out (ending_session_test.cpp, by address-space limits)
    // and an internal error (error_trap_test.cpp) are not reached here.
    std::set<RunEnd> covered = {RunEnd::outOfMemory, RunEnd::internalError};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.arguments) + " " + lastLineOf(row.errorOutput));
        covered.insert(row.end);
        const TempDirectory dir;
        for (const auto& [name, content] : row.files) {
            if (name.ends_with("/")) {
                ASSERT_EQ(::mkdir(dir.file(name).c_str(), 0755), 0);
            } else {
                writeFile(dir.file(name), content);
            }
        }
        RunOptions options;
        options.captureError = true;
        options.inChild = [setup = row.setup] { prepare(setup); };
        const auto run = runProgram(row.arguments, "", dir.path(), options);
        EXPECT_EQ(run.exitStatus, row.exitStatus);
        if (row.lastLine != nullptr) {
            EXPECT_EQ(lastLineOf(run.output), row.lastLine);
        } else {
            EXPECT_NE(lastLineOf(run.output), theEnd);
        }
        if (row.target != nullptr) {
            EXPECT_EQ(fileExists(dir.file(row.target)), row.targetThere) << row.target;
        }
        EXPECT_EQ(run.errorOutput, row.errorOutput);
        EXPECT_EQ(testing::temporaryFilesIn(dir.path()), "");
    }
    for (int end = 0; end <= static_cast<int>(RunEnd::stoppedBySignal); ++end) {
        EXPECT_TRUE(covered.contains(static_cast<RunEnd>(end))) << "no row for ending " << end;
    }
}

}  // namespace
}  // namespace meridox
