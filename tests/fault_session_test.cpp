// The real program under faults from outside: files it may not touch, a disk
// that fills, a kill in the middle of a run, hostile bytes, a log at the limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/program_runner.hpp"
#include "support/session_texts.hpp"

namespace meridox {
namespace {

using testing::dropRootInChild;
using testing::fileExists;
using testing::readFile;
using testing::RunOptions;
using testing::runProgram;
using testing::targetHeader;
using testing::TempDirectory;
using testing::writeFile;

// One page of a contest log as a station prints it: the header block, then
// six contacts that convert.
const std::string page =
    "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n"
    "                                                        QRG: 144 MHz\r\n"
    "Seite     : 1\r\n"
    "\r\n"
    "           |  Zeit |              | RST u. QSO Nummer |         | Punkte\r\n"
    "Datum      |  utc  | Rufzeichen   | gegeben | erhalt. | WW Loc. |   km\r\n"
    "------------------------------------------------------------------------\r\n" +
    std::string(
        "07.09.1996   14:03   QQ1ABC         59001     59003     JO40XP      325\r\n"
        "07.09.1996   14:07   QQ2CBA/P       59002     57011     JO54VC      663\r\n"
        "07.09.1996   14:12   QQ9XY          599003    599027    JN68TD      149\r\n"
        "07.09.1996   14:20   QQ5DEF         59004     59102     JN48TD      150\r\n"
        "07.09.1996   14:31   QQ3MM/M        55005     53008     JN58WD      19\r\n"
        "07.09.1996   14:38   QQ4KL          59006     59041     JN59TD      112\r\n");
constexpr int pageItems = 13;
constexpr int pageContacts = 6;
const std::string pageContactLines = page.substr(page.find("07.09.1996"));

const std::string pageRecords =
    "19960907;1403;QQ1ABC;59;1;59;3;;JO40XP;303;337;;;;\r\n"
    "19960907;1407;QQ2CBA/P;59;2;57;11;;JO54VC;663;1;;;;\r\n"
    "19960907;1412;QQ9XY;599;3;599;27;;JN68TD;149;89;;;;\r\n"
    "19960907;1420;QQ5DEF;59;4;59;102;;JN48TD;149;269;;;;\r\n"
    "19960907;1431;QQ3MM/M;55;5;53;8;;JN58WD;19;0;;;;\r\n"
    "19960907;1438;QQ4KL;59;6;59;41;;JN59TD;112;0;;;;\r\n";

std::string repeated(const std::string& text, int count)
{
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

// What a complete run writes for `pages` pages.
std::string targetOfPages(int pages)
{
    return targetHeader + repeated(pageRecords, pages);
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Makes a directory usable by the unprivileged user the program may run as.
void openToAll(const std::string& path)
{
    ASSERT_EQ(chmod(path.c_str(), 0777), 0);
}

TEST(FaultSession, FilesThatMayNotBeUsedGiveTheFileMessageAndStayAsTheyWere)
{
    struct Case {
        const char* what;
        const char* source;
        const char* target;
    };
    // sub is a directory, locked.log and locked.dat are readable/writable by no one
    // but their owner, and the program runs without root's rights.
    const Case cases[] = {
        {"source is a directory", "sub", "b.dat"},
        {"source may not be read", "locked.log", "b.dat"},
        {"target is a directory", "a.log", "sub"},
        {"target may not be written", "a.log", "locked.dat"},
        {"target directory missing", "a.log", "none/b.dat"},
        // The file may be written, but nothing may be put beside it.
        {"target directory may not be written", "a.log", "shut/open.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDirectory dir;
        openToAll(dir.path());
        // A copy of the program beside the files, in case the build lies
        // where the unprivileged user cannot go.
        const std::string binary = dir.file("meridox");
        std::filesystem::copy_file(MERIDOX_BINARY, binary);
        if (!testing::unprivilegedCanRun(binary, dir.path())) {
            GTEST_SKIP() << "an unprivileged user cannot reach " << dir.path();
        }
        writeFile(dir.file("a.log"), page);
        writeFile(dir.file("locked.log"), page);
        writeFile(dir.file("locked.dat"), "precious\r\n");
        ASSERT_EQ(chmod(dir.file("locked.log").c_str(), 0200), 0);
        ASSERT_EQ(chmod(dir.file("locked.dat").c_str(), 0444), 0);
        ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0777), 0);
        ASSERT_EQ(mkdir(dir.file("shut").c_str(), 0777), 0);
        writeFile(dir.file("shut/open.dat"), "precious\r\n");
        ASSERT_EQ(chmod(dir.file("shut/open.dat").c_str(), 0666), 0);
        ASSERT_EQ(chmod(dir.file("shut").c_str(), 0555), 0);
        RunOptions options;
        options.inChild = dropRootInChild;
        options.binary = binary;

        const auto run = runProgram({c.source, c.target}, "\n\n", dir.path(), options);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_TRUE(contains(run.output, std::string("Dateie(n) ") + c.source +
                                             " nicht gefunden und/oder " + c.target +
                                             " nicht generierbar!\n"))
            << run.output;
        EXPECT_EQ(readFile(dir.file("a.log")), page);
        EXPECT_EQ(readFile(dir.file("locked.dat")), "precious\r\n");
        EXPECT_EQ(readFile(dir.file("shut/open.dat")), "precious\r\n");
        // A source that cannot be read leaves the target uncreated.
        EXPECT_FALSE(fileExists(dir.file("b.dat")));
        EXPECT_EQ(testing::temporaryFilesIn(dir.path()), "");
        ASSERT_EQ(chmod(dir.file("shut").c_str(), 0777), 0);
    }
}

TEST(FaultSession, ClosedStandardDescriptorsAreNoFilesToTalkTo)
{
    struct Case {
        const char* what;
        void (*inChild)();
        int exitStatus;
        std::string target;
    };
    // With all three closed, the first files opened took their numbers: the
    // program read its own screen output as keys.
    const Case cases[] = {
        {"output and error closed", [] { close(STDOUT_FILENO), close(STDERR_FILENO); }, 0,
         targetOfPages(1)},
        {"all closed", [] { close(STDIN_FILENO), close(STDOUT_FILENO), close(STDERR_FILENO); }, 3,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDirectory dir;
        writeFile(dir.file("a.log"), page);
        RunOptions options;
        options.inChild = c.inChild;
        const auto run = runProgram({"a.log", "b.dat"}, "\n\n", dir.path(), options);
        EXPECT_EQ(run.exitStatus, c.exitStatus);
        EXPECT_EQ(readFile(dir.file("b.dat")), c.target);
    }
}

// A file system of 64 KiB, mounted for the test; needs root's rights.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& path) : path_(path)
    {
        mounted_ = mkdir(path.c_str(), 0755) == 0 &&
                   mount("meridox-test", path.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted_) {
            umount(path_.c_str());
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    [[nodiscard]] bool mounted() const { return mounted_; }

private:
    std::string path_;
    bool mounted_ = false;
};

// Output read and dropped: a long run's transcript is of no interest.
const RunOptions quietly{{}, false, {}};

constexpr int pagesPastTheSpace = 2000;  // about 200 KB of target

// The screen's lines as one, without the breaks at the 80th column.
std::string unwrapped(std::string text)
{
    std::erase(text, '\n');
    return text;
}

// A disk that fills under the data file: an existing one keeps its old
// content, a new one is not made, and the space is free again.
TEST(FaultSession, FullFileSystemLeavesTheTargetAsItWas)
{
    const TempDirectory dir;
    const SmallFileSystem small(dir.file("small"));
    if (!small.mounted()) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    const std::string source = repeated(page, pagesPastTheSpace);
    writeFile(dir.file("a.log"), source);
    writeFile(dir.file("small/old.dat"), "old\r\n");
    struct Case {
        const char* target;
        const char* words;
    };
    const Case cases[] = {
        {"small/old.dat", "nicht geschrieben, der alte Inhalt bleibt"},
        {"small/new.dat", "nicht angelegt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        RunOptions options;
        options.captureError = true;
        const auto run = runProgram({"a.log", c.target}, "\n\n", dir.path(), options);
        EXPECT_EQ(run.exitStatus, 2);
        const std::string told =
            c.target + std::string(" ") + c.words + " (kein Platz mehr auf dem Datenträger)";
        EXPECT_EQ(run.errorOutput,
                  "meridox: " + std::string(c.target) + ":" + told.substr(told.find(' ')) + "\n");
        // Its "Fehler: " line before the summary, and the closing line, as
        // after any conversion.
        const std::string shown = unwrapped(run.output);
        EXPECT_TRUE(contains(shown, "Fehler: " + told)) << run.output;
        EXPECT_LT(shown.find("Fehler: " + told), shown.find(" Datensätze geschrieben"));
        EXPECT_TRUE(run.output.ends_with(" Fehlermeldung\n\nEnde des Programms\n"));
        EXPECT_EQ(testing::temporaryFilesIn(dir.path()), "");
    }
    EXPECT_EQ(readFile(dir.file("small/old.dat")), "old\r\n");
    EXPECT_FALSE(fileExists(dir.file("small/new.dat")));
    EXPECT_EQ(readFile(dir.file("a.log")), source);
}

// Logs of many on a disk that fills: the log that does not fit leaves no
// data file, and the space it took is free for the next ones.
TEST(FaultSession, LogsOnAFullDiskLeaveNoPieceOfADataFile)
{
    const TempDirectory dir;
    const SmallFileSystem small(dir.file("small"));
    if (!small.mounted()) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    writeFile(dir.file("small/07099601.log"), repeated(page, 55));
    writeFile(dir.file("small/08099601.log"), page);
    writeFile(dir.file("small/09099601.log"), page);
    RunOptions options;
    options.captureError = true;
    const auto run = runProgram({"small/07099601.log", "small/08099601.log", "small/09099601.log"},
                                "", dir.path(), options);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_FALSE(fileExists(dir.file("small/ZV960907.DAT")));
    EXPECT_EQ(readFile(dir.file("small/ZV960908.DAT")), targetOfPages(1));
    EXPECT_EQ(readFile(dir.file("small/ZV960909.DAT")), targetOfPages(1));
    EXPECT_EQ(run.errorOutput,
              "meridox: small/ZV960907.DAT: nicht angelegt (kein Platz mehr auf dem "
              "Datenträger)\n");
    EXPECT_EQ(testing::temporaryFilesIn(dir.path()), "");
    EXPECT_TRUE(
        run.output.ends_with("\nsmall/09099601.log: 6 Datensätze geschrieben, 0 "
                             "Fehlermeldungen\n\nEnde des Programms\n"))
        << run.output;
}

// ulimit -f: the write fails (SIGXFSZ ignored) and the old file stays.
TEST(FaultSession, FileSizeLimitLeavesTheOldFile)
{
    const TempDirectory dir;
    const std::string source = repeated(page, pagesPastTheSpace);
    writeFile(dir.file("a.log"), source);
    writeFile(dir.file("b.dat"), "old\r\n");
    RunOptions options;
    // An odd limit, so that it falls inside a line. SIGXFSZ as a shell's
    // ulimit leaves it: its default action would kill the program.
    constexpr std::size_t limit = 65543;
    options.inChild = [] {
        const rlimit bytes{limit, limit};
        signal(SIGXFSZ, SIG_DFL);
        setrlimit(RLIMIT_FSIZE, &bytes);
    };
    options.captureError = true;
    const auto run = runProgram({"a.log", "b.dat"}, "\n\n", dir.path(), options);
    EXPECT_EQ(run.endingSignal, 0);
    EXPECT_EQ(run.exitStatus, 2);
    // The screen gives the reason that standard error gives.
    const std::string told = "nicht geschrieben, der alte Inhalt bleibt (Datei zu groß)";
    EXPECT_EQ(run.errorOutput, "meridox: b.dat: " + told + "\n");
    EXPECT_EQ(readFile(dir.file("b.dat")), "old\r\n");
    EXPECT_EQ(testing::temporaryFilesIn(dir.path()), "");
    // The record that failed is the last line shown before the message: the
    // lines before it fitted under the limit, whole.
    const std::string complete = targetOfPages(pagesPastTheSpace);
    const std::size_t fitted = complete.rfind("\r\n", limit - 2) + 2;
    const std::string failed = complete.substr(fitted, complete.find("\r\n", fitted) - fitted);
    long records = -2;  // the header's two lines
    for (std::size_t end = complete.find("\r\n"); end < fitted;
         end = complete.find("\r\n", end + 2)) {
        ++records;
    }
    EXPECT_TRUE(unwrapped(run.output)
                    .ends_with(failed + "Fehler: b.dat " + told + std::to_string(records) +
                               " Datensätze geschrieben, 1 FehlermeldungEnde des Programms"))
        << run.output.substr(run.output.size() - std::min<std::size_t>(300, run.output.size()));
    EXPECT_EQ(readFile(dir.file("a.log")), source);
}

// Killed in the middle, while it waits for more of its source: the data file
// is as it was. A fault removes the file it was writing before the program
// dies; only SIGKILL, which nothing can catch, leaves it, under its
// temporary name and in whole lines.
TEST(FaultSession, KilledInTheMiddleLeavesTheTargetAsItWas)
{
    const TempDirectory dir;
    writeFile(dir.file("keys"), "\n\n");
    constexpr int pages = 30;  // less than a pipe holds
    const std::string written = targetOfPages(pages);
    testing::StartOptions options;
    options.inChild = [] {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
    };
    for (const int signalNumber : {SIGKILL, SIGSEGV, SIGBUS, SIGFPE, SIGABRT}) {
        SCOPED_TRACE(signalNumber);
        writeFile(dir.file("b.dat"), "old\r\n");
        ::unlink(dir.file("a.log").c_str());
        ASSERT_EQ(mkfifo(dir.file("a.log").c_str(), 0600), 0);
        // Held open, so that the run waits for more instead of seeing the end.
        const int writer = ::open(dir.file("a.log").c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(writer, 0);
        const std::string source = repeated(page, pages);
        ASSERT_EQ(::write(writer, source.data(), source.size()),
                  static_cast<ssize_t>(source.size()));
        const pid_t pid =
            testing::startProgram({"a.log", "b.dat"}, dir.file("keys"), dir.path(), options);
        const std::string temporary = dir.file(".b.dat.meridox-" + std::to_string(pid));
        ASSERT_TRUE(testing::waitUntil([&] { return readFile(temporary) == written; }));
        kill(pid, signalNumber);
        EXPECT_EQ(testing::waitForProgram(pid), 128 + signalNumber);
        ::close(writer);
        EXPECT_EQ(readFile(dir.file("b.dat")), "old\r\n");
        if (signalNumber == SIGKILL) {
            EXPECT_EQ(readFile(temporary), written);
            ::unlink(temporary.c_str());
        }
        EXPECT_EQ(testing::temporaryFilesIn(dir.path()), "");
    }
}

TEST(FaultSession, ControlBytesFromTheLogReachTheScreenAsGlyphs)
{
    const TempDirectory dir;
    const std::string hostile =
        "07.09.1996   14:03   QQ1\x1b[2J\a\x9b\x0f"
        "E         59001     59003     JO40XP      325";
    writeFile(dir.file("a.log"), page.substr(0, page.find("07.09")) + hostile + "\r\n");
    const auto run = runProgram({"a.log", "b.dat"}, "\n\n", dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    // ESC, BEL, CSI and SI as their code page 437 glyphs.
    EXPECT_TRUE(contains(run.output,
                         "QQ1\u2190[2J\u2022\u00a2\u263c"
                         "E"))
        << run.output;
    EXPECT_EQ(run.output.find_first_of(std::string("\x1b\a\x0f\r", 4)), std::string::npos);
    // The data file gets no control byte: the contact is refused, and said so.
    EXPECT_TRUE(contains(run.output, "\nFehler: Feld mit Steuerzeichen, QSO nicht übernommen\n"))
        << run.output;
    EXPECT_EQ(readFile(dir.file("b.dat")).find("QQ1"), std::string::npos);
}

TEST(FaultSession, LogAtTheItemLimitConvertsWhollyInLittleMemory)
{
    // A page's header block, then contacts up to exactly 200000 items.
    constexpr int items = 200000;
    constexpr int contacts = items - (pageItems - pageContacts);
    const std::string header = page.substr(0, page.find("07.09"));
    const auto logOf = [&](int count) {
        std::string log = header + repeated(pageContactLines, count / pageContacts);
        const std::string& lines = pageContactLines;
        std::size_t end = 0;
        for (int i = 0; i < count % pageContacts; ++i) {
            end = lines.find("\r\n", end) + 2;
        }
        return log + lines.substr(0, end);
    };
    const auto recordsOf = [&](int count) {
        std::string records = targetHeader + repeated(pageRecords, count / pageContacts);
        std::size_t end = 0;
        for (int i = 0; i < count % pageContacts; ++i) {
            end = pageRecords.find("\r\n", end) + 2;
        }
        return records + pageRecords.substr(0, end);
    };

    const TempDirectory dir;
    writeFile(dir.file("small.log"), logOf(1000));
    writeFile(dir.file("large.log"), logOf(contacts));
    writeFile(dir.file("over.log"), logOf(contacts + 1));
    const auto small = runProgram({"small.log", "small.dat"}, "\n\n", dir.path(), quietly);
    const auto large = runProgram({"large.log", "large.dat"}, "\n\n", dir.path());
    EXPECT_EQ(large.exitStatus, 0);
    EXPECT_EQ(readFile(dir.file("large.dat")), recordsOf(contacts));
    EXPECT_FALSE(contains(large.output, "Fehler: "));
    // The last item is the last pass, so there is no end-of-file line.
    EXPECT_TRUE(large.output.ends_with("\n\nEnde des Programms\n"));

    // One contact more: all but that one, and a word about it.
    const auto over = runProgram({"over.log", "over.dat"}, "\n\n", dir.path());
    EXPECT_EQ(over.exitStatus, 4);
    EXPECT_EQ(readFile(dir.file("over.dat")), recordsOf(contacts));
    EXPECT_TRUE(contains(over.output,
                         "Fehler: mehr als 200000 Einträge, Rest von over.log nicht gelesen\n"));

#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers keep freed memory; no measure of the program's own";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizers keep freed memory; no measure of the program's own";
#endif
#endif
    EXPECT_EQ(small.exitStatus, 0);
    EXPECT_LT(large.peakResidentKiB - small.peakResidentKiB, 1024)
        << small.peakResidentKiB << " KiB for 1000 contacts, " << large.peakResidentKiB
        << " KiB for " << contacts;
}

}  // namespace
}  // namespace meridox
